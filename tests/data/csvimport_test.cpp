/*
 * Checks how CSV bytes become a study and which bytes are refused. Fixture files and literal texts
 * go through read_csv, and the last test goes through read_csv_file for what only a path can get
 * wrong. A result has two levels: it is either a refusal with a message, or a value whose outcome
 * says whether the data were imported or a limit of quantification is still needed. Two
 * parameterized suites carry most cases, one comparing the detected format, texts, groups and
 * summary, the other comparing the whole refusal message. expect_groups is the shared check of the
 * imported numbers, and kThreeGroups is the valid table that many refusal cases spoil with one
 * more row.
 */
#include "data/csv/csvimport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/tempfolder.h"

namespace dalcor {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Opens in binary mode so that line ends, byte-order marks and Windows-1252 bytes reach the reader
// unchanged. The function returns a value, so it cannot use ASSERT_TRUE; a fixture that does not
// open records a failure and yields an empty text.
std::string fixture_bytes(const std::string& name) {
    std::ifstream in(std::string(DALCOR_FIXTURES) + "/csv/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A study as the cases describe it: the time and concentrations of each group, in order.
struct GroupCase {
    // Compared with exact equality, so a case writes the number exactly as it should be read.
    double time;
    // In the order of the animals, with values below the limit already replaced or left out. Its
    // length is also the expected group size.
    std::vector<double> conc;
};

// Compares a data set with the expected groups. The arrays of DataSet are read from index 1 and
// conc is indexed by animal first, then group, while the vectors start at 0; hence the "- 1" on
// the expected side. It returns void because the ASSERT macros need that, and a failed one leaves
// only this function: the calling test goes on.
void expect_groups(const DataSet& d, const std::vector<GroupCase>& groups) {
    // Must stop here on a mismatch, since the loop below runs to d.gtot and would index past the
    // end of groups if the data set held more.
    ASSERT_EQ(d.gtot, static_cast<int>(groups.size()));
    int ntot = 0;
    for (int g = 1; g <= d.gtot; ++g) {
        const GroupCase& expected = groups[g - 1];
        EXPECT_EQ(d.group_time[g], expected.time) << "group " << g;
        // Fatal for the same reason as the group count: the inner loop runs to the size in the
        // data set and indexes the expected concentrations with it.
        ASSERT_EQ(d.group_size[g], static_cast<int>(expected.conc.size())) << "group " << g;
        for (int a = 1; a <= d.group_size[g]; ++a) {
            EXPECT_EQ(d.conc[a][g], expected.conc[a - 1]) << "animal " << a << " group " << g;
        }
        // Summed from the sizes just checked, so the stored total must agree with the groups. For
        // sizes 3, 2, 4 and 2 it has to be 11.
        ntot += d.group_size[g];
    }
    EXPECT_EQ(d.ntot, ntot);
    // Data read from CSV carry no path, even when they come from a file on disk through
    // read_csv_file.
    EXPECT_TRUE(d.path.empty());
}

// ---- files as spreadsheets and laboratory systems write them --------------------------------

struct FileCase {
    // Becomes part of the test name through the lambda at the end of the suite, so it must be
    // unique there and made of letters and digits only, as googletest demands.
    const char* name;
    // Relative to the csv folder of the fixtures. Several cases may share one file and differ in
    // their options.
    const char* file;
    // The limit of quantification to use for cells that state none, and the rule for values below
    // a limit. Left as {}, no limit is given.
    CsvImportOptions options;
    // What the reader has to find out by itself from the bytes; the options of these cases name
    // neither separator nor encoding.
    CsvFormat format;
    // Must hold four entries, as the test indexes 0 to 3 without checking the size.
    std::vector<std::string> texts;  // experiment, date, species, tissue ("" = not in the file)
    std::vector<GroupCase> groups;
    // The report of replaced or left-out values, with one line per limit and an empty text when
    // nothing was changed.
    const char* summary;
};

class CsvFiles : public testing::TestWithParam<FileCase> {};

// Runs one fixture through the reader and compares everything it reports. The expected texts are
// UTF-8 whatever the encoding of the file, so the Windows-1252 case also shows that the bytes were
// converted.
TEST_P(CsvFiles, ReadAsTheSpreadsheetMeantThem) {
    const FileCase& c = GetParam();
    const auto r = read_csv(fixture_bytes(c.file), c.options);
    ASSERT_TRUE(r) << r.error();
    // A result without an error is not yet an import: the outcome can also be NeedsLimit, in which
    // case the groups below would be empty.
    ASSERT_EQ(r->outcome, CsvOutcome::Imported);
    EXPECT_EQ(r->format.separator, c.format.separator);
    EXPECT_EQ(r->format.decimal_comma, c.format.decimal_comma);
    EXPECT_EQ(r->format.encoding, c.format.encoding);
    EXPECT_EQ(r->format.layout, c.format.layout);
    EXPECT_EQ(r->data.exp_no, c.texts[0]);
    EXPECT_EQ(r->data.exp_date, c.texts[1]);
    EXPECT_EQ(r->data.species, c.texts[2]);
    EXPECT_EQ(r->data.tissue, c.texts[3]);
    // The found flags are derived from the expected texts, so a case cannot describe a study row
    // that is present but empty: an empty expected text demands that the flag is false.
    EXPECT_EQ(r->found.exp_no, !c.texts[0].empty());
    EXPECT_EQ(r->found.exp_date, !c.texts[1].empty());
    EXPECT_EQ(r->found.species, !c.texts[2].empty());
    EXPECT_EQ(r->found.tissue, !c.texts[3].empty());
    expect_groups(r->data, c.groups);
    EXPECT_EQ(r->summary, c.summary);
}

// Half stores a value below the limit as half of that limit, here 0.05 / 2 = 0.025.
const CsvImportOptions kHalfOf005{0.05, BelowLimitRule::Half};
// Differs on purpose from the 0.05 that one cell of long-censored.csv states itself. That cell
// becomes 0.025 by its own limit, and the two cells without one become 0.04 / 2 = 0.02.
const CsvImportOptions kHalfOf004{0.04, BelowLimitRule::Half};

// The three cases on long-censored.csv belong together: same bytes, three treatments. The group at
// time 1 reads 0.8, 0.025, 0.7 with Half, 0.8, 0.05, 0.7 with Limit and 0.8, 0.7 with Drop. Drop
// needs no given limit because no number has to be put in place of the value.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, CsvFiles,
    testing::Values(
        FileCase{"GermanSemicolonsDecimalCommasAndLoq",
                 "semicolon-decimal-comma-bom.csv",
                 kHalfOf005,
                 {';', true, CsvEncoding::Utf8WithByteOrderMark, CsvLayout::Long},
                 {"EX 12", "01.03.2024", "Schwein", "Leber"},
                 {{1, {1.25, 0.98, 1.4}}, {3, {0.41, 0.37, 0.025}}, {7, {0.025, 0.061, 0.025}}},
                 "3 values below the limit of quantification 0.05 were set to 0.025"},
        FileCase{"TabsWithGroupLabels",
                 "tab-separated.txt",
                 {},
                 {'\t', false, CsvEncoding::Utf8, CsvLayout::Long},
                 {"", "", "", ""},
                 {{12, {12.1, 10.7}}, {48, {5.02, 4.88, 5.4}}, {96, {0.95, 1.1}}},
                 ""},
        FileCase{"QuotedTextsInWindows1252WithCrLineEnds",
                 "quoted-texts-windows-1252.csv",
                 {},
                 {',', false, CsvEncoding::Windows1252, CsvLayout::Long},
                 {"EX \"12\", batch 3", "2024-03-01", "pig, fattening",
                  "muscle, R\xC3\xBC"
                  "cken"},
                 {{1, {120.5, 98}}, {3, {40.2, 35.5, 38}}, {7, {8.25, 6}}},
                 ""},
        FileCase{"WideSheetWithRaggedGroups",
                 "wide-ragged.csv",
                 {},
                 {';', true, CsvEncoding::Utf8, CsvLayout::Wide},
                 {"", "", "", ""},
                 {{1, {5.1, 4.8, 5.5}},
                  {2, {3.2, 2.9}},
                  {4, {1.05, 0.99, 1.2, 0.87}},
                  {8, {0.31, 0.28}}},
                 ""},
        FileCase{"CellLimitsWinOverTheGivenLimit",
                 "long-censored.csv",
                 kHalfOf004,
                 {',', false, CsvEncoding::Utf8, CsvLayout::Long},
                 {"", "", "", ""},
                 {{0.5, {2.1, 1.9}},
                  {1, {0.8, 0.025, 0.7}},
                  {2, {0.02, 0.12, 0.09}},
                  {4, {0.02, 0.06, 0.055}}},
                 "1 value below the limit of quantification 0.05 was set to 0.025\n"
                 "2 values below the limit of quantification 0.04 were set to 0.02"},
        FileCase{"TheLimitItself",
                 "long-censored.csv",
                 {0.04, BelowLimitRule::Limit},
                 {',', false, CsvEncoding::Utf8, CsvLayout::Long},
                 {"", "", "", ""},
                 {{0.5, {2.1, 1.9}},
                  {1, {0.8, 0.05, 0.7}},
                  {2, {0.04, 0.12, 0.09}},
                  {4, {0.04, 0.06, 0.055}}},
                 "1 value below the limit of quantification 0.05 was set to 0.05\n"
                 "2 values below the limit of quantification 0.04 were set to 0.04"},
        FileCase{"AnimalsLeftOutNeedNoLimit",
                 "long-censored.csv",
                 {std::nullopt, BelowLimitRule::Drop},
                 {',', false, CsvEncoding::Utf8, CsvLayout::Long},
                 {"", "", "", ""},
                 {{0.5, {2.1, 1.9}}, {1, {0.8, 0.7}}, {2, {0.12, 0.09}}, {4, {0.06, 0.055}}},
                 "1 animal with a value below the limit of quantification 0.05 was left out\n"
                 "2 animals with values below the limit of quantification were left out"}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads the same fixture as the first case above, this time without a limit, so the three cells
// that were set to 0.025 there are now counted as open.
TEST(CsvImport, AsksForTheLimitWhenCellsDoNotGiveIt) {
    const auto r = read_csv(fixture_bytes("semicolon-decimal-comma-bom.csv"));
    ASSERT_TRUE(r) << r.error();
    // The question is an outcome and not an error, so a caller has to look at the outcome before
    // using the data.
    EXPECT_EQ(r->outcome, CsvOutcome::NeedsLimit);
    EXPECT_EQ(r->cells_without_limit, 3);
    // No group is handed over while the limit is missing, so a half-read study cannot be taken for
    // a complete one.
    EXPECT_EQ(r->data.gtot, 0);
    // A refusal outranks the question: the user is not asked for a limit of a file that fails.
    EXPECT_FALSE(read_csv("time,conc\n1,<LOQ\n1,2\n2,1\n2,1\n3,x\n"));
}

// The rows of a group need not stand together. Times appear as 24, 6, 48 and come out as 6, 24,
// 48, while the animals within a group keep the order of their rows: time 24 has 1 from the first
// row and 1.5 from the third.
TEST(CsvImport, GroupsByTimeInOrderOfTimeWithoutAGroupColumn) {
    const auto r = read_csv("Time (h);Conc\n24;1\n6;8\n24;1,5\n48;0,2\n6;7\n48;0,1\n");
    ASSERT_TRUE(r) << r.error();
    ASSERT_TRUE(r->imported());
    expect_groups(r->data, {{6, {8, 7}}, {24, {1, 1.5}}, {48, {0.2, 0.1}}});
}

// Excel writes "sep=;" as the first line to name the separator; it is no row of the study, and a
// column the header names is no cell beyond it.
TEST(CsvImport, TakesTheSeparatorThatTheFirstLineNames) {
    // Covers the name in capitals, a CR LF line end, and a tab given both as the character itself
    // and as a backslash followed by t.
    const struct {
        const char* line;
        char separator;
    } cases[] = {{"sep=;\n", ';'}, {"SEP=,\r\n", ','}, {"sep=\t\n", '\t'}, {"sep=\\t\n", '\t'}};
    for (const auto& c : cases) {
        // Rows of different length are intended: a row may end before the remark column, and a
        // remark is accepted without becoming part of the data.
        std::string table =
            "experiment,EX 1\ntime,concentration,remark\n1,5,a\n1,4\n2,3\n2,2\n"
            "3,1\n3,1.5,b c\n";
        // Works only because each comma in the table is a separator. Decimals are written with a
        // point and the remark "b c" has no comma, so no cell is altered by the swap.
        std::replace(table.begin(), table.end(), ',', c.separator);
        const auto r = read_csv(c.line + table);
        ASSERT_TRUE(r) << c.line << r.error();
        ASSERT_TRUE(r->imported());
        EXPECT_EQ(r->format.separator, c.separator) << c.line;
        EXPECT_EQ(r->data.exp_no, "EX 1") << c.line;
        expect_groups(r->data, {{1, {5, 4}}, {2, {3, 2}}, {3, {1, 1.5}}});
    }
    // The line keeps its row, so that messages name the rows a text editor shows.
    EXPECT_EQ(read_csv("sep=;\ntime;conc\n1;x\n").error(),
              "row 3, column 2: the concentration \"x\" is no number");
}

// The counterpart of grouping by time: with a group column the groups stay in the order in which
// they first appear, so the times remain 24, 6, 1 and are not sorted. Rows of groups 1 and 2 are
// interleaved to show that the label, not the position, joins them.
TEST(CsvImport, KeepsTheFilesGroupOrderWithAGroupColumn) {
    const auto r = read_csv("group,time,conc\n1,24,1\n2,6,8\n1,24,2\n2,6,7\n3,1,9\n3,1,9\n");
    ASSERT_TRUE(r) << r.error();
    ASSERT_TRUE(r->imported());
    expect_groups(r->data, {{24, {1, 2}}, {6, {8, 7}}, {1, {9, 9}}});
}

// ---- refusals: each names its row and column, and nothing is imported ------------------------

struct RefusalCase {
    // Used as the test name, under the same limits as the name of a FileCase.
    const char* name;
    // A std::string and not a char pointer, because the UTF-16, UTF-32 and binary cases contain
    // zero bytes. Those cases pass the length explicitly; without it the text would end at the
    // first zero.
    std::string bytes;
    // Matters only to a few cases, such as a given limit of 0 or the Drop rule that leaves a group
    // with one animal.
    CsvImportOptions options;
    // The whole message, compared word for word, so changing the wording in the reader means
    // changing it here too.
    const char* error;
};

class CsvRefusals : public testing::TestWithParam<RefusalCase> {};

// Stops if the bytes were accepted, since there is then no message to compare.
TEST_P(CsvRefusals, NameTheCell) {
    const RefusalCase& c = GetParam();
    const auto r = read_csv(c.bytes, c.options);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), c.error);
}

// Must stay above kThreeGroups, which is built from it when the program starts; constants of one
// file are initialized in the order they are written.
const std::string kHeader = "time,concentration\n";
// The smallest study the reader takes: three groups of two animals each. It fills rows 1 to 7,
// header included, so a line appended to it is row 8 in the expected messages, and a case that
// puts lines in front shifts the rows by as many.
const std::string kThreeGroups = kHeader + "1,5\n1,4\n2,3\n2,2\n3,1\n3,1.5\n";

// Builds a valid-looking long table of any size to overstep the limits on groups and animals. Each
// group g is at time g, and its animals have the concentrations 1, 2, 3 and so on.
std::string long_rows(int groups, int animals) {
    std::string text = kHeader;
    for (int g = 1; g <= groups; ++g) {
        for (int a = 1; a <= animals; ++a) {
            // Counting from 1 keeps each concentration above 0, which the reader would otherwise
            // refuse before it came to the size of the table.
            text += std::to_string(g) + "," + std::to_string(a) + "\n";
        }
    }
    return text;
}

// Rows and columns count from 1, and a message names the place where the rule is first broken. In
// long_rows(8, 2) the header and seven groups of two fill rows 1 to 15, so the eighth group begins
// in row 16; in long_rows(3, 16) the sixteenth animal of the first group is in row 17. Faults of
// the whole file, such as its encoding or a missing table, name no cell.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRefusals,
    testing::Values(
        RefusalCase{"NoNumber",
                    kThreeGroups + "3,abc\n",
                    {},
                    "row 8, column 2: the concentration \"abc\" is no number"},
        RefusalCase{"TrailingJunk",
                    kThreeGroups + "3,2.5 mg\n",
                    {},
                    "row 8, column 2: the concentration \"2.5 mg\" is no number"},
        RefusalCase{"HexIsNoCellNumber",
                    kThreeGroups + "&H10,2\n",
                    {},
                    "row 8, column 1: the time \"&H10\" is no number"},
        RefusalCase{"ZeroConcentration",
                    kThreeGroups + "3,0\n",
                    {},
                    "row 8, column 2: the concentration is 0; a concentration must be greater "
                    "than 0"},
        RefusalCase{"NegativeTime",
                    kThreeGroups + "-1,2\n",
                    {},
                    "row 8, column 1: the time is -1; a time cannot be negative"},
        RefusalCase{"MissingConcentration",
                    kThreeGroups + "3,\n",
                    {},
                    "row 8, column 2: the concentration is missing"},
        RefusalCase{"BeyondTheRangeOfDoubles",
                    kThreeGroups + "3,1e999\n",
                    {},
                    "row 8, column 2: the concentration \"1e999\", which lies beyond the range "
                    "of the computer's numbers"},
        RefusalCase{"DecimalCommaInACommaFile",
                    kThreeGroups + "3,\"0,5\"\n",
                    {},
                    "row 8, column 2: the concentration \"0,5\" has a decimal comma; a "
                    "comma-separated file writes decimals with a point"},
        RefusalCase{"MixedDecimalMarks",
                    "time;conc\n1;0,5\n1;1\n2;1\n2;1\n3;1.234\n3;1\n",
                    {},
                    "row 6, column 2: the concentration \"1.234\" has a decimal point, but row "
                    "2, column 2 has a decimal comma; a file writes its decimals one way"},
        RefusalCase{"UnclosedQuote",
                    kThreeGroups + "3,\"2\n4,1\n",
                    {},
                    "row 8, column 2: the double quote that opens this cell is never closed"},
        RefusalCase{"StrayQuote",
                    "tissue,liver \"left\" lobe\n" + kThreeGroups,
                    {},
                    "row 1, column 2: a double quote stands where it cannot; a cell in quotes "
                    "begins and ends with one, and a quote inside it is doubled"},
        RefusalCase{"EighthGroup",
                    long_rows(8, 2),
                    {},
                    "row 16, column 1: an eighth group; a data set holds at most 7 groups"},
        RefusalCase{"TwoGroups",
                    long_rows(2, 3),
                    {},
                    "row 1, column 1: the table holds 2 different times; a data set needs at "
                    "least 3 groups"},
        RefusalCase{"SixteenAnimals",
                    long_rows(3, 16),
                    {},
                    "row 17, column 2: a sixteenth animal at time 1; a group holds at most 15 "
                    "animals"},
        RefusalCase{"OneAnimal",
                    kThreeGroups + "4,1\n",
                    {},
                    "row 8, column 1: the group at time 4 has 1 animal; a group needs at least 2"},
        RefusalCase{"OneAnimalLeftAfterDrop",
                    kThreeGroups + "4,1\n4,<0.1\n",
                    {std::nullopt, BelowLimitRule::Drop},
                    "row 8, column 1: the group at time 4 has 1 animal once 1 value below the "
                    "limit of quantification is left out; a group needs at least 2"},
        RefusalCase{"CellLimitNotANumber",
                    kThreeGroups + "3,<abc\n",
                    {},
                    "row 8, column 2: the limit of quantification \"abc\" is no number"},
        RefusalCase{"CellLimitZero",
                    kThreeGroups + "3,<0\n",
                    {},
                    "row 8, column 2: the limit of quantification \"<0\" must be greater than 0"},
        RefusalCase{"GivenLimitZero",
                    kThreeGroups,
                    {0.0, BelowLimitRule::Half},
                    "the limit of quantification must be a number greater than 0"},
        RefusalCase{"TimeDiffersInAGroup",
                    "group,time,conc\nA,1,2\nA,1,2\nB,2,1\nB,3,1\n",
                    {},
                    "row 5, column 2: the time 3 differs from 2, the time of group \"B\" in row "
                    "4"},
        RefusalCase{"TwoGroupsAtOneTime",
                    "group,time,conc\nA,1,2\nA,1,2\nB,1,1\n",
                    {},
                    "row 4, column 2: the time 1 is also the time of the group in row 2, column "
                    "2; each group needs its own time"},
        RefusalCase{"MissingGroup",
                    "group,time,conc\nA,1,2\n,1,2\n",
                    {},
                    "row 3, column 1: the group is missing"},
        RefusalCase{"SecondTimeColumn",
                    "time,conc,day\n1,2,1\n",
                    {},
                    "row 1, column 3: a second time column (the first is column 1)"},
        RefusalCase{"SecondTissueRow",
                    "tissue,liver\nspecies,pig\ntissue,kidney\n" + kThreeGroups,
                    {},
                    "row 3, column 1: a second tissue row (the first is row 1)"},
        RefusalCase{"UnquotedSeparatorInAText",
                    "tissue,liver, left lobe\n" + kThreeGroups,
                    {},
                    "row 1, column 3: the tissue takes one cell, in column 2; a text that holds "
                    "the separator must be in double quotes"},
        RefusalCase{"WideValueBelowAnEmptyCell",
                    "a,b,c\n1,2,3\n5,4,3\n5,,3\n5,4,3\n",
                    {},
                    "row 5, column 2: a value below the empty cell in row 4; a group ends at its "
                    "first empty cell"},
        RefusalCase{"WideGroupWithoutTime",
                    "a,b,c\n1,,3\n5,4,3\n5,4,3\n",
                    {},
                    "row 2, column 2: the time is missing"},
        RefusalCase{"WideSameTime",
                    "a,b,c\n1,2,2\n5,4,3\n5,4,3\n",
                    {},
                    "row 2, column 3: the time 2 is also the time of the group in row 2, column "
                    "2; each group needs its own time"},
        RefusalCase{"WideEightColumns",
                    "a,b,c,d,e,f,g,h\n1,2,3,4,5,6,7,8\n",
                    {},
                    "row 1, column 8: an eighth group; a data set holds at most 7 groups"},
        RefusalCase{"UnknownHeaderReadAsTwoGroupColumns",
                    "Zeitpunkt;Wert\n1;5\n1;4\n",
                    {},
                    "row 2, column 1: the table has 2 group columns; a data set needs at least 3 "
                    "groups (a long table needs a header with a time and a concentration column)"},
        RefusalCase{"OnlyStudyRows",
                    "experiment,EX 1\nspecies,pig\n",
                    {},
                    "the file holds no table: no header row follows the study rows"},
        RefusalCase{"Empty", "", {}, "the file is empty"},
        RefusalCase{"Utf16",
                    std::string("\xFF\xFEt\0i\0", 6),
                    {},
                    "the file is written in UTF-16; save it from the spreadsheet as CSV (UTF-8)"},
        RefusalCase{"Utf16WithoutMark",
                    std::string("t\0i\0m\0e\0,\0c\0", 12),
                    {},
                    "the file is written in UTF-16 without a byte-order mark; save it from the "
                    "spreadsheet as CSV (UTF-8)"},
        RefusalCase{"Utf32",
                    std::string("\xFF\xFE\0\0t\0\0\0", 8),
                    {},
                    "the file is written in UTF-32; save it from the spreadsheet as CSV (UTF-8)"},
        RefusalCase{"Utf32BigEndian",
                    std::string("\0\0\xFE\xFF\0\0\0t", 8),
                    {},
                    "the file is written in UTF-32; save it from the spreadsheet as CSV (UTF-8)"},
        RefusalCase{"CellBeyondTheHeader",
                    kThreeGroups + "2,3,2\n",
                    {},
                    "row 8, column 3: \"2\" stands in a column that the header in row 1 does not "
                    "name"},
        RefusalCase{"ThousandsSeparatorSplitsAConcentration",
                    kThreeGroups + "2,1,234.5\n",
                    {},
                    "row 8, column 3: \"234.5\" stands in a column that the header in row 1 does "
                    "not name"},
        RefusalCase{"CellUnderAnEmptyHeaderCell",
                    "time,,concentration\n1,,5\n1,x,4\n",
                    {},
                    "row 3, column 2: \"x\" stands in a column that the header in row 1 does not "
                    "name"},
        RefusalCase{"InvisibleCharactersShownVisibly",
                    kThreeGroups + "3,\xEF\xBB\xBF"
                                   "2\x1B[2J\n",
                    {},
                    "row 8, column 2: the concentration \"<U+FEFF>2<U+001B>[2J\" is no number"},
        RefusalCase{"SeparatorLineNamingNoSeparator",
                    "sep=ab\n" + kThreeGroups,
                    {},
                    "row 1, column 1: \"sep=ab\" names no separator; the first line \"sep=;\" "
                    "names one character, as ; or , or a tab"},
        RefusalCase{"Binary",
                    std::string("time,conc\n1,\0\n", 14),
                    {},
                    "the file holds a zero byte: this is no text file but binary data"}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers what read_csv cannot meet because it starts from bytes: a path that does not exist, a
// folder, and a file over the size limit. A good file then has to give the same groups as its text
// would.
TEST(CsvImportFile, ReadsAFileAndRefusesWhatIsNoFile) {
    TempFolder dir;
    const fs::path folder = dir.path();
    EXPECT_EQ(read_csv_file(folder / "missing.csv").error(), "the file does not exist");
    EXPECT_EQ(read_csv_file(folder).error(), "this is a folder, not a file");

    const fs::path big = folder / "big.csv";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before it is read. The three groups take 45 bytes and the added line ends
    // kMaxFileBytes, which gives the 1048621 bytes of the message (1048576 + 45).
    std::ofstream(big, std::ios::binary) << kThreeGroups << std::string(kMaxFileBytes, '\n');
    EXPECT_EQ(read_csv_file(big).error(),
              "the file is 1048621 bytes long, too long for a data file");

    const fs::path good = folder / "good.csv";
    // Binary mode again, so that the file holds exactly the bytes of kThreeGroups on a platform
    // that would otherwise write CR LF.
    std::ofstream(good, std::ios::binary) << kThreeGroups;
    const auto r = read_csv_file(good);
    ASSERT_TRUE(r) << r.error();
    ASSERT_TRUE(r->imported());
    expect_groups(r->data, {{1, {5, 4}}, {2, {3, 2}}, {3, {1, 1.5}}});
}

}  // namespace
}  // namespace dalcor
