/*
 * Prepares the records for one command-line run in two steps: the first resets them and reads the
 * data file, the second overwrites single settings and so must come after it, since the reset to
 * P95 would undo a given percentile.
 */
#include "data/commands/commandlinecommands.h"

#include <filesystem>

#include "data/datafile.h"

namespace dalcor {

CommandOutcome open_for_command_line(AppState& state, const std::string& file,
                                     const std::string& absolute_path) {
    apply_start_values(state);
    state.settings.percentile = Percentile::P95;
    reset_for_open_file(state);
    // Whatever file the records held before is not the one read now, not even when this one
    // cannot be read.
    state.flags.path_holds_data = false;
    state.data.source.reset();
    const auto read = read_data_file(std::filesystem::path(file), state.data);
    if (!read) {
        return refuse_with(read.error().reason.empty() ? std::string("the file cannot be read")
                                                       : read.error().reason);
    }
    state.data.path = absolute_path;
    // Linked only after a successful read, so a refused file leaves the source empty as reset
    // above.
    state.data.source = SourceFile{absolute_path, read->sha256};
    state.flags.file_loaded = FileLoaded::Once;
    state.flags.start_state = false;
    state.flags.draw_fit = DrawFit::AfterRead;
    RecordChange change;
    change.counts_changed = true;
    return change;
}

RecordChange apply_run_settings(AppState& state, const RunSettings& settings) {
    // Done even when no option is given, so every call returns the change that invalidating the
    // data yields.
    RecordChange change = invalidate(state, Touches::Data);
    const auto apply = [&state](const std::optional<double>& value,
                                double AnalysisSettings::*setting) {
        // Tests whether the option was given, not its number: a factor of 0 is stored too.
        if (value) {
            state.settings.*setting = *value;
        }
    };
    apply(settings.factor, &AnalysisSettings::factor);
    apply(settings.mrl, &AnalysisSettings::mrl);
    apply(settings.tmax, &AnalysisSettings::tmax);
    if (settings.percentile) {
        state.settings.percentile = *settings.percentile;
    }
    return change;
}

}  // namespace dalcor
