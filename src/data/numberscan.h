#pragma once

#include <cstddef>
#include <string_view>

namespace dalcor {

// What leading_number saw at the start of a text: the data file reader needs to know whether a
// count was a number from its first to its last character, not only its value.
struct NumberScan {
    double value = 0;     // finite; clamped to the largest finite double
    bool found = false;   // false when the text holds no leading number (value 0)
    std::size_t end = 0;  // index just past the last character that belongs to the number
    // The number lies beyond the range of a double: too large (value clamped to the largest
    // double) or too small, other than 0, to be held (value 0).
    bool out_of_range = false;
};

// Scans the number at the start of `text` with the rules of leading_number: one character at a
// time, ignored characters skipped wherever they are, the digits then read by std::from_chars.
NumberScan scan_number(std::string_view text);

}  // namespace dalcor
