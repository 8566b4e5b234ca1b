#include "data/plaindecimal.h"

#include <algorithm>

namespace dalcor {

namespace plain_decimal {
namespace {

// Exponents are read up to this many digits here; longer ones go to the stepwise scan.
inline constexpr int kMaxExponentDigits = 4;

// Blanks, tabs and line feeds: the stepwise scan skips them anywhere, so a number they follow
// may go on after them.
inline bool is_ignored(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

}  // namespace
}  // namespace plain_decimal

std::optional<NumberScan> scan_plain_decimal(std::string_view text) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    using namespace plain_decimal;
    const char* p = begin;
    const auto blank_follows = [end](const char* q) { return q != end && is_ignored(*q); };
    while (p != end && is_ignored(*p)) {
        ++p;
    }
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const DigitRun run = read_digit_run(p, [end](const char* q) { return q != end; });
    const std::uint64_t whole = run.whole;
    const std::ptrdiff_t digits = run.digits;
    // The value is whole x 10^scale.
    int scale = -static_cast<int>(std::min<std::ptrdiff_t>(run.fraction_digits, kMaxDigits + 1));
    p = run.end;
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

// Here with the direct reading, so that it is inlined into the scan that most texts take.
NumberScan scan_number(std::string_view text) {
    if (const auto plain = scan_plain_decimal(text)) {
        return *plain;
    }
    return scan_number_stepwise(text);
}

}  // namespace dalcor
