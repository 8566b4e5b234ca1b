#include "data/exactdigits.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace dalcor {

namespace {

// Places printed beyond the ones asked for. The conversion rounds at the last of them, and a
// carry can only reach the places asked for through a run of nines there.
constexpr int kGuardPlaces = 20;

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
    const double scaled = std::ldexp(magnitude, places);  // exact, or infinite for whole numbers
    return std::isinf(scaled) || scaled == std::floor(scaled);
}

}  // namespace

std::string_view truncated_fixed_digits(double magnitude, int places, ExactDigitsBuffer& buffer) {
    if (places + kGuardPlaces < kAllPlaces) {
        const std::string_view text = fixed(magnitude, places + kGuardPlaces, buffer);
        const std::string_view guard = text.substr(text.size() - kGuardPlaces);
        // Guard places that are not all zero took no carry from the rounding into the places
        // before them; all zero, they are either the exact end of the expansion or the trace of
        // a carry, which only the full expansion tells apart.
        if (guard.find_first_not_of('0') != std::string_view::npos ||
            ends_within(magnitude, places + kGuardPlaces)) {
            return text.substr(0, text.size() - kGuardPlaces);
        }
    }
    const std::string_view text = fixed(magnitude, kAllPlaces, buffer);
    return text.substr(0, text.size() - static_cast<size_t>(kAllPlaces - places));
}

}  // namespace dalcor
