#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace dalcor {

// `dalcor --help` and `dalcor --version` answer on `out` before any window or display is
// touched; the result is then the exit status. Any other command line gives none and the
// program starts as usual.
std::optional<int> answer_information_options(int argc, const char* const* argv, std::ostream& out);

// The arguments after the program name without Qt's own options ("-platform offscreen",
// "--style=fusion", "-reverse", ...), as QApplication would leave them, so that the program's own
// options are checked before QApplication needs a display: `dalcor --bogus` is a usage error
// everywhere, not a failure to find a window system.
std::vector<std::string> without_qt_options(int argc, const char* const* argv);

}  // namespace dalcor
