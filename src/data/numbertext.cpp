#include "data/numbertext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "data/exactdigits.h"
#include "data/numberscan.h"

namespace dalcor {

namespace {

constexpr int kSignificantDigits = 15;
// Plain form for decimal exponents -4..14, i.e. magnitudes from 1E-04 up to below 1E+15: every
// whole number of up to 15 digits is written without an exponent.
constexpr int kPlainMinExponent = -4;
constexpr int kPlainMaxExponent = 14;

// The longest exponent kept while scanning; anything beyond it over- or underflows anyway.
constexpr std::int64_t kExponentCap = 1'000'000'000;
// Significant digits handed to from_chars; a longer tail only decides rounding, which one
// sticky non-zero digit preserves.
constexpr std::size_t kMaxMantissaDigits = 800;

bool is_ignored(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

double clamp_to_finite(double value) {
    constexpr double kMax = std::numeric_limits<double>::max();
    return std::clamp(value, -kMax, kMax);
}

// Walks the text while skipping the characters leading_number ignores everywhere.
class Cursor {
  public:
    explicit Cursor(std::string_view text) : text_(text) { skip(); }
    bool at_end() const { return pos_ >= text_.size(); }
    char peek() const { return at_end() ? '\0' : text_[pos_]; }
    // The character after the current one, ignored characters skipped.
    char peek_next() const {
        std::size_t p = pos_ + 1;
        while (p < text_.size() && is_ignored(text_[p])) {
            ++p;
        }
        return p < text_.size() ? text_[p] : '\0';
    }
    void advance() {
        ++pos_;
        end_ = pos_;
        skip();
    }
    std::size_t end() const { return end_; }
    std::size_t position() const { return pos_; }
    void restore(std::size_t pos, std::size_t end) {
        pos_ = pos;
        end_ = end;
    }

  private:
    void skip() {
        while (pos_ < text_.size() && is_ignored(text_[pos_])) {
            ++pos_;
        }
    }
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
};

int digit_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

// "&H" / "&O": an unsigned whole number, so "&HFFFFFFFF" is 4294967295 (no two's-complement
// wrap to -1); too many digits clamp to the largest finite double.
NumberScan scan_radix(Cursor& cursor, int radix) {
    NumberScan scan;
    double value = 0;
    while (digit_value(cursor.peek()) < radix) {
        value = clamp_to_finite(value * radix + digit_value(cursor.peek()));
        scan.found = true;
        cursor.advance();
    }
    scan.value = value;
    scan.end = cursor.end();
    return scan;
}

NumberScan scan_decimal(Cursor& cursor) {
    NumberScan scan;
    bool negative = false;
    if (cursor.peek() == '+' || cursor.peek() == '-') {
        negative = cursor.peek() == '-';
        cursor.advance();
    }
    // Significant digits without leading zeros, and the position of the point among them. The
    // buffer also takes the sticky digit and the exponent handed to from_chars.
    std::array<char, kMaxMantissaDigits + 32> digits;
    std::size_t count = 0;
    bool sticky = false;  // a non-zero digit was dropped beyond kMaxMantissaDigits
    std::int64_t point = 0;
    bool any_digit = false;
    auto take_digit = [&](char c, bool before_point) {
        any_digit = true;
        if (count == 0 && c == '0') {
            if (!before_point)
                --point;
            return;
        }
        if (count < kMaxMantissaDigits) {
            digits[count++] = c;
        } else if (c != '0') {
            sticky = true;
        }
        if (before_point)
            ++point;
    };
    while (is_digit(cursor.peek())) {
        take_digit(cursor.peek(), true);
        cursor.advance();
    }
    if (cursor.peek() == '.') {
        cursor.advance();
        while (is_digit(cursor.peek())) {
            take_digit(cursor.peek(), false);
            cursor.advance();
        }
    }
    if (!any_digit) {
        return scan;  // a sign or point alone is no number
    }
    scan.found = true;
    std::int64_t exponent = 0;
    const char e = cursor.peek();
    if (e == 'E' || e == 'e' || e == 'D' || e == 'd') {
        // The exponent belongs to the number only when digits follow the letter (and sign).
        const std::size_t pos = cursor.position();
        const std::size_t end = cursor.end();
        cursor.advance();
        bool exp_negative = false;
        if (cursor.peek() == '+' || cursor.peek() == '-') {
            exp_negative = cursor.peek() == '-';
            cursor.advance();
        }
        if (is_digit(cursor.peek())) {
            while (is_digit(cursor.peek())) {
                exponent = std::min(exponent * 10 + (cursor.peek() - '0'), kExponentCap);
                cursor.advance();
            }
            if (exp_negative)
                exponent = -exponent;
        } else {
            cursor.restore(pos, end);
        }
    }
    scan.end = cursor.end();

    if (sticky)
        digits[count++] = '1';
    double value = 0;
    if (count > 0) {
        // value = 0.digits x 10^(point + exponent)
        const std::int64_t magnitude = point + exponent;
        if (magnitude > 310) {
            value = std::numeric_limits<double>::max();
            scan.out_of_range = true;
        } else if (magnitude < -330) {
            scan.out_of_range = true;
        } else {
            char* const end = digits.data() + digits.size();
            char* text_end = digits.data() + count;
            *text_end++ = 'e';
            text_end =
                std::to_chars(text_end, end, magnitude - static_cast<std::int64_t>(count)).ptr;
            const auto result = std::from_chars(digits.data(), text_end, value);
            if (result.ec == std::errc::result_out_of_range) {
                value = magnitude > 0 ? std::numeric_limits<double>::max() : 0.0;
                scan.out_of_range = true;
            }
            value = clamp_to_finite(value);
        }
    }
    scan.value = negative ? -value : value;
    return scan;
}

// The value rounded to 15 significant digits: its digits without trailing zeros and the decimal
// exponent of the first one (value = d.ddd x 10^exponent).
struct Rounded {
    std::string digits;
    int exponent = 0;
};

Rounded round_to_significant(double magnitude) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::scientific, kSignificantDigits - 1);
    const std::string_view text(buffer.data(), result.ptr - buffer.data());
    const std::size_t e = text.find('e');
    Rounded rounded;
    for (char c : text.substr(0, e)) {
        if (is_digit(c))
            rounded.digits.push_back(c);
    }
    while (rounded.digits.size() > 1 && rounded.digits.back() == '0') {
        rounded.digits.pop_back();
    }
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                    rounded.exponent);
    return rounded;
}

