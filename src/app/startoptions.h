#pragma once

#include <optional>
#include <ostream>

namespace dalcor {

// `dalcor --help` and `dalcor --version` answer on `out` before any window or display is
// touched; the result is then the exit status. Any other command line gives none and the
// program starts as usual.
std::optional<int> answer_information_options(int argc, const char* const* argv, std::ostream& out);

}  // namespace dalcor
