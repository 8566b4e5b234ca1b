#pragma once

#include <optional>
#include <string>
#include <string_view>

// The two encodings of ".qv" files: Windows-1252, the single-byte code page of older files, and
// UTF-8. Texts in memory are UTF-8.
namespace dalcor {

bool is_valid_utf8(std::string_view bytes);

// Decodes the UTF-8 sequence at `i`, advancing `i` past it; nothing, with `i` unchanged, for an
// invalid sequence (overlong forms, surrogates and values past U+10FFFF included).
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& i);

// "UTF-16" or "UTF-32" when the bytes begin with the byte-order mark of one of them, and
// kUtf16WithoutMark when they are UTF-16 text without one (every other byte zero), which would
// otherwise pass for binary data.
inline constexpr std::string_view kUtf16WithoutMark = "UTF-16 without a byte-order mark";
std::optional<std::string_view> wide_encoding(std::string_view bytes);

// Every byte is one character; the five bytes that code page leaves undefined map to the C1
// controls of the same number, so any byte string decodes.
std::string windows1252_to_utf8(std::string_view bytes);

// The Windows-1252 bytes of a UTF-8 text, or nothing when the text is no valid UTF-8 or holds a
// character outside that code page.
std::optional<std::string> utf8_to_windows1252(std::string_view text);

}  // namespace dalcor
