#pragma once

#include <algorithm>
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
// Exponents are read up to this many digits here; longer ones go to the stepwise scan.
inline constexpr int kMaxExponentDigits = 4;

inline constexpr std::array<double, kMaxExactPower + 1> kPowers = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Blanks, tabs and line feeds: the stepwise scan skips them anywhere, so a number they follow
// may go on after them.
inline bool is_ignored(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

inline unsigned digit_at(const char* p) {
    return static_cast<unsigned>(static_cast<unsigned char>(*p) - '0');
}

}  // namespace plain_decimal

// The number at the start of the text from `begin` to `end`, read straight from the text, for
// the common form: blanks before it only, an optional sign, digits with an optional point, an
// optional exponent (E or D), at most 19 digits whose whole number is below 2^53 and a power of
// ten of at most 22. Then one multiplication or division by an exact power of ten rounds
// correctly, which is what the stepwise scan gives too. Nothing for every other text (a blank
// inside or right after the number, "&H" / "&O", longer or larger numbers), which the stepwise
// scan then reads.
//
// kInField: the text is a number field that has not been cut yet; it starts with no blank and
// ends at the first blank, tab, line end or comma, none of which a plain decimal holds. A blank
// then ends the number instead of leaving it to the stepwise scan.
template <bool kInField>
std::optional<NumberScan> read_plain_decimal(const char* const begin, const char* const end) {
    using namespace plain_decimal;
    const char* p = begin;
    const auto blank_follows = [end](const char* q) {
        return !kInField && q != end && is_ignored(*q);
    };
    if constexpr (!kInField) {
        while (p != end && is_ignored(*p)) {
            ++p;
        }
    }
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // Every digit goes into `whole`, leading zeros included; more than kMaxDigits of them might
    // have overflowed it (unsigned, so it merely wraps) and are left to the stepwise scan.
    std::uint64_t whole = 0;
    unsigned digit = 0;
    const char* const first = p;
    while (p != end && (digit = digit_at(p)) < 10) {
        whole = 10 * whole + digit;
        ++p;
    }
    std::ptrdiff_t digits = p - first;
    int scale = 0;  // the value is whole x 10^scale
    if (p != end && *p == '.') {
        ++p;
        const char* const fraction = p;
        while (p != end && (digit = digit_at(p)) < 10) {
            whole = 10 * whole + digit;
            ++p;
        }
        digits += p - fraction;
        scale = -static_cast<int>(std::min<std::ptrdiff_t>(p - fraction, kMaxDigits + 1));
    }
    if (digits > kMaxDigits || blank_follows(p)) {
        return std::nullopt;  // digits or a point may follow the blank
    }
    if (digits == 0) {
        if (p != end && *p == '&')
            return std::nullopt;  // "&H" / "&O"
        return NumberScan{};      // a sign or point alone, or no number at all
    }
    if (p != end && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) {
        const char* q = p + 1;
        if (q != end && (*q == '+' || *q == '-'))
            ++q;
        if (blank_follows(q))
            return std::nullopt;
        if (q != end && digit_at(q) < 10) {
            const bool exponent_negative = q[-1] == '-';
            int exponent = 0;
            int exponent_digits = 0;
            while (q != end && digit_at(q) < 10) {
                if (++exponent_digits > kMaxExponentDigits)
                    return std::nullopt;
                exponent = 10 * exponent + static_cast<int>(digit_at(q));
                ++q;
            }
            if (blank_follows(q))
                return std::nullopt;
            scale += exponent_negative ? -exponent : exponent;
            p = q;
        }
        // Without digits after it the letter does not belong to the number.
    }
    if (whole >= kExactWholeLimit || scale < -kMaxExactPower || scale > kMaxExactPower) {
        if (whole != 0)
            return std::nullopt;
        scale = 0;  // zero stays zero at any power
    }
    double value = static_cast<double>(whole);
    value = scale >= 0 ? value * kPowers[scale] : value / kPowers[-scale];
    NumberScan scan;
    scan.value = negative ? -value : value;
    scan.found = true;
    scan.end = static_cast<std::size_t>(p - begin);
    return scan;
}

// read_plain_decimal over the whole of `text`.
inline std::optional<NumberScan> scan_plain_decimal(std::string_view text) {
    return read_plain_decimal<false>(text.data(), text.data() + text.size());
}

}  // namespace dalcor
