#pragma once

#include <string>
#include <string_view>

namespace dalcor::cli {

// `text` to standard output; false when it could not all be written (a full disk or a closed
// pipe shows only when the buffer is handed on, so this flushes).
bool write_out(std::string_view text);

// `text` to standard output's buffer, for output in many pieces; flush_out ends it and says
// whether everything reached its place.
void append_out(std::string_view text);
bool flush_out();

// `text` with its control characters written out as \xHH (an escape as \x1b, a carriage return
// as \x0d), those in `kept` left as they are, so that a file name or a study text cannot move
// the cursor, recolour or retitle the terminal it is printed on: the bytes 0-31 and 127, and
// the C1 controls U+0080-U+009F in their UTF-8 form (shown as their two bytes).
std::string visible(std::string_view text, std::string_view kept = "\n");

// One line on standard error: `prefix` then `text` ("dalcor-cli: " and the reason), its
// control characters made visible.
void complain(std::string_view prefix, std::string_view text);

inline constexpr std::string_view kPrefix = "dalcor-cli: ";

}  // namespace dalcor::cli
