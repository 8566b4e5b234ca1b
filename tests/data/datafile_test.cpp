/*
 * Checks that a data set survives the trip into its text form and back, and that bad input is
 * refused with an exact reason. data_file_text makes the bytes and parse_data_file_text reads
 * them; read_data_file and write_data_file do the same through a path. A file holds four texts,
 * the total count, the number of groups, the group sizes, the group times and then the
 * concentrations group by group, and the line numbers in the expected reasons follow from that
 * order. The data of two_groups_of_two match a fixture file, so tests compare with whichever is
 * handier.
 */
#include "data/datafile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

#include "data/numbertext.h"
#include "data/records.h"
#include "support/filebytes.h"
#include "support/samedata.h"
#include "support/tempfolder.h"
#include "support/workedexample.h"

namespace dalcor {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// The folder comes from a macro that the build must define as a string literal. Wrapping it in
// std::string first is what lets + join the parts.
std::string fixture(const std::string& name) {
    return std::string(DALCOR_FIXTURES) + "/" + name;
}

using test::file_bytes;
using test::put_file;

// Counts CR LF pairs, not lines as such: a lone CR or LF adds nothing, nor does text after the
// last pair. The search resumes two characters on, past the pair just found.
int line_count(const std::string& text) {
    int lines = 0;
    for (std::size_t i = text.find("\r\n"); i != std::string::npos; i = text.find("\r\n", i + 2)) {
        ++lines;
    }
    return lines;
}

// The two groups of two animals from the format's description.
DataSet two_groups_of_two() {
    DataSet d;
    d.exp_no = "EXP 7";
    d.exp_date = "03-2002";
    d.species = "pig";
    d.tissue = "liver";
    d.ntot = 4;
    d.gtot = 2;
    // Groups and animals are numbered from 1, and so are the array indexes.
    d.group_size[1] = d.group_size[2] = 2;
    d.group_time[1] = 1;
    d.group_time[2] = 14;
    // The first index is the animal and the second the group, so conc[2][1] = 98 is animal 2 of
    // group 1. The file lists a whole group before the next: 120.5, 98, 8.25, 6.
    d.conc[1][1] = 120.5;
    d.conc[2][1] = 98;
    d.conc[1][2] = 8.25;
    d.conc[2][2] = 6;
    return d;
}

TEST(DataFileText, WritesTheDescribedExampleByteForByte) {
    EXPECT_EQ(data_file_text(two_groups_of_two()), file_bytes(fixture("two-groups-of-two.qv")));
}

// With three groups of two the lines are 4 texts + 2 counts + 3 sizes + 3 times + 6 concentrations
// = 18.
TEST(DataFileText, ThreeGroupsOfTwoTakeEighteenLines) {
    DataSet d = two_groups_of_two();
    d.gtot = 3;
    d.ntot = 6;
    d.group_size[3] = 2;
    EXPECT_EQ(line_count(data_file_text(d)), 18);
}

TEST(DataFileText, GeneralDataFormAddsTrailingBlanksToTimesAndConcentrations) {
    const std::string text = data_file_text(two_groups_of_two(), NumberForm::TrailingBlank);
    // The searched piece starts at the line end before 14, so it covers the last group time and
    // all four concentrations in file order, each with a blank on both sides.
    EXPECT_NE(text.find("\r\n 14 \r\n 120.5 \r\n 98 \r\n 8.25 \r\n 6 \r\n"), std::string::npos);
}

TEST(ReadDataFile, WorkedExampleFileHoldsTheSharedWorkedExample) {
    DataSet d;
    ASSERT_TRUE(read_data_file(std::string(DALCOR_EXAMPLES) + "/worked-example.qv", d));
    test::expect_same_data(d, test::worked_example_data());
}

TEST(ReadDataFile, ReadsTheDescribedExample) {
    DataSet d;
    d.path = "kept";
    const auto result = read_data_file(fixture("two-groups-of-two.qv"), d);
    ASSERT_TRUE(result) << result.error().reason;
    // The reader was given a data set with default values, so what matches here came from the
    // file.
    test::expect_same_data(d, two_groups_of_two());
    EXPECT_EQ(d.path, "kept");  // the caller decides the path
}

// Golden round trip: every file the program writes in the plain form reads and writes back
// unchanged.
TEST(ReadDataFile, GoldenFilesWriteBackUnchanged) {
    for (const std::string& path :
         {fixture("two-groups-of-two.qv"), std::string(DALCOR_EXAMPLES) + "/worked-example.qv",
          std::string(DALCOR_EXAMPLES) + "/five-groups.qv",
          std::string(DALCOR_EXAMPLES) + "/seven-groups-of-fifteen.qv"}) {
        DataSet d;
        const auto result = read_data_file(path, d);
        ASSERT_TRUE(result) << path << ": " << result.error().reason;
        // Comparing bytes rather than data also pins blanks, line ends and the spelling of
        // numbers, which a comparison of two data sets would not notice.
        EXPECT_EQ(data_file_text(d), file_bytes(path)) << path;
    }
}

TEST(ReadDataFile, GeneralDataVariantReadsAsThePlainForm) {
    // Trailing blanks on every number, LF line ends and no end on the last line.
    DataSet d;
    const auto result = read_data_file(fixture("general-data-trailing-blanks.qv"), d);
    ASSERT_TRUE(result) << result.error().reason;
    test::expect_same_data(d, two_groups_of_two());
}

TEST(ReadDataFile, CommaInPlainTissueShiftsEveryLaterItem) {
    DataSet d;
    const auto result = read_data_file(fixture("comma-in-tissue.qv"), d);
    // "left lobe" becomes the total count, which is no number: the file is refused.
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().reason,
              "line 4: the total number of animals is \"left\", which is no whole number");
    // The tissue had already been split off when the count failed, yet the caller's data set holds
    // none of it.
    EXPECT_TRUE(d.tissue.empty());
}

