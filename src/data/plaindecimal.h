#pragma once

#include <optional>
#include <string_view>

#include "data/numberscan.h"

namespace dalcor {

// The number at the start of `text` read straight from the text, for the common form: blanks
// before it only, an optional sign, digits with an optional point, an optional exponent (E or
// D), at most 2^53 - 1 as the whole number of its digits and a power of ten of at most 22. Then
// one multiplication or division by an exact power of ten rounds correctly, which is what the
// stepwise scan gives too. Nothing for every other text (a blank inside or right after the
// number, "&H" / "&O", longer or larger numbers), which the stepwise scan then reads.
std::optional<NumberScan> scan_plain_decimal(std::string_view text);

}  // namespace dalcor
