#include "data/plaindecimal.h"

#include <array>
#include <cstdint>

namespace dalcor {

namespace {

constexpr std::uint64_t kExactWholeLimit = std::uint64_t{1} << 53;
// More significant digits than this may not fit the whole number; the stepwise scan takes them.
constexpr int kMaxDigits = 19;
constexpr int kMaxExactPower = 22;
// Exponents are read up to this many digits here; longer ones go to the stepwise scan.
constexpr int kMaxExponentDigits = 4;

constexpr std::array<double, kMaxExactPower + 1> kPowers = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Blanks, tabs and line feeds: the stepwise scan skips them anywhere, so a number they follow
// may go on after them.
bool is_ignored(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

unsigned digit_at(const char* p) {
    return static_cast<unsigned>(static_cast<unsigned char>(*p) - '0');
}

}  // namespace

std::optional<NumberScan> scan_plain_decimal(std::string_view text) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
    while (p != end && is_ignored(*p)) {
        ++p;
    }
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    std::uint64_t whole = 0;
    int digits = 0;    // significant digits in `whole`, leading zeros left out
    int scale = 0;     // the value is whole x 10^scale
    bool any = false;  // a digit was seen, leading zeros included
    while (p != end && digit_at(p) < 10) {
        any = true;
        if (whole != 0 || *p != '0') {
            if (++digits > kMaxDigits)
                return std::nullopt;
            whole = 10 * whole + digit_at(p);
        }
        ++p;
    }
    if (p != end && *p == '.') {
        ++p;
        while (p != end && digit_at(p) < 10) {
            any = true;
            if (whole != 0 || *p != '0') {
                if (++digits > kMaxDigits)
                    return std::nullopt;
                whole = 10 * whole + digit_at(p);
            }
            --scale;
            ++p;
        }
    }
    if (p != end && is_ignored(*p)) {
        return std::nullopt;  // digits or a point may follow the blank
    }
    if (!any) {
        if (p != end && *p == '&')
            return std::nullopt;  // "&H" / "&O"
        return NumberScan{};      // a sign or point alone, or no number at all
    }
    if (p != end && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) {
        const char* q = p + 1;
        if (q != end && (*q == '+' || *q == '-'))
            ++q;
        if (q != end && is_ignored(*q))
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
            if (q != end && is_ignored(*q))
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

}  // namespace dalcor