TEST(ParseDataFileText, FieldRules) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string species;
        double first_conc;
    };
    // One animal in one group, measured at time 5. Each case puts four texts before it and one
    // concentration after it, so the smallest complete file is tested.
    const std::string tail = " 1 \r\n 1 \r\n 1 \r\n 5\r\n";
    // The rules differ between texts and numbers. A text ends at a comma unless quoted, and a
    // quote that is not its first visible character is plain text. Numbers end at a comma or a
    // blank, whatever the line: " 1 1 1 5 8" gives total 1, one group, size 1, time 5 and
    // concentration 8. A D works as an exponent letter, so 1.5D-3 is 0.0015, and &H10 is 16.
    const Case cases[] = {
        {"EmptyLineIsEmptyText", "E\r\nD\r\n\r\nT\r\n" + tail + " 2.5\r\n", "", 2.5},
        {"QuotesDropped", "E\r\nD\r\n  \"pig\"\r\nT\r\n" + tail + " 2.5\r\n", "pig", 2.5},
        {"DoubledQuoteInsideQuotes", "E\r\nD\r\n\"a \"\"b\"\"\"\r\nT\r\n" + tail + " 1\r\n",
         "a \"b\"", 1},
        {"QuotedTextKeepsComma", "E\r\nD\r\n\"pig, sow\"\r\nT\r\n" + tail + " 1\r\n", "pig, sow",
         1},
        {"TrailingBlanksOfTextKept", "E\r\nD\r\npig  \r\nT\r\n" + tail + " 1\r\n", "pig  ", 1},
        {"QuoteInsideTextKept", "E\r\nD\r\n5\" pig\r\nT\r\n" + tail + " 1\r\n", "5\" pig", 1},
        {"HexadecimalIsANumber", "E\r\nD\r\nS\r\nT\r\n" + tail + "&H10\r\n", "S", 16},
        {"ExponentAndD", "E\r\nD\r\nS\r\nT\r\n" + tail + " 1.5D-3\r\n", "S", 0.0015},
        {"CommaSplitsNumbers", "E\r\nD\r\nS\r\nT\r\n 1 , 1 \r\n 1 \r\n 5 , 7\r\n", "S", 7},
        {"BlankSplitsNumbers", "E\r\nD\r\nS\r\nT\r\n 1 1 1 5 8\r\n", "S", 8},
        {"LoneCarriageReturns", "E\rD\rS\rT\r 1 \r 1 \r 1 \r 5\r 3", "S", 3},
        {"BomDropped",
         "\xEF\xBB\xBF"
         "E\r\nD\r\nS\r\nT\r\n" +
             tail + " 1\r\n",
         "S", 1},
    };
    for (const Case& c : cases) {
        DataSet d;
        const auto result = parse_data_file_text(c.bytes, d);
        ASSERT_TRUE(result) << c.name << ": " << result.error();
        EXPECT_EQ(d.species, c.species) << c.name;
        EXPECT_EQ(d.conc[1][1], c.first_conc) << c.name;
    }
    // The table compares only the species and one concentration, which would match even if the
    // mark stayed in front of the first text. The experiment number is where a leftover mark would
    // show.
    DataSet d;
    ASSERT_TRUE(
        parse_data_file_text("\xEF\xBB\xBF"
                             "E\r\nD\r\nS\r\nT\r\n" +
                                 tail + " 1\r\n",
                             d));
    EXPECT_EQ(d.exp_no, "E");
}

