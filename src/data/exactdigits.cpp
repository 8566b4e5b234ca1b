#include "data/exactdigits.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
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

// The places the exact integer path takes: 10^21 < 2^70, so m 10^places < 2^123 fits 128 bits.
constexpr int kIntegerPathPlaces = 21;

using Wide = unsigned __int128;

constexpr std::uint64_t kTenTo19 = 10'000'000'000'000'000'000ULL;

constexpr Wide power_of_ten(int exponent) {
    Wide power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

// Writes the `width` lowest decimal digits of `value`, leading zeros included, ending at `end`.
char* put_digits(char* end, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return end;
}

// A finite double is m 2^e exactly (m < 2^53), so for a magnitude below 2^63
// floor(magnitude 10^places) = floor(m 10^places / 2^-e), an exact integer division; its digits
// with the point put in are the truncated text. None for the values outside that range.
std::optional<std::string_view> integer_path(double magnitude, int places,
                                             ExactDigitsBuffer& buffer) {
    if (places > kIntegerPathPlaces || std::signbit(magnitude) || !(magnitude < 0x1p63)) {
        return std::nullopt;
    }
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int exponent = (biased == 0 ? 1 : biased) - 1075;

    static constexpr auto kPowers = [] {
        std::array<Wide, kIntegerPathPlaces + 1> powers{};
        for (int i = 0; i <= kIntegerPathPlaces; ++i) {
            powers[static_cast<size_t>(i)] = power_of_ten(i);
        }
        return powers;
    }();
    const Wide scale = kPowers[static_cast<size_t>(places)];

    std::uint64_t whole = 0;
    Wide decimals = 0;  // below 10^places
    if (exponent >= 0) {
        whole = mantissa << exponent;  // below 2^63
    } else {
        const int shift = -exponent;
        const Wide scaled = shift >= 128 ? 0 : (Wide{mantissa} * scale) >> shift;
        whole = static_cast<std::uint64_t>(scaled / scale);
        decimals = scaled % scale;
    }

    char* const end = buffer.data() + 64;
    char* begin = end;
    if (places > 19) {
        begin = put_digits(begin, static_cast<std::uint64_t>(decimals % kTenTo19), 19);
        begin = put_digits(begin, static_cast<std::uint64_t>(decimals / kTenTo19), places - 19);
    } else {
        begin = put_digits(begin, static_cast<std::uint64_t>(decimals), places);
    }
    *--begin = '.';  // also with no places, as the cut expansion has it
    do {
        *--begin = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    return std::string_view(begin, static_cast<size_t>(end - begin));
}

}  // namespace

std::string_view truncated_fixed_digits(double magnitude, int places, ExactDigitsBuffer& buffer) {
    if (const auto text = integer_path(magnitude, places, buffer)) {
        return *text;
    }
    // An expansion that ends within the places prints exactly with one place more, a zero cut
    // off again so that the point stays even with no places; any other, beyond the integer path,
    // is rare enough to print whole and cut.
    if (ends_within(magnitude, places)) {
        const std::string_view text = fixed(magnitude, places + 1, buffer);
        return text.substr(0, text.size() - 1);
    }
    const std::string_view text = fixed(magnitude, kAllPlaces, buffer);
    return text.substr(0, text.size() - static_cast<size_t>(kAllPlaces - places));
}

}  // namespace dalcor
