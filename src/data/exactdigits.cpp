#include "data/exactdigits.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace dalcor {

namespace {

// Every finite double has a terminating expansion of at most 1074 decimals, so this many print
// it exactly.
constexpr int kAllPlaces = 1100;

std::string_view fixed(double magnitude, int precision, ExactDigitsBuffer& buffer) {
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::fixed, precision);
    return {buffer.data(), static_cast<size_t>(result.ptr - buffer.data())};
}

// Whether the expansion of `magnitude` ends within `places` decimals: a double is a whole
// multiple of 2^-places exactly when it has at most that many binary, and so decimal, places.
bool ends_within(double magnitude, int places) {
    // Exact, or infinite: a magnitude of 2^(1024 - places) or more has an ulp of 2^(972 - places)
    // or more, so its expansion ends within the places anyway.
    const double scaled = std::ldexp(magnitude, places);
    return std::isinf(scaled) || scaled == std::floor(scaled);
}

}  // namespace

std::string_view truncated_fixed_digits(double magnitude, int places, ExactDigitsBuffer& buffer) {
    // An expansion that ends within the places prints exactly with one place more, a zero cut
    // off again so that the point stays even with no places; any other is printed whole and cut.
    if (ends_within(magnitude, places)) {
        const std::string_view text = fixed(magnitude, places + 1, buffer);
        return text.substr(0, text.size() - 1);
    }
    const std::string_view text = fixed(magnitude, kAllPlaces, buffer);
    return text.substr(0, text.size() - static_cast<size_t>(kAllPlaces - places));
}

}  // namespace dalcor