// What the CSV import and the raw data grid refuse, the ".qv" reader refuses too, with the line:
// numbers beyond a double's range (which would stand as the largest double or as 0), times
// below 0 and two groups at one time. Files in a wide encoding are named as such.
TEST(ParseDataFileText, RefusesWhatTheOtherReadersRefuse) {
    const auto file = [](const std::string& times, const std::string& first_conc) {
        return "E\r\nD\r\nS\r\nT\r\n 6 \r\n 3 \r\n 2 \r\n 2 \r\n 2 \r\n" + times + first_conc +
               "\r\n 8\r\n 5\r\n 4\r\n 2\r\n 1\r\n";
    };
    const std::string times = " 1\r\n 2\r\n 3\r\n";
    // Widens ASCII text by pairing each character with a zero byte, which comes first in
    // big-endian order. This is right only for characters whose high byte is zero. The braces
    // build the string from a list of characters, so the zero byte is kept.
    const auto utf16 = [](const std::string& text, bool big_endian) {
        std::string wide;
        for (char c : text) {
            wide += big_endian ? std::string{'\0', c} : std::string{c, '\0'};
        }
        return wide;
    };
    const std::string ascii = file(times, " 9");
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Equal times are found by value, not by spelling: 1 and 1.0 clash. In the case with 24-digit
    // times both values share their first 15 digits, so both would be written as
    // 1.22222222222222E+23.
    const Case cases[] = {
        {"HugeConcentration", file(times, "1e999"),
         "line 13: the concentration of animal 1 in group 1 is \"1e999\", which lies beyond the "
         "range of the computer's numbers"},
        {"NegativeHugeConcentration", file(times, "-1E999"),
         "line 13: the concentration of animal 1 in group 1 is \"-1E999\", which lies beyond"},
        {"TinyConcentration", file(times, "1e-400"),
         "line 13: the concentration of animal 1 in group 1 is \"1e-400\", which lies beyond"},
        {"HugeTime", file(" 1\r\n 1D400\r\n 3\r\n", " 9"),
         "line 11: the time of group 2 is \"1D400\", which lies beyond"},
        {"NegativeTime", file(" 1\r\n-2\r\n 3\r\n", " 9"),
         "line 11: the time of group 2 is -2; a time cannot be negative"},
        {"TwoGroupsAtOneTime", file(" 1\r\n 2\r\n 1.0\r\n", " 9"),
         "line 12: the time of group 3 is 1, as is the time of group 1; each group needs its own "
         "time"},
        // Two times that differ only beyond the 15 digits the program writes would be one time
        // in the file it saves, which it could not read back (a fuzz finding).
        {"TwoGroupsAtOneWrittenTime",
         file(" 122222222222222444444444\r\n 2\r\n 122222222222222222222221\r\n", " 9"),
         "line 12: the time of group 3 is 1.22222222222222E+23, as is the time of group 1; each "
         "group needs its own time"},
        {"Utf16LittleEndianWithoutMark", utf16(ascii, false),
         "the file is written in UTF-16 without a byte-order mark; a data file is text in UTF-8 "
         "or Windows-1252"},
        {"Utf16BigEndianWithoutMark", utf16(ascii, true),
         "the file is written in UTF-16 without a byte-order mark"},
        {"Utf16WithMark", "\xFF\xFE" + utf16(ascii, false), "the file is written in UTF-16;"},
    };
    for (const Case& c : cases) {
        DataSet d;
        const auto result = parse_data_file_text(c.bytes, d);
        ASSERT_FALSE(result) << c.name;
        // Compares only the start, so a case may give a reason cut short where another case
        // already holds the full wording.
        EXPECT_TRUE(result.error().starts_with(c.reason)) << c.name << ": " << result.error();
    }
    // Zero is no negative time, and the smallest and largest doubles are numbers.
    DataSet d;
    // The three times are distinct and not negative, so the file passes those rules, and the
    // extreme values are the only thing under test.
    ASSERT_TRUE(
        parse_data_file_text(file("-0\r\n 2\r\n 1.7976931348623157e308\r\n", "4.9e-324"), d));
    EXPECT_EQ(d.group_time[1], 0);
    // -0.0 == 0 is true in floating point, so the comparison above cannot tell the two apart. The
    // sign bit shows that "-0" is stored as plain zero.
    EXPECT_FALSE(std::signbit(d.group_time[1]));
    EXPECT_EQ(d.group_time[3], std::numeric_limits<double>::max());
    EXPECT_EQ(d.conc[1][1], std::numeric_limits<double>::denorm_min());
}

