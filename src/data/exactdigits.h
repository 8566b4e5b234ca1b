#pragma once

#include <array>
#include <string_view>

namespace dalcor {

// Room for the fixed-point text of any double with up to 1100 decimals.
using ExactDigitsBuffer = std::array<char, 1500>;

// The fixed-point text of a finite `magnitude` (at least 0) with exactly `places` decimals
// (0 to 1100), cut off rather than rounded: the digits are those of the exact binary value.
// Rounding rules that look at the next digit ("half away from zero") need these digits and not
// the ones a correctly rounded conversion gives. Points into `buffer`.
std::string_view truncated_fixed_digits(double magnitude, int places, ExactDigitsBuffer& buffer);

}  // namespace dalcor
