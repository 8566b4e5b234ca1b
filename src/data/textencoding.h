#pragma once

#include <optional>
#include <string>
#include <string_view>

// The two encodings of ".qv" files: Windows-1252, the single-byte code page of older files, and
// UTF-8. Texts in memory are UTF-8.
namespace dalcor {

bool is_valid_utf8(std::string_view bytes);

// Every byte is one character; the five bytes that code page leaves undefined map to the C1
// controls of the same number, so any byte string decodes.
std::string windows1252_to_utf8(std::string_view bytes);

// The Windows-1252 bytes of a UTF-8 text, or nothing when the text is no valid UTF-8 or holds a
// character outside that code page.
std::optional<std::string> utf8_to_windows1252(std::string_view text);

}  // namespace dalcor
