#include "data/commands/datasetcommands.h"

#include <algorithm>

#include "data/messages.h"
#include "data/sha256.h"

namespace dalcor {

namespace {

// The counts add up and no group beyond the last holds animals. The new-data dialog stays open
// beside the grid and writes its counts while the user types, so the stored shape may no
// longer be the one whose boxes the grid shows.
bool shape_fits_grid(const DataSet& data) {
    if (!shape_is_consistent(data)) {
        return false;
    }
    // With gtot 3, a count of 4 left in group 5 gives false, even if the first three groups add
    // up.
    for (int g = data.gtot + 1; g <= kMaxGroups; ++g) {
        if (data.group_size[g] != 0) {
            return false;
        }
    }
    return true;
}

int groups_in_grid(const DataSet& data) {
    // Stored counts may come straight from a file, so they are limited before they serve as loop
    // bounds; otherwise a larger count would index past the arrays.
    return std::clamp(data.gtot, 0, kMaxGroups);
}

int animals_in_grid(const DataSet& data, int g) {
    return std::clamp(data.group_size[g], 0, kMaxAnimals);
}

// Stores `value` into `field`; a different value ends the data set's link to its file.
template <typename T>
void change_field(DataSet& data, T& field, const T& value) {
    // Storing an equal value changes nothing, so pressing OK in a dialog without an edit keeps the
    // link to the file. `field` has to be a member of `data`, or the wrong link would be ended.
    if (field != value) {
        field = value;
        data.source.reset();
    }
}

}  // namespace

CommandOutcome new_file(AppState& state) {
    RecordChange change = invalidate(state, Touches::Data);
    reset_for_new_file(state);
    state.flags.path_holds_data = false;
    state.data.source.reset();
    // The fit of the data set that is gone is drawn no more, and a graph that shows its points
    // is drawn again without them.
    state.flags.draw_fit = DrawFit::AfterChange;
    change.redraw_graph = !state.flags.start_state && state.flags.file_loaded == FileLoaded::Once;
    return change;
}

CommandOutcome open_file(AppState& state) {
    RecordChange change = invalidate(state, Touches::Data);
    reset_for_open_file(state);
    state.flags.path_holds_data = false;
    state.data.source.reset();
    // The fit of the data set that is gone is drawn no more, and a graph that shows its points
    // is drawn again without them.
    state.flags.draw_fit = DrawFit::AfterChange;
    change.redraw_graph = !state.flags.start_state && state.flags.file_loaded == FileLoaded::Once;
    return change;
}

CommandOutcome read_chosen_file(AppState& state, const std::string& path) {
    state.flags.draw_fit = DrawFit::AfterRead;
    state.data.path = path;
    state.flags.path_holds_data = false;
    // The reader takes the file over only when all of it was read.
    const auto read = read_data_file(std::filesystem::path(path), state.data);
    if (!read) {
        if (read.error().missing) {
            return refuse_with(messages::kFileDoesNotExist, messages::kProgramMessageBlankTitle);
        }
        std::string text = messages::kNotAValidDataFile;
        if (!read.error().reason.empty()) {
            text += "\n" + read.error().reason;
        }
        return refuse_with(text, messages::kProgramMessageBlankTitle);
    }
    // Only a complete read gets this far. From here the path, the digest and the data in memory
    // all belong to the same file, which is why path_holds_data may be set.
    RecordChange change = invalidate(state, Touches::Data);
    state.flags.path_holds_data = true;
    state.data.source = SourceFile{path, read->sha256};
    state.flags.start_state = false;
    state.flags.file_loaded = FileLoaded::Once;
    change.counts_changed = true;
    change.redraw_graph = true;
    return change;
}

CommandOutcome take_imported_data_set(AppState& state, const DataSet& imported) {
    RecordChange change = invalidate(state, Touches::Data);
    reset_for_open_file(state);
    // The assignment replaces every field, including path and source. The source is therefore
    // cleared after it, not before, so that none carried by `imported` survives.
    state.data = imported;
    state.data.source.reset();
    state.flags.path_holds_data = false;
    state.flags.draw_fit = DrawFit::AfterRead;
    // Marks the data set as still being entered: cancel_grid would throw it away, and
    // finish_grid_entry reports it as newly accepted.
    state.flags.new_data = true;
    change.counts_changed = true;
    return change;
}

bool has_data_file_extension(const std::string& name) {
    // A mixed form such as "a.Qv" does not pass.
    return name.ends_with(".qv") || name.ends_with(".QV");
}

CommandOutcome name_data_file(AppState& state, const std::string& path) {
    state.data.path = path;
    state.flags.path_holds_data = false;
    if (!has_data_file_extension(path)) {
        return refuse_with(messages::kExtensionMustBeQv);
    }
    return RecordChange{};
}

Expected<void> save_data_file(AppState& state, NumberForm form) {
    DataSet& data = state.data;
    const Expected<void> written = write_data_file(std::filesystem::path(data.path), data, form);
    // A failed write is atomic: whatever file the data came from still holds its bytes.
    state.flags.path_holds_data = written.has_value();
    if (written) {
        // The digest is taken of the text in the same `form` as the write; with another form it
        // could describe bytes that are not in the file.
        data.source = SourceFile{data.path, sha256_hex(data_file_text(data, form))};
    }
    return written;
}

void type_title(AppState& state, std::string DataSet::*field, const std::string& text) {
    change_field(state.data, state.data.*field, text);
}

void type_total(AppState& state, double typed_total) {
    // Limits the number before the cast, since converting a double outside the range of int is
    // undefined. A typed 1000 becomes kMaxObservations, -3 becomes 0 and 12.7 becomes 12.
    change_field(
        state.data, state.data.ntot,
        static_cast<int>(std::clamp(typed_total, 0.0, static_cast<double>(kMaxObservations))));
}

void type_groups(AppState& state, double typed_groups) {
    change_field(state.data, state.data.gtot,
                 static_cast<int>(std::clamp(typed_groups, 0.0, static_cast<double>(kMaxGroups))));
}

// No value means the count is acceptable. The typed number is tested before it is cut to an
// integer, so 2.9 is refused as too few and 7.5 as too many.
std::optional<UserMessage> group_count_refusal(double typed_groups) {
    if (typed_groups < 3) {
        return UserMessage{messages::kMinimalThreeGroups};
    }
    if (typed_groups > kMaxGroups) {
        return UserMessage{messages::kMaximalSevenGroups};
    }
    return std::nullopt;
}

CommandOutcome accept_new_shape(AppState& state, double typed_total, double typed_groups,
                                const std::array<double, kMaxGroups>& typed_sizes) {
    if (auto why = group_count_refusal(typed_groups)) {
        return unexpected_value(*why);
    }
    const int gtot = static_cast<int>(typed_groups);
    // Starts with zeros, so groups beyond gtot hold no animals, as shape_fits_grid later demands.
    // The typed sizes count from 0 and the groups from 1: group 1 takes typed_sizes[0].
    GroupArray<int> sizes{};
    double sum = 0;
    for (int g = 1; g <= gtot; ++g) {
        const double size = typed_sizes[g - 1];
        sum += size;
        if (size < 2) {
            return refuse_with(messages::kGroupTooSmall);
        }
        if (size > kMaxAnimals) {
            return refuse_with(messages::kMaximumAnimals);
        }
        sizes[g] = static_cast<int>(size);
    }
    // Sizes 4, 4 and 5 need a typed total of 13; with 12 the shape is refused. Nothing has been
    // stored up to here, so a refusal leaves the old shape whole.
    if (sum != typed_total) {
        return refuse_with(messages::kWrongNumberOfAnimals);
    }
    DataSet& data = state.data;
    change_field(data, data.gtot, gtot);
    change_field(data, data.ntot, static_cast<int>(sum));
    change_field(data, data.group_size, sizes);
    RecordChange change;
    change.counts_changed = true;
    return change;
}

CommandOutcome accept_titles(AppState& state, const Titles& titles) {
    DataSet& data = state.data;
    change_field(data, data.exp_no, titles.exp_no);
    change_field(data, data.exp_date, titles.exp_date);
    change_field(data, data.species, titles.species);
    change_field(data, data.tissue, titles.tissue);
    RecordChange change = invalidate(state, Touches::Settings);
    // From here on cancel_grid no longer empties the data set, as it does so only while new_data
    // is set.
    state.flags.new_data = false;
    return change;
}

// Checks run in a fixed order (shape, negative times, equal times, concentrations) and the first
// failure gives the message. The shape comes first because the later loops take their bounds from
// it.
std::optional<UserMessage> grid_refusal(const DataSet& data, const GridValues& values) {
    const int gtot = groups_in_grid(data);
    // A file's counts are taken as written, and a new data set's counts as typed, so the
    // shape may not add up; the grid never accepts such a data set.
    if (!shape_fits_grid(data)) {
        return UserMessage{messages::kWrongNumberOfAnimals};
    }
    for (int g = 1; g <= gtot; ++g) {
        if (values.times[g] < 0) {
            return UserMessage{messages::kTimeBelowZero};
        }
    }
    // Compares each pair once: with three groups, 1-2, 1-3 and 2-3. Times must differ exactly, and
    // a single time of 0 is allowed.
    for (int i = 1; i < gtot; ++i) {
        for (int j = i + 1; j <= gtot; ++j) {
            if (values.times[i] == values.times[j]) {
                return UserMessage{messages::kIdenticalTimes, messages::kProgramMessageBlankTitle};
            }
        }
    }
    for (int g = 1; g <= gtot; ++g) {
        for (int a = 1; a <= animals_in_grid(data, g); ++a) {
            // Zero is refused too, as the regression works on logarithms. The animal is the first
            // index and the group the second.
            if (values.concs[a][g] <= 0) {
                return UserMessage{messages::kConcentrationNotPositive};
            }
        }
    }
    return std::nullopt;
}

void store_grid_values(DataSet& data, const GridValues& values) {
    for (int g = 1; g <= groups_in_grid(data); ++g) {
        change_field(data, data.group_time[g], values.times[g]);
    }
    // Boxes of groups beyond the last are stored too, as the grid shows them.
    for (int g = 1; g <= kMaxGroups; ++g) {
        for (int a = 1; a <= animals_in_grid(data, g); ++a) {
            change_field(data, data.conc[a][g], values.concs[a][g]);
        }
    }
}

CommandOutcome accept_grid(AppState& state, const GridValues& values) {
    // The check writes nothing, so a refusal leaves both the data set and its results as they
    // were.
    if (auto why = grid_refusal(state.data, values)) {
        return unexpected_value(*why);
    }
    store_grid_values(state.data, values);
    return invalidate(state, Touches::Data);
}

CommandOutcome finish_grid_entry(AppState& state) {
    RecordChange change = invalidate(state, Touches::Data);
    // Has to be read before the flag is cleared in the next line, or a new data set would never be
    // reported as accepted.
    change.new_data_accepted = state.flags.new_data;
    state.flags.new_data = false;
    state.flags.file_loaded = FileLoaded::Once;
    state.flags.start_state = false;
    return change;
}

CommandOutcome cancel_grid(AppState& state) {
    RecordChange change = invalidate(state, Touches::Settings);
    // Only a data set still being entered is emptied; one that was loaded or already accepted
    // stays. Times and concentrations are not cleared, but with all counts at 0 the grid loops no
    // longer reach them.
    if (state.flags.new_data) {
        DataSet& data = state.data;
        data.ntot = 0;
        data.gtot = 0;
        for (int g = 1; g <= kMaxGroups; ++g) {
            data.group_size[g] = 0;
        }
        data.exp_no.clear();
        data.tissue.clear();
        data.exp_date.clear();
        data.species.clear();
        data.source.reset();
        change.new_data_dropped = true;
        change.counts_changed = true;
        change.close_stale_plots = true;
    }
    state.flags.new_data = false;
    return change;
}

}  // namespace dalcor
