/*
 * Builds message texts: one function fills the numbered places of a pattern, the other quotes text
 * from a file one code point at a time, with escapes for what would not show.
 */
#include "data/messagetext.h"

#include <array>
#include <cstdio>
#include <optional>

#include "data/textencoding.h"

namespace dalcor {

std::string filled(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const auto index = static_cast<std::size_t>(next - '1');
        // The digit test comes first because the index wraps round for anything below '1'. "%2"
        // gives index 1, the second argument; a place with no argument stays as written. Inserted
        // text is not scanned again, so a "%1" inside a path survives.
        if (pattern[i] == '%' && next >= '1' && next <= '9' && index < arguments.size()) {
            text.append(arguments.begin()[index]);
            ++i;
        } else {
            text.push_back(pattern[i]);
        }
    }
    return text;
}

namespace {

// Characters that show nothing, or move or reorder what follows, on a screen or a terminal.
bool is_invisible(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB);
}

std::string escaped(const char* format, unsigned value) {
    std::array<char, 16> text{};
    const int length = std::snprintf(text.data(), text.size(), format, value);
    return std::string(text.data(), static_cast<std::size_t>(length));
}

}  // namespace

std::string shown(std::string_view text) {
    constexpr std::size_t kShown = 24;
    std::string out = "\"";
    std::size_t i = 0;
    while (i < text.size()) {
        // Counts bytes written so far, opening quote and escapes included. Testing before each
        // character keeps the cut from splitting one.
        if (out.size() > kShown) {
            return out + "...\"";
        }
        const std::size_t start = i;
        const std::optional<char32_t> c = next_code_point(text, i);
        if (!c) {
            out += escaped("<0x%02X>", static_cast<unsigned char>(text[start]));
            // Steps on by exactly one byte, so each bad byte gets its own escape.
            i = start + 1;
        } else if (is_invisible(*c)) {
            out += escaped("<U+%04X>", static_cast<unsigned>(*c));
        } else {
            out.append(text.substr(start, i - start));
        }
    }
    return out + "\"";
}

}  // namespace dalcor
