#pragma once

#include <cstddef>
#include <string_view>

// The characters that act on the text around them instead of standing for themselves: shown raw
// on a terminal or in a table, a line end starts a new row, a right-to-left override (U+202E)
// shows what follows backwards, an escape moves the cursor. The command line shows them as
// escapes; a reader that refuses them in names uses the same test.
namespace dalcor {

// The length in bytes of such a character at the start of `text` (UTF-8), or 0 when `text` starts
// with another character or is empty: the controls U+0000-U+001F, U+007F and U+0080-U+009F, the
// line and paragraph separators U+2028 and U+2029, and the marks, embeddings, overrides and
// isolates of bidirectional text (U+061C, U+200E, U+200F, U+202A-U+202E, U+2066-U+2069).
std::size_t text_control_at(std::string_view text);

// Whether `text` holds any such character.
bool has_text_control(std::string_view text);

}  // namespace dalcor
