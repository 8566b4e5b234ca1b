#pragma once

#include <array>

namespace dalcor::cli {

// The shortest decimal digits that read back as the same double, the nearest of them when there
// is a choice: value = d.ddd... x 10^exponent, without trailing zeros.
struct ShortestDigits {
    std::array<char, 17> digits;
    int count = 0;
    int exponent = 0;
};

// For a finite magnitude above 0.
ShortestDigits shortest_digits(double magnitude);

}  // namespace dalcor::cli
