#pragma once

#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Decimal digits as the bytes of 64-bit words, the first digit the lowest byte: the digit split
// of the JSON number texts, kept here in the open so that the vector form can be checked against
// the scalar one, which other machines than x86-64 use.
namespace dalcor::cli::digit_words {

inline constexpr std::uint64_t kZeroDigits = 0x3030303030303030ULL;

// The eight digits of `value` (below 10^8) as the bytes of one word: halves, quarters and
// eighths split off in parallel lanes by multiplications, no loop, table or division.
inline std::uint64_t eight_digits(std::uint32_t value) {
    const std::uint64_t high = value / 10000;
    const std::uint64_t fours = high | (static_cast<std::uint64_t>(value - 10000 * high) << 32);
    const std::uint64_t hundreds = ((fours * 10486) >> 20) & 0x0000007F0000007FULL;
    const std::uint64_t twos = ((fours - 100 * hundreds) << 16) | hundreds;
    const std::uint64_t tens = ((twos * 103) >> 10) & 0x000F000F000F000FULL;
    return (((twos - 10 * tens) << 8) | tens) + kZeroDigits;
}

#if defined(__SSE2__)
// The digits of the four-digit numbers in the four lanes of 16 bits of each half of `quads`,
// each number four times over and times four, one digit a lane: the first digit from the number
// by a multiplication and a shift, the second, third and fourth likewise as the first two,
// three and four digits, then every lane less ten times the lane before it.
inline __m128i digit_lanes(__m128i quads) {
    const __m128i reciprocals = _mm_setr_epi16(8389, 5243, 13108, static_cast<short>(0x8000), 8389,
                                               5243, 13108, static_cast<short>(0x8000));
    const __m128i shifts = _mm_setr_epi16(1 << 7, 1 << 11, 1 << 13, static_cast<short>(0x8000),
                                          1 << 7, 1 << 11, 1 << 13, static_cast<short>(0x8000));
    const __m128i leading = _mm_mulhi_epu16(_mm_mulhi_epu16(quads, reciprocals), shifts);
    return _mm_sub_epi16(leading, _mm_slli_epi64(_mm_mullo_epi16(leading, _mm_set1_epi16(10)), 16));
}

// The digits of `high` and of `low` (each below 10^8) as the bytes of two words: the halves of
// four digits and then every digit split off in vector lanes by multiplications, no loop, table
// or division (SSE2, part of every x86-64).
inline std::array<std::uint64_t, 2> sixteen_digits(std::uint32_t high, std::uint32_t low) {
    const __m128i eights = _mm_set_epi64x(low, high);
    const __m128i first_fours =
        _mm_srli_epi64(_mm_mul_epu32(eights, _mm_set1_epi32(static_cast<int>(0xD1B71759U))), 45);
    const __m128i second_fours =
        _mm_sub_epi32(eights, _mm_mul_epu32(first_fours, _mm_set1_epi32(10000)));
    // The four numbers of four digits in lanes 0, 1, 4 and 5, times four.
    const __m128i fours =
        _mm_slli_epi64(_mm_or_si128(first_fours, _mm_slli_epi64(second_fours, 16)), 2);
    const __m128i high_pairs = _mm_unpacklo_epi16(fours, fours);
    const __m128i low_pairs = _mm_unpackhi_epi16(fours, fours);
    const __m128i digits =
        _mm_add_epi8(_mm_packus_epi16(digit_lanes(_mm_unpacklo_epi32(high_pairs, high_pairs)),
                                      digit_lanes(_mm_unpacklo_epi32(low_pairs, low_pairs))),
                     _mm_set1_epi8('0'));
    return {static_cast<std::uint64_t>(_mm_cvtsi128_si64(digits)),
            static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(digits, digits)))};
}
#else
inline std::array<std::uint64_t, 2> sixteen_digits(std::uint32_t high, std::uint32_t low) {
    return {eight_digits(high), eight_digits(low)};
}
#endif

}  // namespace dalcor::cli::digit_words
