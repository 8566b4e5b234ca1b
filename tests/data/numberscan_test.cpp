/*
 * Compares the quick ways of reading a number with the slower reference ways. One helper runs
 * scan_number and scan_number_stepwise on the same text and compares their results; a list of
 * awkward texts and a seeded random generator both feed it. The last test walks one text with
 * three FieldReader objects: one cuts a field and scans it afterwards, one does both at once, and
 * one tries the plain path first and falls back to the general one. Counters prove that the direct
 * path and the fallback both get real use, because agreement means little if one path does all the
 * work.
 */
#include "data/numberscan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "data/fieldreader.h"
#include "data/plaindecimal.h"

namespace dalcor {
namespace {

// The direct reading of plain decimals must give what the stepwise scan gives: the same double
// bit for bit (signed zeros included), the same "found" and the same end.
void expect_same_as_stepwise(std::string_view text) {
    const NumberScan fast = scan_number(text);
    const NumberScan stepwise = scan_number_stepwise(text);
    // With == on the doubles, -0.0 would pass for 0.0, and a NaN would differ from itself.
    // Comparing the bits as integers avoids both.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(fast.value),
              std::bit_cast<std::uint64_t>(stepwise.value))
        << '"' << text << "\" reads " << fast.value << " instead of " << stepwise.value;
    EXPECT_EQ(fast.found, stepwise.found) << '"' << text << '"';
    EXPECT_EQ(fast.end, stepwise.end) << '"' << text << '"';
}

TEST(ScanNumber, AgreesWithTheStepwiseScanOnTrickyTexts) {
    // Several texts sit on the limits of exact double arithmetic. From 2^53 = 9007199254740992
    // upwards some whole numbers have no double of their own, and 10^22 is the largest power of
    // ten that a double holds exactly, so 1e22 and 1e23 lie on opposite sides of that limit.
    // 1.7976931348623159e308 is just too large for a double, and the exponents 2147483648 and
    // -2147483649 just miss the range of a 32-bit int.
    const char* const texts[] = {"",
                                 " ",
                                 "+",
                                 "-",
                                 ".",
                                 "-.",
                                 "+.e5",
                                 "e5",
                                 "abc",
                                 ",5",
                                 "\r5",
                                 "&H1F",
                                 " &o17",
                                 "&",
                                 "&X",
                                 "-&H10",
                                 "0",
                                 "-0",
                                 "+0",
                                 "-0.0",
                                 "-0e999",
                                 "0e-99999",
                                 ".0",
                                 "5.",
                                 "-.5",
                                 " 15",
                                 "\t\n 15",
                                 "272.66",
                                 " 272.66\r\n",
                                 "-1.5E-3",
                                 "1.5D+2",
                                 "1.5d2",
                                 "1e",
                                 "1e+",
                                 "1E-x",
                                 "1e5e",
                                 "1.2.3",
                                 "15,5",
                                 "15;",
                                 "1 2",
                                 "1\t2",
                                 "1 .5",
                                 "1. 5",
                                 "- 5",
                                 "1e 5",
                                 "1e+ 5",
                                 "1e5 6",
                                 "1e5 x",
                                 "1 x",
                                 "12 ",
                                 "0.1",
                                 "0.3",
                                 "1e22",
                                 "1e23",
                                 "1e-22",
                                 "1e-23",
                                 "9007199254740991",
                                 "9007199254740992",
                                 "9007199254740993",
                                 "90071992547409915",
                                 "9007199254740991e22",
                                 "9007199254740991e-22",
                                 "123456789012345678901234567890",
                                 "0.000000000000000000000001",
                                 "4.9406564584124654e-324",
                                 "2.2250738585072011e-308",
                                 "1.7976931348623157e308",
                                 "1.7976931348623159e308",
                                 "1e309",
                                 "-1e400",
                                 "1e-400",
                                 "1e0000000000000000000000005",
                                 "00000000000000000000000000012.5",
                                 "1.00000000000000000000000000",
                                 "0.5e1",
                                 "5e-1",
                                 "8.5E+1x",
                                 "3.14159265358979323846",
                                 "1E+2147483648",
                                 "1e-2147483649"};
    for (const char* text : texts) {
        expect_same_as_stepwise(text);
    }
}

// The common forms of a data file take the direct way; the others are left to the stepwise scan.
TEST(ScanPlainDecimal, TakesPlainDecimalsAndLeavesTheRest) {
    // An empty text and "x" count as taken too: the direct way can settle that there is no number.
    // "1e" shows that a letter without exponent digits is no reason to decline.
    for (const char* text : {" 15", "272.66", "-1.5E-3", "1.5D+2", "0", "", "x", "1e"}) {
        EXPECT_TRUE(scan_plain_decimal(text).has_value()) << '"' << text << '"';
    }
    // Declining shows as an empty optional. A blank before the number is accepted above, but a
    // blank inside it or after it is not.
    for (const char* text : {"1 2", "12 ", "- 5", "1e 5", "&H1F", "1e23", "9007199254740992",
                             "123456789012345678901", "1e12345"}) {
        EXPECT_FALSE(scan_plain_decimal(text).has_value()) << '"' << text << '"';
    }
}

// Random decimal texts: 1 to 25 digits, a point anywhere or none, leading zeros, signs,
// exponents with each letter, blanks before, inside and after, and what may follow a number.
std::string random_decimal(std::mt19937_64& random) {
    // The standard fixes the output of mt19937_64 but not that of its distributions, so taking the
    // remainder gives the same texts with each standard library. n must be above 0.
    const auto pick = [&random](int n) { return static_cast<int>(random() % n); };
    std::string text;
    for (int i = pick(3); i > 0; --i) {
        // pick(3) gives 0 to 2, so the closing null character of the literal is never drawn.
        text += " \t\n"[pick(3)];
    }
    if (pick(3) == 0) {
        text += "+-"[pick(2)];
    }
    const int digits = 1 + pick(25);
    // -1 means no point and 0 a point before the first digit. The loop places points 0 to digits -
    // 1; point == digits is handled after it, so 3 digits with point 3 end as "123.".
    const int point = pick(3) == 0 ? -1 : pick(digits + 1);
    // The run may cover all the digits, which gives zeros such as "000" or "-0.00".
    const int zeros = pick(4) == 0 ? pick(digits + 1) : 0;  // a run of leading zeros
    for (int i = 0; i < digits; ++i) {
        if (i == point)
            text += '.';
        text += i < zeros ? '0' : static_cast<char>('0' + pick(10));
        // Blanks between digits are kept rare because the direct way leaves such texts to the
        // stepwise scan.
        if (pick(200) == 0)
            text += ' ';
    }
    if (point == digits)
        text += '.';
    if (pick(2) == 0) {
        text += "EeDd"[pick(4)];
        if (pick(2) == 0)
            text += "+-"[pick(2)];
        if (pick(100) == 0)
            text += ' ';
        // One exponent in eight has no digits, as in "1E" or "1E+". The others have one or two, or
        // in one case of ten up to six, which can go far beyond the range of a double.
        const int exponent_digits = pick(8) == 0 ? 0 : 1 + pick(pick(10) == 0 ? 6 : 2);
        for (int i = 0; i < exponent_digits; ++i) {
            text += static_cast<char>('0' + pick(10));
        }
    }
    // The empty follower stands three times among twelve, so a quarter of the texts get nothing
    // added. A follower such as "5" may become part of the number; that does no harm, as the
    // expected result comes from the stepwise scan.
    static constexpr std::string_view kFollowers[] = {"",  "",  "",  " ", ",",  "\r\n",
                                                      "x", "5", ".", "e", " 7", "\t"};
    text += kFollowers[pick(std::size(kFollowers))];
    return text;
}

TEST(ScanNumber, AgreesWithTheStepwiseScanOnRandomDecimals) {
    // The fixed seed repeats the same texts in each run, so a failure can be reproduced.
    std::mt19937_64 random(20240612);
    int direct = 0;
    constexpr int kTexts = 200000;
    for (int i = 0; i < kTexts; ++i) {
        const std::string text = random_decimal(random);
        expect_same_as_stepwise(text);
        direct += scan_plain_decimal(text).has_value() ? 1 : 0;
        if (HasFailure())
            return;  // one text that differs says enough
    }
    // Both ways are compared often, not only the stepwise scan with itself.
    EXPECT_GT(direct, kTexts / 4);
    // With 200000 texts, `direct` must lie above 50000 and below 180000, so at least a tenth of
    // them are declined.
    EXPECT_LT(direct, kTexts - kTexts / 10);
}

// The field reader scans a number field in one pass; that must equal cutting the field first and
// scanning it then, field by field, line numbers included.
TEST(ScannedNumberField, AgreesWithCuttingTheFieldAndScanningIt) {
    std::mt19937_64 random(20240613);
    static constexpr std::string_view kSeparators[] = {",", "\r\n", "\n", "\r", " ", "\t", " ,"};
    int plain_fields = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (int k = 1 + static_cast<int>(random() % 4); k > 0; --k) {
            // One piece in twenty is quoted, a form that random_decimal does not produce.
            text += random() % 20 == 0 ? "\"1.5\"" : random_decimal(random);
            text += kSeparators[random() % std::size(kSeparators)];
        }
        // Each reader keeps its own position, so each turn of the loop must take the same field
        // from all three.
        FieldReader cut(text);
        FieldReader scanned(text);
        FieldReader plain(text);  // plain_number_field first, the general path when it declines
        for (;;) {
            const auto field = cut.number_field();
            const auto both = scanned.scanned_number_field();
            ASSERT_EQ(field.has_value(), both.has_value()) << '"' << text << '"';
            double plain_value = 0;
            std::string_view plain_text;
            const bool read_plain = plain.plain_number_field(plain_value, &plain_text);
            // After declining, the same reader is asked for the same field again, so
            // plain_number_field must not have moved on. The comparisons of text and line below
            // would show it.
            if (!read_plain) {
                const auto general = plain.scanned_number_field();
                ASSERT_EQ(field.has_value(), general.has_value()) << '"' << text << '"';
                if (general) {
                    plain_value = general->scan.value;
                    plain_text = general->text;
                }
            }
            if (!field)
                break;
            const NumberScan scan = scan_number(*field);
            ASSERT_EQ(*field, both->text) << '"' << text << '"';
            ASSERT_EQ(std::bit_cast<std::uint64_t>(scan.value),
                      std::bit_cast<std::uint64_t>(both->scan.value))
                << '"' << text << '"';
            ASSERT_EQ(scan.found, both->scan.found) << '"' << text << '"';
            ASSERT_EQ(scan.end, both->scan.end) << '"' << text << '"';
            // The separators hold \r\n, \n and \r, so readers that count line ends differently are
            // found here.
            ASSERT_EQ(cut.line(), scanned.line()) << '"' << text << '"';
            ASSERT_EQ(*field, plain_text) << '"' << text << '"';
            ASSERT_EQ(std::bit_cast<std::uint64_t>(scan.value),
                      std::bit_cast<std::uint64_t>(plain_value))
                << '"' << text << '"';
            ASSERT_EQ(cut.line(), plain.line()) << '"' << text << '"';
            if (read_plain) {
                // A count read this way is taken as a number from its first to last character.
                ++plain_fields;
                // plain_number_field hands back no `found` or `end`, so a true return has to imply
                // both. For a field "12x" the scan ends at 2 of 3 characters, and true would be
                // wrong.
                ASSERT_TRUE(scan.found && scan.end == field->size()) << '"' << text << '"';
            }
        }
    }
    // Both paths are taken often.
    EXPECT_GT(plain_fields, 5000);
    // Each text is built from 1 to 4 pieces, about 50000 in all, though their separators and
    // followers decide how many fields these become. The upper bound leaves the fallback its
    // share.
    EXPECT_LT(plain_fields, 40000);
}

}  // namespace
}  // namespace dalcor
