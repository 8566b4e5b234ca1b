#include "data/numbertext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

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

std::string shortest_text(double value) {
    if (!std::isfinite(value)) {
        return "undefined";
    }
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed);
    return result.ec == std::errc() ? std::string(buffer.data(), result.ptr) : number_text(value);
}

namespace {

// A value's shortest text as a whole number of 10^-decimals ("98.2" at 2 decimals is 9820), or
// nothing when it does not fit comfortably into 64 bits.
std::optional<long long> scaled_digits(const std::string& text, int decimals) {
    const auto point = text.find('.');
    std::string digits = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    fraction.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
    digits += fraction;
    const bool negative = digits.starts_with('-');
    if (negative) {
        digits.erase(0, 1);
    }
    if (digits.size() > 17) {
        return std::nullopt;
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace

std::string mean_text(std::span<const double> values) {
    if (values.empty()) {
        return "undefined";
    }
    if (values.size() == 1) {
        return shortest_text(values[0]);
    }
    std::vector<std::string> texts;
    int decimals = 0;
    double sum = 0;
    for (double value : values) {
        texts.push_back(shortest_text(value));
        sum += value;
        const auto point = texts.back().find('.');
        if (point != std::string::npos) {
            decimals = std::max(decimals, static_cast<int>(texts.back().size() - point - 1));
        }
    }
    // The laboratory's values are exact decimals: their mean is summed in whole numbers of the
    // last decimal and rounded once, so no binary noise decides a half.
    const int places = decimals + 1;
    long long total = 0;
    bool exact = places <= 18;
    for (const std::string& text : texts) {
        const auto digits = exact ? scaled_digits(text, places) : std::nullopt;
        constexpr long long kMost = std::numeric_limits<long long>::max();
        constexpr long long kLeast = std::numeric_limits<long long>::min();
        if (!digits || (*digits > 0 ? total > kMost - *digits : total < kLeast - *digits)) {
            exact = false;
            break;
        }
        total += *digits;
    }
    if (!exact) {
        return fixed_text(sum / static_cast<double>(values.size()), places);
    }
    const long long count = static_cast<long long>(values.size());
    const bool negative = total < 0;
    const unsigned long long size = negative ? 0ULL - static_cast<unsigned long long>(total)
                                             : static_cast<unsigned long long>(total);
    unsigned long long mean = size / static_cast<unsigned long long>(count);
    if (2 * (size % static_cast<unsigned long long>(count)) >=
        static_cast<unsigned long long>(count)) {
        ++mean;  // half away from zero
    }
    std::string digits = std::to_string(mean);
    if (digits.size() <= static_cast<std::size_t>(places)) {
        digits.insert(0, static_cast<std::size_t>(places) + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - static_cast<std::size_t>(places), ".");
    return (negative && mean != 0 ? "-" : "") + digits;
}

std::string whole_text(long long value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr - buffer.data());
}

}  // namespace dalcor
