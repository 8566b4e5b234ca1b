#pragma once

#include <optional>
#include <string>

#include "data/commands/recordchange.h"

// The records of one command-line run: a data file read as the start window's "open file" reads
// it, then the settings its options give. The command line writes no record field itself.
namespace dalcor {

// Starts the records afresh (start values, 95%, the "open file" resets) and reads `file`. A
// file that cannot be read is refused with the reader's reason. `absolute_path` is what the
// data set's path and its source name.
CommandOutcome open_for_command_line(AppState& state, const std::string& file,
                                     const std::string& absolute_path);

// The settings that options give; an option not given leaves its setting as it is.
struct RunSettings {
    std::optional<double> factor;
    std::optional<double> mrl;
    std::optional<double> tmax;
    std::optional<Percentile> percentile;
};
// Writes the given settings; the results of any earlier run no longer count as current.
RecordChange apply_run_settings(AppState& state, const RunSettings& settings);

}  // namespace dalcor