// The parser writes only the cells that the counts of the file cover. Animal 3 of group 1 and the
// time of group 3 lie outside two groups of two, so a caller that reuses a data set still finds
// its earlier values there.
TEST(ParseDataFileText, CellsBeyondTheCountsKeepTheirValues) {
    DataSet d;
    d.conc[3][1] = 42;
    d.group_time[3] = 9;
    ASSERT_TRUE(parse_data_file_text(data_file_text(two_groups_of_two()), d));
    EXPECT_EQ(d.conc[3][1], 42);
    EXPECT_EQ(d.group_time[3], 9);
}

TEST(ParseDataFileText, FailureLeavesTheDataSetUnchanged) {
    DataSet d = two_groups_of_two();
    const auto result = read_data_file(fixture("hostile/truncated.qv"), d);
    ASSERT_FALSE(result);
    // The missing flag is kept for paths without a file to open; a file that exists but is cut
    // short is reported through the reason alone.
    EXPECT_FALSE(result.error().missing);
    EXPECT_EQ(result.error().reason,
              "the file ends at line 13 before the concentration of animal 1 in group 2");
    test::expect_same_data(d, two_groups_of_two());
}

TEST(ReadDataFile, MissingFileIsReportedAsMissing) {
    DataSet d;
    const auto result = read_data_file(fixture("no-such-file.qv"), d);
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.error().missing);
    EXPECT_EQ(result.error().reason, "the file does not exist");
    // A path that exists but names a folder counts as missing as well, and so does an empty path.
    EXPECT_TRUE(read_data_file(DALCOR_FIXTURES, d).error().missing);  // a folder
    EXPECT_TRUE(read_data_file("", d).error().missing);
}

// One refused file of the hostile fixtures and the whole reason expected for it, compared for
// equality.
struct HostileCase {
    const char* file;
    const char* reason;
};