std::string plain_form(const Rounded& r) {
    const int count = static_cast<int>(r.digits.size());
    if (r.exponent < 0) {
        return "." + std::string(static_cast<std::size_t>(-r.exponent - 1), '0') + r.digits;
    }
    if (count <= r.exponent + 1) {
        return r.digits + std::string(static_cast<std::size_t>(r.exponent + 1 - count), '0');
    }
    return r.digits.substr(0, r.exponent + 1) + "." + r.digits.substr(r.exponent + 1);
}

std::string exponent_form(const Rounded& r) {
    std::string text = r.digits.substr(0, 1);
    if (r.digits.size() > 1) {
        text += "." + r.digits.substr(1);
    }
    const int exponent = std::abs(r.exponent);
    text += r.exponent < 0 ? "E-" : "E+";
    if (exponent < 10)
        text += '0';
    return text + std::to_string(exponent);
}

}  // namespace

NumberScan scan_number(std::string_view text) {
    Cursor cursor(text);
    if (cursor.peek() == '&') {
        const char kind = cursor.peek_next();
        if (kind == 'H' || kind == 'h' || kind == 'O' || kind == 'o') {
            cursor.advance();
            cursor.advance();
            return scan_radix(cursor, (kind == 'H' || kind == 'h') ? 16 : 8);
        }
        return {};
    }
    return scan_decimal(cursor);
}

std::string number_text(double value) {
    // Callers only hand over finite numbers; the text keeps a file or a printout readable if
    // one slips through.
    if (!std::isfinite(value)) {
        return "undefined";
    }
    if (value == 0) {
        return " 0";  // also for -0
    }
    const Rounded rounded = round_to_significant(std::fabs(value));
    const bool plain =
        rounded.exponent >= kPlainMinExponent && rounded.exponent <= kPlainMaxExponent;
    return (value < 0 ? "-" : " ") + (plain ? plain_form(rounded) : exponent_form(rounded));
}

std::string print_number_text(double value) {
    return number_text(value) + " ";
}

double leading_number(std::string_view text) {
    return scan_number(text).value;
}

double parse_number(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        return leading_number(text);
    }
    std::string changed(text);
    changed[comma] = '.';
    return leading_number(changed);
}

std::string fixed_text(double value, int decimals) {
    // Precondition: value is finite (statistics that cannot be evaluated never reach here).
    if (!std::isfinite(value)) {
        return "undefined";
    }
    decimals = std::clamp(decimals, 0, 20);
    // "Half away from zero" rounds up exactly when the true next digit is 5 or more.
    ExactDigitsBuffer buffer;
    const std::string_view digits = truncated_fixed_digits(std::fabs(value), decimals + 1, buffer);
    // Room in front for a sign and a carry into a new leading digit; the text is put together
    // here and copied into the string once.
    std::array<char, std::tuple_size_v<ExactDigitsBuffer> + 2> text;
    text[0] = ' ';
    text[1] = ' ';
    char* const begin = text.data() + 2;
    digits.copy(begin, digits.size());
    char* end = begin + digits.size() - 1;
    const bool round_up = *end >= '5';
    char* first = begin;
    if (round_up) {
        char* i = end;
        bool carry = true;
        while (carry && i > begin) {
            --i;
            if (*i == '.')
                continue;
            if (*i == '9') {
                *i = '0';
            } else {
                ++*i;
                carry = false;
            }
        }
        if (carry)
            *--first = '1';
    }
    if (decimals == 0)
        --end;  // no point without decimals
    // A value that rounds to zero is written without a sign.
    const bool is_zero = std::all_of(first, end, [](char c) { return c == '0' || c == '.'; });
    if (value < 0 && !is_zero)
        *--first = '-';
    return std::string(first, end);
}

std::string whole_text(long long value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr - buffer.data());
}

}  // namespace dalcor
