#include "data/exactdigits.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace dalcor {
namespace {

// The full expansion, cut: what the digits must be, however they are found.
std::string reference(double magnitude, int places) {
    std::string text(1500, '\0');
    const auto end = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                   std::chars_format::fixed, 1100)
                         .ptr;
    text.resize(static_cast<size_t>(end - text.data()) - static_cast<size_t>(1100 - places));
    return text;
}

void expect_exact(double magnitude, int places) {
    ExactDigitsBuffer buffer;
    ASSERT_EQ(truncated_fixed_digits(magnitude, places, buffer), reference(magnitude, places))
        << "value " << magnitude << " places " << places;
}

// The values where a rounded conversion and the truncated digits part: a run of nines beyond
// the places (the carry), expansions that end right there, and numbers too large for a fraction.
TEST(TruncatedFixedDigits, CarriesEndsAndExtremes) {
    const double values[] = {0.0,
                             0.5,
                             2.25,
                             0.125,
                             1.0 / 1024,
                             std::ldexp(1.0, -30),
                             std::ldexp(1.0, -21) * 3,
                             0.1,
                             0.15,
                             1.005,
                             2.675,
                             0.12499999999999999,
                             std::nextafter(0.125, 0.0),
                             std::nextafter(1.0, 0.0),
                             std::nextafter(1e-20, 0.0),
                             9.999999999999999e22,
                             std::ldexp(1.0, 53) + 2,
                             std::ldexp(1.0, 63),
                             std::nextafter(std::ldexp(1.0, 63), 0.0),
                             std::ldexp(1.0, -123) * 3,
                             std::ldexp(1.0, -127),
                             std::ldexp(1.0, -128),
                             -0.0,
                             1e300,
                             1.7976931348623157e308,
                             4.9406564584124654e-324,
                             2.2250738585072014e-308};
    for (const double value : values) {
        for (int places = 0; places <= 21; ++places) {
            expect_exact(value, places);
        }
        // Many places: the expansions cut, or printed where they end.
        expect_exact(value, 30);
        expect_exact(value, 500);
        expect_exact(value, 1080);
    }
}

TEST(TruncatedFixedDigits, AgreesWithTheFullExpansionOnRandomNumbers) {
    std::mt19937_64 random(20261221);
    std::uniform_int_distribution<int> places(0, 21);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::uniform_int_distribution<std::int64_t> mantissa(1, 999'999'999);
    for (int i = 0; i < 200'000; ++i) {
        // Random bits (finite ones), and short decimals with a carry-prone tail next to them.
        std::uint64_t bits = random() & ~(std::uint64_t{1} << 63);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value) || i % 2 == 1) {
            value = static_cast<double>(mantissa(random)) * std::pow(10.0, exponent(random));
            value = i % 4 == 1 ? value : std::nextafter(value, i % 4 == 3 ? 0.0 : 1e308);
        }
        expect_exact(value, places(random));
    }
}

}  // namespace
}  // namespace dalcor
