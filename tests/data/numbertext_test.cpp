/*
 * Pins down how numbers become text and how text becomes numbers. number_text and
 * print_number_text write at most 15 significant digits, fixed_text a given number of decimals,
 * mean_text the decimals that the measured values justify, and whole_text plain integers.
 * leading_number and parse_number read the other way and give 0 when no number is found. Most
 * tests are tables, and one random test joins both directions by reading back what was written.
 */
#include "data/numbertext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace dalcor {
namespace {

constexpr double kMax = std::numeric_limits<double>::max();

// `name` becomes part of the test's name, so it must be unique in its table and made of letters,
// digits or underscores. The other case types follow the same rule.
struct TextCase {
    const char* name;
    double value;
    const char* text;
};

class NumberTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(NumberTextTest, WritesShortestFifteenDigitText) {
    EXPECT_EQ(number_text(GetParam().value), GetParam().text);
}

// The first character is a blank or the minus sign, and a zero before the point is dropped. Plain
// form or exponent is decided after rounding to 15 digits: 9.99999999999999949e-5 rounds to 1e-4
// and is written " .0001", while 999999999999999.9 rounds to 1e15 and becomes " 1E+15". The
// exponent has at least two digits, and negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberTextTest,
    testing::Values(TextCase{"TwelveAndAHalf", 12.5, " 12.5"}, TextCase{"BelowOne", 0.05, " .05"},
                    TextCase{"NegativeBelowOne", -0.25, "-.25"}, TextCase{"Whole", 3, " 3"},
                    TextCase{"Half", 0.5, " .5"}, TextCase{"Zero", 0.0, " 0"},
                    TextCase{"NegativeZero", -0.0, " 0"},
                    TextCase{"WithdrawalTime", 6.269999999999911, " 6.26999999999991"},
                    TextCase{"OneThird", 1.0 / 3.0, " .333333333333333"},
                    TextCase{"SumOfTenths", 0.1 + 0.2, " .3"},
                    TextCase{"SmallestPlain", 1e-4, " .0001"},
                    TextCase{"RoundsUpToSmallestPlain", 9.99999999999999949e-5, " .0001"},
                    TextCase{"LargestPlainWhole", 999999999999999.0, " 999999999999999"},
                    TextCase{"RoundsUpToExponentForm", 999999999999999.9, " 1E+15"},
                    TextCase{"SmallExponent", 1e-5, " 1E-05"},
                    TextCase{"LargeExponent", 1.5e20, " 1.5E+20"},
                    TextCase{"NegativeSmallExponent", -1.5e-7, "-1.5E-07"},
                    TextCase{"ThreeDigitExponent", 1e300, " 1E+300"},
                    TextCase{"Subnormal", 5e-324, " 4.94065645841247E-324"},
                    TextCase{"LargestDouble", kMax, " 1.79769313486232E+308"},
                    TextCase{"Infinity", std::numeric_limits<double>::infinity(), "undefined"},
                    TextCase{"NaN", std::nan(""), "undefined"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintNumberText, AddsOneTrailingBlank) {
    EXPECT_EQ(print_number_text(12), " 12 ");
    EXPECT_EQ(print_number_text(7), " 7 ");
    EXPECT_EQ(print_number_text(-0.25), "-.25 ");
}

// Over many magnitudes the text reads back as the value rounded to 15 significant digits, and
// writing that again gives the same text.
TEST(NumberText, ReadsBackAsFifteenDigitValue) {
    // A fixed seed, so a failure comes back with the same values in the next run.
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 20000; ++i) {
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        char expected[64];
        // One digit before the point and 14 after it make the 15 significant digits that
        // number_text keeps.
        std::snprintf(expected, sizeof expected, "%.14e", value);
        const std::string text = number_text(value);
        // Exact comparison: both sides must arrive at the same double. The blank that number_text
        // puts before a positive number is skipped by the reader.
        ASSERT_EQ(leading_number(text), std::strtod(expected, nullptr)) << text;
        ASSERT_EQ(number_text(leading_number(text)), text);
    }
}

struct ReadCase {
    const char* name;
    // A std::string, because some rows build texts of thousands of digits.
    std::string text;
    double value;
};

class LeadingNumberTest : public testing::TestWithParam<ReadCase> {};

TEST_P(LeadingNumberTest, ReadsTheNumberAtTheStart) {
    EXPECT_EQ(leading_number(GetParam().text), GetParam().value);
}

// Blanks, tabs and line feeds are skipped even between digits ("1\t2\n3" is 123), while a carriage
// return ends the number. D works as an exponent letter like E, and an exponent without digits is
// ignored. "&o778" stops at the 8 and gives octal 77, which is 63. Values too large clamp to the
// largest double instead of becoming infinite, but digits and exponent are weighed together: a 1
// with 400 zeros and e-400 is 1.
INSTANTIATE_TEST_SUITE_P(
    Table, LeadingNumberTest,
    testing::Values(
        ReadCase{"Plain", "12.5", 12.5}, ReadCase{"LeadingBlank", " 12.5", 12.5},
        ReadCase{"BlanksInside", "1 000", 1000}, ReadCase{"TabsAndLineFeedsInside", "1\t2\n3", 123},
        ReadCase{"SignSeparated", "- 5", -5}, ReadCase{"PlusSign", "+3", 3},
        ReadCase{"NoZeroBeforePoint", "-.25", -0.25}, ReadCase{"TrailingPoint", "5.", 5},
        ReadCase{"NoNumber", "abc", 0}, ReadCase{"Empty", "", 0}, ReadCase{"SignOnly", "-", 0},
        ReadCase{"PointOnly", ".", 0}, ReadCase{"StopsAtLetter", "12abc", 12},
        ReadCase{"SecondPointEnds", "1.2.3", 1.2}, ReadCase{"CommaEnds", "1,5", 1},
        ReadCase{"CarriageReturnEnds", "1\r2", 1}, ReadCase{"ExponentE", "1.5E3", 1500},
        ReadCase{"ExponentLowerE", "2.5e-2", 0.025}, ReadCase{"ExponentD", "1.5D3", 1500},
        ReadCase{"ExponentLowerD", "4d+1", 40}, ReadCase{"ExponentLetterWithoutDigits", "1E", 1},
        ReadCase{"ExponentSignWithoutDigits", "1E+x", 1}, ReadCase{"Hex", "&H1F", 31},
        ReadCase{"HexLowerCase", "&hff", 255}, ReadCase{"HexWithBlanks", "& H 1 0", 16},
        ReadCase{"HexAllBits", "&HFFFFFFFF", 4294967295.0}, ReadCase{"Octal", "&O17", 15},
        ReadCase{"OctalStopsAtEight", "&o778", 63}, ReadCase{"HexWithoutDigits", "&H", 0},
        ReadCase{"AmpersandOther", "&Z1", 0}, ReadCase{"SignBeforeAmpersand", "-&H10", 0},
        ReadCase{"OverflowClamps", "1e999", kMax},
        ReadCase{"NegativeOverflowClamps", "-1e999", -kMax},
        ReadCase{"HugeExponentClamps", "1E99999999999999999999", kMax},
        ReadCase{"UnderflowGivesZero", "1e-999", 0}, ReadCase{"ZeroWithHugeExponent", "0e99999", 0},
        ReadCase{"HundredThousandDigits", std::string(100000, '9'), kMax},
        ReadCase{"ManyLeadingZeros", "0." + std::string(5000, '0') + "1", 0},
        ReadCase{"LongDigitsWithExponent", "1" + std::string(400, '0') + "e-400", 1},
        ReadCase{"HexClamps", "&H" + std::string(300, 'F'), kMax},
        // 2^53 + 1 lies halfway between two doubles; a non-zero digit far beyond the first 800
        // still decides the rounding upwards.
        ReadCase{"TieBrokenByDistantDigit", "9007199254740993." + std::string(900, '0') + "1",
                 9007199254740994.0},
        ReadCase{"TieToEven", "9007199254740993", 9007199254740992.0}),
    [](const auto& info) { return std::string(info.param.name); });

class ParseNumberTest : public testing::TestWithParam<ReadCase> {};

// The first comma is turned into a point and the rest is read as by leading_number: "1,25.5"
// becomes "1.25.5", and the second point ends it at 1.25.
TEST_P(ParseNumberTest, ReplacesOnlyTheFirstComma) {
    EXPECT_EQ(parse_number(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Table, ParseNumberTest,
                         testing::Values(ReadCase{"DecimalComma", "2,5", 2.5},
                                         ReadCase{"CommaThenPoint", "1,25.5", 1.25},
                                         ReadCase{"SecondCommaEnds", "1,5,5", 1.5},
                                         ReadCase{"BlanksIgnored", "1 000", 1000},
                                         ReadCase{"NoNumber", "abc", 0},
                                         ReadCase{"NegativeComma", "-,5", -0.5},
                                         ReadCase{"PointStillWorks", "0.5", 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows for text with a fixed number of decimals.
struct FixedCase {
    const char* name;
    double value;
    int decimals;
    const char* text;
};

class FixedTextTest : public testing::TestWithParam<FixedCase> {};

TEST_P(FixedTextTest, WritesThePattern) {
    EXPECT_EQ(fixed_text(GetParam().value, GetParam().decimals), GetParam().text);
}

// Unlike number_text there is no leading blank, and the zero before the point stays. The sign is
// dropped when all the digits round to zero, as for -0.00001 with 4 decimals. Large values are
// written out without an exponent.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedTextTest,
    testing::Values(FixedCase{"Zero", 0, 4, "0.0000"}, FixedCase{"Rounds", 1.23456, 4, "1.2346"},
                    FixedCase{"ZeroBeforePoint", 0.5, 3, "0.500"},
                    // 0.03125 is exact in binary: a true tie, rounded away from zero.
                    FixedCase{"TieAwayFromZero", 0.03125, 4, "0.0313"},
                    FixedCase{"NegativeTieAwayFromZero", -0.03125, 4, "-0.0313"},
                    FixedCase{"CarryIntoWholePart", 9.99995, 4, "10.0000"},
                    FixedCase{"TinyNegativeHasNoSign", -0.00001, 4, "0.0000"},
                    FixedCase{"ThreeDecimals", 123.4565, 3, "123.457"},
                    FixedCase{"Large", 1e20, 3, "100000000000000000000.000"},
                    FixedCase{"NotFinite", std::nan(""), 4, "undefined"}),
    [](const auto& info) { return std::string(info.param.name); });

// Means worked by hand in decimals; the binary mean of each first case carries noise
// ((98.1 + 98.3) / 2 is 98.19999999999999 as a double, (3.3 + 3.4) / 2 is 3.3499999999999996).
struct MeanCase {
    const char* name;
    std::vector<double> values;
    const char* text;
};

class MeanTextTest : public testing::TestWithParam<MeanCase> {};

// The number of decimals comes from the value that has the most of them, plus one for the mean. A
// single value is given as it is, without the extra decimal.
TEST_P(MeanTextTest, KeepsTheLaboratorysDigitsAndOneMore) {
    EXPECT_EQ(mean_text(GetParam().values), GetParam().text);
}

// Traced: {2.5, 3} has one decimal at most, so the mean gets two and reads 2.75. {1, 2, 2} has
// none, so 5 / 3 is written with one, as 1.7. The five decimals of 0.00001 and 0.00003 make six,
// 0.000020.
INSTANTIATE_TEST_SUITE_P(
    Table, MeanTextTest,
    testing::Values(MeanCase{"NoiseBecomesOneDecimalMore", {98.1, 98.3}, "98.20"},
                    MeanCase{"HalfOfTheBinaryMeanBelowIt", {3.3, 3.4}, "3.35"},
                    // 0.125 exactly: away from zero, whatever the binary sum makes of it.
                    MeanCase{"TieAwayFromZero", {0.1, 0.1, 0.1, 0.2}, "0.13"},
                    MeanCase{"MostDecimalsCount", {2.5, 3}, "2.75"},
                    MeanCase{"WholeValues", {1, 2, 2}, "1.7"},
                    MeanCase{"SmallValuesPlainly", {0.00001, 0.00003}, "0.000020"},
                    MeanCase{"OneValueAsGiven", {0.025}, "0.025"},
                    MeanCase{"OneWholeValue", {50}, "50"},
                    MeanCase{"HugeValuesStillADecimal", {1e20, 3e20}, "200000000000000000000.0"},
                    MeanCase{"Nothing", {}, "undefined"}),
    [](const auto& info) { return std::string(info.param.name); });

// number_text would put a blank where the sign of a positive number goes; whole_text does not.
TEST(WholeText, HasNoBlanks) {
    EXPECT_EQ(whole_text(12), "12");
    EXPECT_EQ(whole_text(-3), "-3");
    EXPECT_EQ(whole_text(0), "0");
}

}  // namespace
}  // namespace dalcor
