#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "data/expected.h"
#include "data/records.h"

// What the commands that read a data file share.
namespace dalcor::cli {

// The state of the program after "open file" and a double-click on `file`: the start values,
// the open-file resets, the file read and its path. On failure returns the reason, which the
// caller shows as "dalcor-cli: FILE: reason".
Expected<void> load_as_opened(const std::string& file, AppState& state);

// load_as_opened with the reason on standard error; false when the file was refused.
bool load_or_complain(const std::string& file, AppState& state);

// Whether the command was given the `count` files it takes; else says so ("expected 2 files")
// with the usage line on standard error.
bool file_count_or_complain(const std::vector<std::string>& files, std::size_t count,
                            const CommandHelp& help, std::string_view prefix);

// Whether `output` is the same file as one of `inputs` (device and inode, links followed, so also
// by another name or a hard link); says so on standard error, and the command then writes nothing
// and exits with kExitUsage: a writer never replaces the file it reads.
bool output_is_an_input(const std::string& output, std::span<const std::string> inputs,
                        std::string_view prefix);

// Reads the data set of `file` alone, without the program's start values; false after saying
// "FILE: reason" on standard error.
bool read_or_complain(const std::string& file, DataSet& data, std::string_view prefix);

}  // namespace dalcor::cli
