/*
 * Checks that the words from eight_digits and sixteen_digits hold, byte by byte in memory, the
 * zero-padded decimal digits that printf gives. Both tests turn a word into text with word_text
 * and compare it with printed, so printf is the reference for single words and for pairs. The
 * inputs stay within 0 to 99,999,999, the range that fits eight digits.
 */
#include "cli/digitwords.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

// The digit split of the JSON number texts: the scalar one against printf, and the vector one
// (on x86-64) against the scalar one, which other machines use in its place.
namespace {

using dalcor::cli::digit_words::eight_digits;
using dalcor::cli::digit_words::sixteen_digits;

// The bytes are copied in memory order, so the first digit has to sit at the word's lowest
// address.
std::string word_text(std::uint64_t word) {
    std::string text(8, '\0');
    std::memcpy(text.data(), &word, 8);
    return text;
}

std::string printed(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08u", value);
    return text;
}

TEST(DigitWords, EightDigitsAsPrintfWritesThem) {
    std::mt19937 random(8);
    std::uniform_int_distribution<std::uint32_t> any(0, 99'999'999);
    for (std::uint32_t value = 0; value < 100'000; ++value) {
        ASSERT_EQ(word_text(eight_digits(value)), printed(value));
    }
    for (int i = 0; i < 1'000'000; ++i) {
        const std::uint32_t value = any(random);
        ASSERT_EQ(word_text(eight_digits(value)), printed(value));
    }
    for (const std::uint32_t value : {99'999'999U, 10'000'000U, 9'999'999U, 12'345'678U}) {
        EXPECT_EQ(word_text(eight_digits(value)), printed(value));
    }
}

TEST(DigitWords, SixteenDigitsAreTheTwoEightDigitWords) {
    std::mt19937 random(16);
    std::uniform_int_distribution<std::uint32_t> any(0, 99'999'999);
    const auto expect_split = [](std::uint32_t high, std::uint32_t low) {
        const auto [first, second] = sixteen_digits(high, low);
        ASSERT_EQ(word_text(first), printed(high)) << high << " " << low;
        ASSERT_EQ(word_text(second), printed(low)) << high << " " << low;
    };
    for (std::uint32_t value = 0; value < 100'000; ++value) {
        // The low half counts down while the high half counts up, so swapped halves would show: 5
        // goes with 99,999,994.
        expect_split(value, 99'999'999 - value);
    }
    for (int i = 0; i < 1'000'000; ++i) {
        expect_split(any(random), any(random));
    }
}

}  // namespace
