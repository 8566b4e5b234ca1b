#include "cli/shortestdigits.h"

#include <fmt/format.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace dalcor::cli {

namespace {

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr std::uint64_t kPowersOfTen[] = {1ULL,
                                          10ULL,
                                          100ULL,
                                          1000ULL,
                                          10000ULL,
                                          100000ULL,
                                          1000000ULL,
                                          10000000ULL,
                                          100000000ULL,
                                          1000000000ULL,
                                          10000000000ULL,
                                          100000000000ULL,
                                          1000000000000ULL,
                                          10000000000000ULL,
                                          100000000000000ULL,
                                          1000000000000000ULL,
                                          10000000000000000ULL,
                                          100000000000000000ULL,
                                          1000000000000000000ULL};

static_assert(std::endian::native == std::endian::little, "digits are built in a word, first low");

// The eight digits of `value` (below 10^8) as the bytes of one word: halves, quarters and
// eighths split off in parallel lanes by multiplications, no loop, table or division. Checked
// against printf for every value below 10^8.
std::uint64_t eight_digits(std::uint32_t value) {
    const std::uint64_t high = value / 10000;
    const std::uint64_t fours = high | (static_cast<std::uint64_t>(value - 10000 * high) << 32);
    const std::uint64_t hundreds = ((fours * 10486) >> 20) & 0x0000007F0000007FULL;
    const std::uint64_t twos = ((fours - 100 * hundreds) << 16) | hundreds;
    const std::uint64_t tens = ((twos * 103) >> 10) & 0x000F000F000F000FULL;
    return (((twos - 10 * tens) << 8) | tens) + 0x3030303030303030ULL;
}

// All 17 digits of `value` (below 10^17), leading zeros included.
void put_seventeen(char* out, std::uint64_t value) {
    const std::uint64_t high = value / 100000000;
    const auto top = static_cast<std::uint32_t>(high / 100000000);
    out[0] = static_cast<char>('0' + top);
    const std::uint64_t middle =
        eight_digits(static_cast<std::uint32_t>(high - 100000000ULL * top));
    const std::uint64_t low = eight_digits(static_cast<std::uint32_t>(value - 100000000 * high));
    std::memcpy(out + 1, &middle, 8);
    std::memcpy(out + 9, &low, 8);
}

// The number of decimal digits of `value` above 0: the bit length gives it within one.
int digit_count(std::uint64_t value) {
    const int guess = (std::bit_width(value) * 1233) >> 12;  // 1233 / 4096 ~ log10(2)
    return guess + (value >= kPowersOfTen[guess] ? 1 : 0);
}

}  // namespace

// fmt's Dragonbox gives the same digits as std::to_chars at about a third of the cost. It lives in
// fmt's detail namespace, where it has kept this form since fmt 7; fmt is used header-only, so
// dalcor-cli loads no further library at start.
char* put_shortest(char* out, double value) {
    if (std::signbit(value)) {
        *out++ = '-';
        value = -value;
    }
    if (value == 0) {
        *out = '0';
        return out + 1;
    }
    const auto decimal = fmt::detail::dragonbox::to_decimal(value);
    // The digits, without trailing zeros, at `digits`; the spare bytes after them let the
    // pieces below be copied in fixed widths.
    char buffer[17 + 24] = {};
    put_seventeen(buffer, decimal.significand);
    const int count = digit_count(decimal.significand);
    const char* const digits = buffer + 17 - count;

    const int point = decimal.exponent + count;  // digits before the decimal point
    const int exponent = point - 1;
    const int magnitude = exponent < 0 ? -exponent : exponent;
    const int exponent_length = magnitude >= 100 ? 5 : 4;
    const int scientific_length = count + (count > 1 ? 1 : 0) + exponent_length;
    const int fixed_length = point <= 0 ? 2 - point + count : point < count ? count + 1 : point;
    if (scientific_length < fixed_length) {
        out[0] = digits[0];
        if (count > 1) {
            out[1] = '.';
            std::memcpy(out + 2, digits + 1, 16);
            out += count + 1;
        } else {
            out += 1;
        }
        out[0] = 'e';
        out[1] = exponent < 0 ? '-' : '+';
        if (magnitude >= 100) {
            out[2] = static_cast<char>('0' + magnitude / 100);
            std::memcpy(out + 3, kPairs + 2 * (magnitude % 100), 2);
            return out + 5;
        }
        std::memcpy(out + 2, kPairs + 2 * magnitude, 2);
        return out + 4;
    }
    // The fixed form is the shorter only with few zeros to pad: at most three between the point
    // and the digits, at most five after them.
    if (point <= 0) {
        std::memcpy(out, "0.000000", 8);
        std::memcpy(out + 2 - point, digits, 24);
        return out + 2 - point + count;
    }
    if (point < count) {
        std::memcpy(out, digits, 16);
        out[point] = '.';
        std::memcpy(out + point + 1, digits + point, 16);
        return out + count + 1;
    }
    std::memcpy(out, digits, 24);
    std::memcpy(out + count, "00000000", 8);
    return out + point;
}

}  // namespace dalcor::cli
