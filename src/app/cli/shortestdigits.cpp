#include "cli/shortestdigits.h"

// The full table of powers of ten for the shortest digits: about 10 KB more constant data, and
// some twenty instructions a number less than recovering most powers from a table of every 27th.
// No other file of the program includes fmt, so all see the same definitions.
#define FMT_USE_FULL_CACHE_DRAGONBOX 1
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "cli/digitwords.h"

namespace dalcor::cli {

namespace {

static_assert(std::endian::native == std::endian::little, "texts are built in words, first low");

using Words = std::array<std::uint64_t, 3>;

using digit_words::kZeroDigits;
using digit_words::sixteen_digits;
constexpr std::uint64_t kTextBytes = (std::uint64_t{1} << 56) - 1;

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

using Pair = unsigned __int128;

// The bytes of a text below byte `p`, and a decimal point at byte `p`, for p up to 16: the
// first two words as one 128-bit integer, the point at byte 16 in the third word.
constexpr std::array<Pair, 17> kBelow = [] {
    std::array<Pair, 17> masks{};
    for (int p = 0; p <= 16; ++p) {
        masks[p] = p == 16 ? ~Pair{0} : (Pair{1} << (8 * p)) - 1;
    }
    return masks;
}();
constexpr std::array<Pair, 17> kPointLow = [] {
    std::array<Pair, 17> points{};
    for (int p = 0; p < 16; ++p) {
        points[p] = Pair{'.'} << (8 * p);
    }
    return points;
}();

// The digits of `significand` (`count` of them, 1 to 17) from the first byte on, then '0' up to
// byte 23. Up to sixteen digits, the common case, need no digit of their own split off.
inline Words leading_digits(std::uint64_t significand, int count) {
    if (count <= 16) {
        const std::uint64_t value = significand * kPowersOfTen[16 - count];
        const std::uint64_t high = value / 100000000;
        const auto [first, second] = sixteen_digits(
            static_cast<std::uint32_t>(high), static_cast<std::uint32_t>(value - 100000000 * high));
        return {first, second, kZeroDigits};
    }
    const std::uint64_t high = significand / 100000000;
    const auto top = static_cast<std::uint32_t>(high / 100000000);
    const auto [middle, low] =
        sixteen_digits(static_cast<std::uint32_t>(high - 100000000ULL * top),
                       static_cast<std::uint32_t>(significand - 100000000 * high));
    return {('0' + top) | (middle << 8), (middle >> 56) | (low << 8),
            (low >> 56) | (kZeroDigits << 8)};
}

// The number of decimal digits of `value` above 0: the bit length gives it within one.
int digit_count(std::uint64_t value) {
    const int guess = (std::bit_width(value) * 1233) >> 12;  // 1233 / 4096 ~ log10(2)
    return guess + (value >= kPowersOfTen[guess] ? 1 : 0);
}

// `text` with a decimal point put in before byte `p` (1 to 16): the bytes from p on move up.
inline Words with_point(const Words& text, int p) {
    const Pair first = text[0] | (Pair{text[1]} << 64);
    const Pair after = first & ~kBelow[p];
    const Pair pointed = (first & kBelow[p]) | (after << 8) | kPointLow[p];
    const std::uint64_t carried = static_cast<std::uint64_t>(after >> 120);
    return {static_cast<std::uint64_t>(pointed), static_cast<std::uint64_t>(pointed >> 64),
            (text[2] << 8) | carried | (p == 16 ? '.' : 0)};
}

// `text` moved up by `bytes` (1 to 7), leaving zero bytes before it.
Words moved_up(const Words& text, int bytes) {
    const int shift = 8 * bytes;
    return {text[0] << shift, (text[1] << shift) | (text[0] >> (64 - shift)),
            (text[2] << shift) | (text[1] >> (64 - shift))};
}

std::uint64_t pair_of(unsigned value) {
    std::uint16_t pair = 0;
    std::memcpy(&pair, kPairs + 2 * value, 2);
    return pair;
}

// The mask of a word's first `n` bytes, for any n.
std::uint64_t first_bytes(int n) {
    return n >= 8 ? ~std::uint64_t{0} : n <= 0 ? 0 : (std::uint64_t{1} << (8 * n)) - 1;
}

// Any text but a fixed one with the point among its digits: the exponent form, zeros between the
// point and the digits, zeros after the digits, "null". Rarer, so out of the common path.
[[gnu::noinline]] Words uncommon_text(Words digits, int count, int point, bool whole,
                                      std::size_t& length) {
    const int fixed_length = point <= 0 ? 2 - point + count : point;
    const int exponent = point - 1;
    const int scientific_length =
        count + (count > 1 ? 1 : 0) + (exponent >= 100 || exponent <= -100 ? 5 : 4);
    if (!whole && scientific_length < fixed_length) {
        Words text = count > 1 ? with_point(digits, 1) : digits;
        const int at = count > 1 ? count + 1 : 1;  // where the exponent goes, at most 18
        for (int i = 0; i < 3; ++i) {
            text[i] &= first_bytes(at - 8 * i);
        }
        const unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
        std::uint64_t suffix = 'e' | (static_cast<std::uint64_t>(exponent < 0 ? '-' : '+') << 8);
        int suffix_length = 4;
        if (magnitude >= 100) {
            suffix |= (std::uint64_t{'0'} + magnitude / 100) << 16 | pair_of(magnitude % 100) << 24;
            suffix_length = 5;
        } else {
            suffix |= pair_of(magnitude) << 16;
        }
        // Five bytes from byte 18 at the latest stay within the three words.
        const int word = at / 8;
        const int shift = 8 * (at % 8);
        text[word] |= suffix << shift;
        if (shift != 0 && word < 2) {
            text[word + 1] |= suffix >> (64 - shift);
        }
        length = static_cast<std::size_t>(at + suffix_length);
        return text;
    }
    length = static_cast<std::size_t>(fixed_length);
    if (point <= 0) {
        // The fixed form is the shorter only with at most three zeros after the point.
        const int prefix = 2 - point;
        const Words moved = moved_up(digits, prefix);
        const std::uint64_t zeros = 0x303030302E30ULL & ((std::uint64_t{1} << (8 * prefix)) - 1);
        return {moved[0] | zeros, moved[1], moved[2]};
    }
    // At most five zeros after the shortest digits, which their words already end in; all the
    // digits of a whole number.
    return digits;
}

[[gnu::noinline]] Words outside_whole_range(double magnitude, std::size_t& length) {
    const auto decimal = fmt::detail::dragonbox::to_decimal(magnitude);
    const int count = digit_count(decimal.significand);
    return uncommon_text(leading_digits(decimal.significand, count), count,
                         decimal.exponent + count, false, length);
}

// fmt's Dragonbox gives the same digits as std::to_chars at about a third of the cost. It lives in
// fmt's detail namespace, where it has kept this form since fmt 7; fmt is used header-only, so
// dalcor-cli loads no further library at start.
inline Words number_text(double value, std::size_t& length) {
    // Whole numbers that a double holds exactly, and all their neighbours with them, are written
    // with every digit, as the earlier output did; beyond 2^53 only the shortest digits count.
    // Within 2^53 the conversion to an integer is exact for whole numbers and drops the fraction
    // of the others: the same test as value == trunc(value), which the baseline instruction set
    // can only make as a library call. NaN fails the first comparison too.
    constexpr double kTwoTo53 = 9007199254740992.0;
    const double magnitude = std::abs(value);
    Words text;
    if (!(magnitude <= kTwoTo53)) {
        if (!std::isfinite(magnitude)) {
            length = 4;
            return {0x6C6C756EULL, 0, 0};  // "null", never signed
        }
        text = outside_whole_range(magnitude, length);
    } else if (const auto whole = static_cast<std::uint64_t>(magnitude);
               magnitude == static_cast<double>(whole)) {
        if (whole == 0) {
            length = 1;
            return {'0', 0, 0};  // "-0" too
        }
        const int count = digit_count(whole);
        length = static_cast<std::size_t>(count);
        text = leading_digits(whole, count);
    } else {
        const auto decimal = fmt::detail::dragonbox::to_decimal(magnitude);
        const int count = digit_count(decimal.significand);
        const int point = decimal.exponent + count;  // digits before the decimal point
        const Words digits = leading_digits(decimal.significand, count);
        if (point > 0 && point < count) {
            length = static_cast<std::size_t>(count + 1);
            text = with_point(digits, point);
        } else if (point <= 0 && -point <= (count > 1 ? 3 : 2)) {
            // Up to three zeros after the point, where the fixed form is no longer.
            const int prefix = 2 - point;
            const Words moved = moved_up(digits, prefix);
            const std::uint64_t zeros =
                0x303030302E30ULL & ((std::uint64_t{1} << (8 * prefix)) - 1);
            length = static_cast<std::size_t>(prefix + count);
            text = {moved[0] | zeros, moved[1], moved[2]};
        } else {
            text = uncommon_text(digits, count, point, false, length);
        }
    }
    if (std::signbit(value)) {
        // At most 23 bytes before the sign, so the top byte dropped is never part of the text.
        text = {(text[0] << 8) | '-', (text[1] << 8) | (text[0] >> 56),
                (text[2] << 8) | (text[1] >> 56)};
        ++length;
    }
    return text;
}

}  // namespace

NumberText json_number_text(double value) {
    NumberText text;
    const Words words = number_text(value, text.length);
    std::memcpy(text.words, words.data(), sizeof text.words);
    return text;
}

char* put_number_text(char* out, std::uint64_t* words, double value) {
    std::size_t length = 0;
    const Words text = number_text(value, length);
    // Bytes past the text are free, so the top one may hold the length of a shorter text.
    const std::uint64_t last = (text[2] & kTextBytes) | (std::uint64_t{length} << 56);
    for (int i = 0; i < 2; ++i) {
        std::memcpy(out + 8 * i, &text[i], 8);
        words[i] = text[i];
    }
    std::memcpy(out + 16, length < 24 ? &last : &text[2], 8);
    words[2] = last;
    return out + length;
}

}  // namespace dalcor::cli
