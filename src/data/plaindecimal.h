#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "data/numberscan.h"

namespace dalcor {

namespace plain_decimal {

inline constexpr std::uint64_t kExactWholeLimit = std::uint64_t{1} << 53;
// More digits than this may not fit the whole number; the stepwise scan takes them.
inline constexpr std::ptrdiff_t kMaxDigits = 19;
inline constexpr int kMaxExactPower = 22;
inline constexpr std::array<double, kMaxExactPower + 1> kPowers = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline unsigned digit_at(const char* p) {
    return static_cast<unsigned>(static_cast<unsigned char>(*p) - '0');
}

// Digits, then optionally a point and more digits, all of them into one whole number, leading
// zeros included; more than kMaxDigits of them may have wrapped it (unsigned), which the
// callers refuse. The run stops at the first other character, or where `within` says the text
// has ended: a bounded scan passes a check against its end, a scan that knows a field end
// follows passes none.
struct DigitRun {
    std::uint64_t whole = 0;
    std::ptrdiff_t digits = 0;           // before and after the point
    std::ptrdiff_t fraction_digits = 0;  // after it
    const char* end = nullptr;           // just past the run
};

template <typename Within>
DigitRun read_digit_run(const char* p, Within within) {
    DigitRun run;
    unsigned digit = 0;
    const char* const first = p;
    while (within(p) && (digit = digit_at(p)) < 10) {
        run.whole = 10 * run.whole + digit;
        ++p;
    }
    run.digits = p - first;
    if (within(p) && *p == '.') {
        const char* const fraction = ++p;
        while (within(p) && (digit = digit_at(p)) < 10) {
            run.whole = 10 * run.whole + digit;
            ++p;
        }
        run.fraction_digits = p - fraction;
        run.digits += run.fraction_digits;
    }
    run.end = p;
    return run;
}

}  // namespace plain_decimal

// The number at the start of `text`, read straight from the text, for the common form: blanks
// before it only, an optional sign, digits with an optional point, an optional exponent (E or
// D), at most 19 digits whose whole number is below 2^53 and a power of ten of at most 22. Then
// one multiplication or division by an exact power of ten rounds correctly, which is what the
// stepwise scan gives too. Nothing for every other text (a blank inside or right after the
// number, "&H" / "&O", longer or larger numbers), which the stepwise scan then reads.
std::optional<NumberScan> scan_plain_decimal(std::string_view text);

}  // namespace dalcor