class HostileFileTest : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileFileTest, IsRefusedWithAReason) {
    // Starts from filled data, so the last check can show that a refusal leaves the caller's data
    // set as it was.
    DataSet d = two_groups_of_two();
    const auto result = read_data_file(fixture(std::string("hostile/") + GetParam().file), d);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().reason, GetParam().reason);
    test::expect_same_data(d, two_groups_of_two());
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, HostileFileTest,
    testing::Values(
        HostileCase{"empty.qv", "the file is empty"},
        HostileCase{"binary.qv", "line 2 holds a zero byte: this is no text file but binary data"},
        HostileCase{"truncated.qv",
                    "the file ends at line 13 before the concentration of animal 1 in group 2"},
        HostileCase{"eight-groups.qv",
                    "line 6: the number of groups is 8; a data set holds at most 7 groups"},
        HostileCase{"sixteen-animals.qv",
                    "line 7: the number of animals in group 1 is 16; a "
                    "group holds at most 15 animals"},
        HostileCase{"negative-count.qv",
                    "line 7: the number of animals in group 1 is -1; a count cannot be negative"},
        HostileCase{"fractional-count.qv",
                    "line 6: the number of groups is \"2.5\", which is no whole number"},
        HostileCase{"huge-count.qv",
                    "line 7: the number of animals in group 1 is 1000000000; a group "
                    "holds at most 15 animals"},
        HostileCase{"count-no-number.qv",
                    "line 5: the total number of animals is \"four\", which is no whole number"},
        HostileCase{"unclosed-quote.qv",
                    "line 3: the double quote that opens the species is never closed"},
        HostileCase{"time-no-number.qv",
                    "line 9: the time of group 1 is \"abc\", which is no number"},
        HostileCase{"concentration-no-number.qv",
                    "line 11: the concentration of animal 1 in group 1 is \"1x\", which is no "
                    "number"},
        HostileCase{"decimal-comma.qv",
                    "line 11: the concentration of animal 1 in group 1 is \"9,5\", which is no "
                    "number"},
        HostileCase{"left-over-value.qv",
                    "line 15: \"7\" follows the last concentration; the counts of the file "
                    "announce no more values"},
        HostileCase{"blank-last-field.qv",
                    "line 14: the concentration of animal 2 in group 2 is \"\", which is no "
                    "number"}),
    [](const auto& info) {
        // GoogleTest takes no hyphens or dots in the name of a parameterized test, so
        // "eight-groups.qv" becomes "eightgroups". The loop stops only at a dot: every file name
        // must have one, and the shortened names must stay distinct.
        std::string name;
        for (const char* c = info.param.file; *c != '.'; ++c) {
            if (*c != '-')
                name += *c;
        }
        return name;
    });

TEST(HostileFile, BinaryWithoutZeroBytesIsRefused) {
    DataSet d;
    EXPECT_FALSE(read_data_file(fixture("hostile/binary-no-zero-byte.qv"), d));
}

TEST(HostileFile, LongLinesAndHugeFilesAreRefusedQuickly) {
    TempFolder dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = dir.path();
    // Apart from its first line this is a complete file with no animals and no groups, so the
    // length of that line is the only reason to refuse it.
    put_file(folder / "long.qv", std::string(100000, 'x') + "\r\nD\r\nS\r\nT\r\n 0 \r\n 0 \r\n");
    DataSet d;
    auto result = read_data_file(folder / "long.qv", d);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().reason,
              "line 1 is 100000 characters long; lines of a data file hold at most 65536");

    // 2 << 20 is 2097152, the size named in the reason below.
    put_file(folder / "huge.qv", std::string(2 << 20, '\n'));
    result = read_data_file(folder / "huge.qv", d);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().reason, "the file is 2097152 bytes long, too long for a data file");
}

TEST(HostileFile, GarbageNeverCrashes) {
    // The fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // Characters that mean something to the parser: digits, separators, signs, exponent letters,
    // the hexadecimal prefix, quotes and line ends. Damage made of these reaches deeper than
    // random bytes would.
    const std::string alphabet = "0123456789 .,-+eEdD&HO\"\r\nx\t";
    for (int i = 0; i < 3000; ++i) {
        std::string bytes = data_file_text(two_groups_of_two());
        // One to six characters are overwritten in place, so the length stays the same. Two edits
        // may hit the same spot.
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int k = 0; k < edits; ++k) {
            bytes[random() % bytes.size()] = alphabet[random() % alphabet.size()];
        }
        DataSet d;
        const auto result = parse_data_file_text(bytes, d);
        // Either outcome is fine, as some edits leave a valid file. Accepted counts must stay
        // within the limits because loops use them to index the arrays; a refusal must carry a
        // reason.
        if (result) {
            ASSERT_TRUE(d.gtot >= 0 && d.gtot <= kMaxGroups);
            for (int g = 1; g <= d.gtot; ++g) {
                ASSERT_TRUE(d.group_size[g] >= 0 && d.group_size[g] <= kMaxAnimals);
            }
        } else {
            ASSERT_FALSE(result.error().empty());
        }
    }
}

