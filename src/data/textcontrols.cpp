/*
 * Finds text controls by comparing raw UTF-8 bytes, without decoding; has_text_control applies the
 * test for one place to a whole text.
 */
#include "data/textcontrols.h"

namespace dalcor {

std::size_t text_control_at(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    // Past the end this gives 0, which no continuation test accepts, so a sequence cut short
    // counts as no control.
    const auto byte = [&](std::size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
    };
    const unsigned first = byte(0);
    if (first < 0x20 || first == 0x7f) {
        return 1;
    }
    if (first == 0xc2 && byte(1) >= 0x80 && byte(1) <= 0x9f) {
        return 2;
    }
    if (first == 0xd8 && byte(1) == 0x9c) {
        return 2;  // U+061C arabic letter mark
    }
    if (first == 0xe2 && byte(1) == 0x80) {
        const unsigned last = byte(2);
        if (last == 0x8e || last == 0x8f || last == 0xa8 || last == 0xa9 ||
            (last >= 0xaa && last <= 0xae)) {
            return 3;  // U+200E, U+200F, U+2028, U+2029, U+202A-U+202E
        }
    }
    if (first == 0xe2 && byte(1) == 0x81 && byte(2) >= 0xa6 && byte(2) <= 0xa9) {
        return 3;  // U+2066-U+2069
    }
    return 0;
}

bool has_text_control(std::string_view text) {
    // Stepping by bytes finds nothing false inside a longer character: a match must start with an
    // ASCII or lead byte, never a continuation byte.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text_control_at(text.substr(i)) != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace dalcor
