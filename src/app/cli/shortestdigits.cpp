#include "cli/shortestdigits.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

namespace dalcor::cli {

namespace {

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The digits of `value` in front of `end`, two at a time; returns where they begin. With
// `pairs` above 0, exactly that many pairs, leading zeros included.
char* put_digits(std::uint32_t value, char* end, int pairs = 0) {
    char* p = end;
    const auto put_pair = [&p](std::uint32_t pair) {
        *--p = kPairs[2 * pair + 1];
        *--p = kPairs[2 * pair];
    };
    if (pairs > 0) {
        for (int i = 0; i < pairs; ++i) {
            put_pair(value % 100);
            value /= 100;
        }
        return p;
    }
    while (value >= 100) {
        put_pair(value % 100);
        value /= 100;
    }
    if (value >= 10) {
        put_pair(value);
    } else {
        *--p = static_cast<char>('0' + value);
    }
    return p;
}

}  // namespace

// fmt's Dragonbox gives the same digits as std::to_chars at about a third of the cost, and a
// study writes a thousand numbers. It lives in fmt's detail namespace, where it has kept this
// form since fmt 7; fmt is used header-only, so dalcor-cli loads no further library at start.
ShortestDigits shortest_digits(double magnitude) {
    const auto decimal = fmt::detail::dragonbox::to_decimal(magnitude);
    const std::uint64_t significand = decimal.significand;  // at most 17 digits
    // In 32-bit pieces of eight digits, which cost far less to divide than 64-bit ones.
    std::array<char, 20> buffer;
    char* const end = buffer.data() + buffer.size();
    char* begin = end;
    if (significand >= 100'000'000) {
        begin = put_digits(static_cast<std::uint32_t>(significand % 100'000'000), end, 4);
        begin = put_digits(static_cast<std::uint32_t>(significand / 100'000'000), begin);
    } else {
        begin = put_digits(static_cast<std::uint32_t>(significand), end);
    }
    ShortestDigits shortest;
    shortest.count = static_cast<int>(end - begin);
    shortest.exponent = decimal.exponent + shortest.count - 1;
    std::copy(begin, end, shortest.digits.begin());
    return shortest;
}

}  // namespace dalcor::cli