TEST(Encoding, ReadsWindows1252) {
    DataSet d;
    ASSERT_TRUE(read_data_file(fixture("windows-1252.qv"), d));
    // Texts are held in memory as UTF-8 whatever the encoding of the file. In Windows-1252 the two
    // special characters are the single bytes E9 and 80.
    EXPECT_EQ(d.exp_no, "R\u00e9f 12");
    EXPECT_EQ(d.species, "porc \u20ac");
}

TEST(Encoding, WritesWindows1252WhenEveryCharacterFitsOtherwiseUtf8) {
    DataSet d = two_groups_of_two();
    d.exp_no = "R\u00e9f 12";
    d.species = "porc \u20ac";
    std::string text = data_file_text(d);
    // The literal is split because a hexadecimal escape takes every hexadecimal digit after it: in
    // "\xe9f" the f would become part of the escape.
    EXPECT_TRUE(
        text.starts_with("R\xe9"
                         "f 12\r\n"));
    EXPECT_NE(text.find("porc \x80\r\n"), std::string::npos);

    // One such character in any text moves the whole file to UTF-8. The experiment number,
    // unchanged since the first half, now has C3 A9 in place of E9, and no byte-order mark
    // precedes it.
    d.tissue = "\u809d";  // liver, in a script the code page lacks
    text = data_file_text(d);
    EXPECT_TRUE(
        text.starts_with("R\xc3\xa9"
                         "f 12\r\n"));
    DataSet back;
    ASSERT_TRUE(parse_data_file_text(text, back));
    test::expect_same_data(back, d);
}

TEST(Encoding, TextThatLooksLikeUtf8InTheCodePageIsWrittenAsUtf8) {
    DataSet d = two_groups_of_two();
    // Both characters fit the code page, so fitting alone cannot decide the encoding. In UTF-8
    // they become C3 83 C2 A9, which reads back as the same two letters.
    d.species = "\u00c3\u00a9";  // its code-page bytes C3 A9 would read back as one letter
    DataSet back;
    ASSERT_TRUE(parse_data_file_text(data_file_text(d), back));
    EXPECT_EQ(back.species, d.species);
}

TEST(DataFileText, AwkwardTextsAreQuotedAndReadBackIntact) {
    DataSet d = two_groups_of_two();
    d.exp_no = " leading blank";
    d.exp_date = "\"quoted\" date";
    d.species = "pig, sow";
    d.tissue = "liver";
    const std::string text = data_file_text(d);
    // The text is cut at the first "liver", which is the tissue. A quote in front of it would show
    // up at the end of the piece, so this also proves that a plain text stays unquoted.
    EXPECT_EQ(text.substr(0, text.find("liver")),
              "\" leading blank\"\r\n\"\"\"quoted\"\" date\"\r\n\"pig, sow\"\r\n");
    DataSet back;
    ASSERT_TRUE(parse_data_file_text(text, back));
    test::expect_same_data(back, d);
}

