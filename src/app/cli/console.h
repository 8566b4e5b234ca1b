#pragma once

#include <string_view>

namespace dalcor::cli {

// `text` to standard output; false when it could not all be written (a full disk or a closed
// pipe shows only when the buffer is handed on, so this flushes).
bool write_out(std::string_view text);

// `text` to standard output's buffer, for output in many pieces; flush_out ends it and says
// whether everything reached its place.
void append_out(std::string_view text);
bool flush_out();

// One line on standard error: `prefix` then `text` ("dalcor-cli: " and the reason).
void complain(std::string_view prefix, std::string_view text);

inline constexpr std::string_view kPrefix = "dalcor-cli: ";

}  // namespace dalcor::cli
