#pragma once

#include <string>

#include "data/records.h"

// What the commands that read a data file share.
namespace dalcor::cli {

// The state of the program after "open file" and a double-click on `file`: the start values,
// the open-file resets, the file read and its path. On failure returns the reason, which the
// caller shows as "dalcor-cli: FILE: reason"; else an empty text.
std::string load_as_opened(const std::string& file, AppState& state);

// load_as_opened with the reason on standard error; false when the file was refused.
bool load_or_complain(const std::string& file, AppState& state);

}  // namespace dalcor::cli