// Random data sets of every shape, with awkward texts, survive a write and a read.
TEST(DataFileText, RandomDataSetsRoundTrip) {
    std::mt19937_64 random(1234);
    // Blanks, commas, quotes and tabs test the quoting. The accented letter and the euro sign fit
    // Windows-1252 while the last of the three special characters does not, so both encodings
    // occur. The 12 used below must match the number of pieces.
    const std::string pieces[] = {"",       " ",      ",",      "\"",  "pig", "liver",
                                  "\u00e9", "\u20ac", "\u809d", "a b", "\t",  "x\"y"};
    std::uniform_real_distribution<double> mantissa(-1, 1);
    const auto text = [&] {
        std::string t;
        // Joins zero to four pieces; zero gives an empty text, which must survive as an empty
        // line.
        for (int n = static_cast<int>(random() % 5); n > 0; --n)
            t += pieces[random() % 12];
        return t;
    };
    for (int i = 0; i < 500; ++i) {
        DataSet d;
        d.exp_no = text();
        d.exp_date = text();
        d.species = text();
        d.tissue = text();
        d.gtot = static_cast<int>(random() % (kMaxGroups + 1));
        // Drawn without regard to the group sizes: the reader does not require the total to equal
        // their sum.
        d.ntot = static_cast<int>(random() % (kMaxObservations + 1));
        for (int g = 1; g <= d.gtot; ++g) {
            d.group_size[g] = static_cast<int>(random() % (kMaxAnimals + 1));
            // Times as the readers take them: none below 0 (distinct by chance).
            d.group_time[g] =
                std::ldexp(std::fabs(mantissa(random)), static_cast<int>(random() % 80) - 40);
            for (int a = 1; a <= d.group_size[g]; ++a) {
                // Scales by a power of two from -40 to 39, so very small and very large values
                // both occur. Unlike times, concentrations may be negative.
                d.conc[a][g] = std::ldexp(mantissa(random), static_cast<int>(random() % 80) - 40);
            }
        }
        for (const NumberForm form : {NumberForm::Plain, NumberForm::TrailingBlank}) {
            DataSet back;
            const auto result = parse_data_file_text(data_file_text(d, form), back);
            ASSERT_TRUE(result) << result.error();
            // Numbers come back as the value of their written 15-digit text.
            DataSet expected = d;
            for (int g = 1; g <= d.gtot; ++g) {
                // A double can need 17 digits but the file keeps 15, so comparing with the
                // original value would fail. Passing it through the same text conversion gives the
                // value the reader has to find.
                expected.group_time[g] = leading_number(number_text(d.group_time[g]));
                for (int a = 1; a <= d.group_size[g]; ++a) {
                    expected.conc[a][g] = leading_number(number_text(d.conc[a][g]));
                }
            }
            test::expect_same_data(back, expected);
            // Stops at the first data set that differs, so that one fault is not reported hundreds
            // of times.
            if (testing::Test::HasFailure())
                return;
        }
    }
}

// Gives each test its own temporary folder. The tests count the entries in it to prove that a save
// leaves no extra file behind.
class WriteDataFileTest : public testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test works
        // with an unusable path.
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path();
    }
    TempFolder dir_;
    fs::path folder_;
};

TEST_F(WriteDataFileTest, WritesAndReplaces) {
    const fs::path path = folder_ / "study.qv";
    put_file(path, "old");
    ASSERT_TRUE(write_data_file(path, two_groups_of_two()));
    EXPECT_EQ(file_bytes(path), file_bytes(fixture("two-groups-of-two.qv")));
    // Only the file itself is left: the temporary file was renamed over it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(WriteDataFileTest, FailedSaveLeavesThePreviousFileIntact) {
    const fs::path path = folder_ / "study.qv";
    put_file(path, "previous contents");
    fs::create_directory(folder_ / "folder.qv");

    struct Case {
        const char* name;
        fs::path path;
        DataSet data;
        std::string reason;
    };
    DataSet too_many_groups = two_groups_of_two();
    too_many_groups.gtot = 8;
    DataSet not_finite = two_groups_of_two();
    not_finite.conc[2][1] = std::nan("");
    // The first three cases fail because of the path, the last two because of the data while the
    // path is good. Only the latter aim at the existing file and could damage it.
    const Case cases[] = {
        {"EmptyPath", "", two_groups_of_two(), "no file name was given"},
        {"FolderInTheWay", folder_ / "folder.qv", two_groups_of_two(),
         "\"" + (folder_ / "folder.qv").string() + "\" is a folder, not a file"},
        {"NoSuchFolder", folder_ / "missing" / "study.qv", two_groups_of_two(),
         "the folder \"" + (folder_ / "missing").string() + "\" does not exist"},
        {"TooManyGroups", path, too_many_groups,
         "the data set cannot be saved: the number of groups is 8; it must lie in 0..7"},
        {"NotFinite", path, not_finite,
         "the data set cannot be saved: the concentration of animal 2 in group 1 is no finite "
         "number"},
    };
    for (const Case& c : cases) {
        const dalcor::Expected<void> result = write_data_file(c.path, c.data);
        EXPECT_FALSE(result) << c.name;
        EXPECT_EQ(result.error(), c.reason) << c.name;
    }

    fs::permissions(path, fs::perms::owner_read);
    const dalcor::Expected<void> protected_file = write_data_file(path, two_groups_of_two());
    EXPECT_FALSE(protected_file);
    EXPECT_EQ(protected_file.error(), "the file \"" + path.string() + "\" is write-protected");
    // Gives the write permission back once the protected case is done.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_EQ(file_bytes(path), "previous contents");
    // The two entries are the study file and the folder made above. No temporary file remains from
    // any failed save, and the missing folder was not created.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

// What the reader refuses is never written: the previous file stays.
TEST_F(WriteDataFileTest, TimesTheReaderRefusesAreNotSaved) {
    const fs::path path = folder_ / "study.qv";
    put_file(path, "old");
    // Both pairs must have the same type for the braced list to work, hence three doubles in each
    // array. The reasons match those of the reader without its line number, and -.5 shows that
    // numbers are written without a zero before the point.
    for (const auto& [times, reason] :
         {std::pair{std::array{1.0, 2.0, 1.0},
                    "the time of group 3 is 1, as is the time of group 1; each group needs its "
                    "own time"},
          std::pair{std::array{1.0, -0.5, 3.0},
                    "the time of group 2 is -.5; a time cannot be negative"}}) {
        DataSet d = test::worked_example_data();
        for (int g = 1; g <= 3; ++g) {
            // The array counts from 0 and the groups from 1.
            d.group_time[g] = times[g - 1];
        }
        const auto written = write_data_file(path, d);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error(), std::string("the data set cannot be saved: ") + reason);
        EXPECT_EQ(file_bytes(path), "old");
    }
}

