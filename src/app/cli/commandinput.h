#pragma once

#include <QString>
#include <optional>

#include "data/records.h"

// What the commands that read a data file and take number options share.
namespace dalcor::cli {

// The state of the program after "open file" and a double-click on `file`: the start values,
// the open-file resets, the file read and its path. On failure says why on standard error and
// returns false.
bool load_as_opened(const QString& file, AppState& state);

// A number option's text in the C locale, whatever the user's locale. Text with a group
// separator ("1,500", which the program's own entry rule would read as 1.5) is refused rather
// than read either way, as is anything that is no finite number.
std::optional<double> option_number(const QString& text);

}  // namespace dalcor::cli
