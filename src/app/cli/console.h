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

// `text` with its control characters written out as \xHH (an escape as \x1b, a line end as
// \x0a), those in `kept` (line ends of a whole output, "\n") left as they are, so that a file
// name or a study text cannot move the cursor, recolour or retitle the terminal, start a row of
// its own or turn the text after it around: the bytes 0-31 and 127, and the C1 controls, the line
// and paragraph separators and the bidirectional marks and overrides in their UTF-8 form (shown
// byte by byte, U+202E as \xe2\x80\xae; data/textcontrols.h).
std::string visible(std::string_view text, std::string_view kept = "");

// One line on standard error: `prefix` then `text` ("dalcor-cli: " and the reason), its
// control characters made visible except its own line ends (a usage line after the reason); a
// name in it is made visible first.
void complain(std::string_view prefix, std::string_view text);

inline constexpr std::string_view kPrefix = "dalcor-cli: ";

}  // namespace dalcor::cli