TEST_F(WriteDataFileTest, ReplacedFileKeepsItsPermissions) {
    const fs::path path = folder_ / "study.qv";
    put_file(path, "old");
    // Group and others may write but not read: no umask gives a new file these bits.
    const fs::perms kept = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write |
                           fs::perms::others_write;
    fs::permissions(path, kept);
    ASSERT_TRUE(write_data_file(path, two_groups_of_two()));
    // Saving renames a new file over the old one, and a new file would bring its own permissions.
    // They have to be carried over from the file being replaced.
    EXPECT_EQ(fs::status(path).permissions(), kept);
    EXPECT_EQ(file_bytes(path), file_bytes(fixture("two-groups-of-two.qv")));
}

TEST_F(WriteDataFileTest, SaveThroughALinkReplacesItsTargetAndKeepsTheLink) {
    // The link names its target relative to its own folder, as links made by hand often do.
    fs::create_directory(folder_ / "studies");
    fs::create_directory(folder_ / "shortcuts");
    const fs::path target = folder_ / "studies" / "study.qv";
    const fs::path link = folder_ / "shortcuts" / "current.qv";
    put_file(target, "old");
    // Seen from the shortcuts folder this leads to the study. Resolved against the working folder
    // of the process it would lead elsewhere, so the writer has to resolve it from the folder of
    // the link.
    fs::create_symlink(fs::path("..") / "studies" / "study.qv", link);

    ASSERT_TRUE(write_data_file(link, two_groups_of_two()));
    // symlink_status looks at the link itself, where status would follow it. Renaming a new file
    // onto the link's own path would have turned it into a regular file.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(fs::read_symlink(link), fs::path("..") / "studies" / "study.qv");
    EXPECT_EQ(file_bytes(target), file_bytes(fixture("two-groups-of-two.qv")));
    // No file was left beside the link or the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "shortcuts"), {}), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "studies"), {}), 1);
}

TEST_F(WriteDataFileTest, UnwritableFolderFailsCleanly) {
    const fs::path sub = folder_ / "locked";
    fs::create_directory(sub);
    put_file(sub / "study.qv", "previous contents");
    // The folder can still be listed and entered, but nothing can be created in it, so the save
    // fails before it can touch the study file.
    fs::permissions(sub, fs::perms::owner_read | fs::perms::owner_exec);
    const dalcor::Expected<void> result = write_data_file(sub / "study.qv", two_groups_of_two());
    // Restored before any check can end the test, because entries of a folder without write
    // permission cannot be removed.
    fs::permissions(sub, fs::perms::owner_all);
    // An administrator account can create files regardless of these permissions, so a successful
    // save says nothing here.
    if (result) {
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    // rfind with position 0 can match only at the start, so 0 means that the reason begins with
    // these words. What follows them is left open.
    EXPECT_EQ(result.error().rfind("cannot create a file in the folder", 0), 0u) << result.error();
    EXPECT_EQ(file_bytes(sub / "study.qv"), "previous contents");
}

}  // namespace
}  // namespace dalcor
