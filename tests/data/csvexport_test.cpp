#include "data/csv/csvexport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "data/csv/csvimport.h"
#include "data/datafile.h"
#include "support/samedata.h"

namespace dalcor {
namespace {

DataSet three_groups() {
    DataSet d;
    d.exp_no = "EX 12";
    d.exp_date = "2024-03-01";
    d.species = "pig";
    d.tissue = "liver";
    d.gtot = 3;
    d.ntot = 6;
    const double times[] = {0.5, 2, 14};
    const double conc[][2] = {{120.5, 98}, {8.25, 6}, {0.05, 0.0125}};
    for (int g = 1; g <= 3; ++g) {
        d.group_size[g] = 2;
        d.group_time[g] = times[g - 1];
        d.conc[1][g] = conc[g - 1][0];
        d.conc[2][g] = conc[g - 1][1];
    }
    return d;
}

TEST(CsvExport, WritesTheLongLayoutWithStudyRows) {
    EXPECT_EQ(write_csv(three_groups()),
              "experiment,EX 12\r\n"
              "date,2024-03-01\r\n"
              "species,pig\r\n"
              "tissue,liver\r\n"
              "group,animal,time,concentration\r\n"
              "1,1,0.5,120.5\r\n"
              "1,2,0.5,98\r\n"
              "2,1,2,8.25\r\n"
              "2,2,2,6\r\n"
              "3,1,14,0.05\r\n"
              "3,2,14,0.0125\r\n");
}

TEST(CsvExport, EveryExampleStudyReadsBackIdentical) {
    int examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DALCOR_EXAMPLES)) {
        if (entry.path().extension() != ".qv") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        DataSet study;
        ASSERT_TRUE(read_data_file(entry.path(), study));
        auto r = read_csv(write_csv(study));
        ASSERT_TRUE(r) << r.error();
        ASSERT_TRUE(r->imported());
        test::expect_same_data(r->data, study);
        ++examples;
    }
    EXPECT_GE(examples, 3);
}

// Texts the reader would split, trim, unquote or take for something else, and numbers whose
// shortest text needs all 17 digits or an exponent; groups not in order of time.
TEST(CsvExport, HostileTextsAndNumbersReadBackIdentical) {
    DataSet d = three_groups();
    d.exp_no = "EX \"12\", batch 3; lot\t7";
    d.exp_date = " 2024-03-01 ";
    d.species = "time";
    d.tissue =
        "muscle,\r\nR\xC3\xBC"
        "cken \xC2\xB5g";
    d.group_time[1] = 14;
    d.group_time[3] = 0.1 + 0.2;
    d.conc[1][1] = 1e-300;
    d.conc[2][1] = std::numeric_limits<double>::max();
    d.conc[1][2] = 0.1 + 0.2;
    const std::string csv = write_csv(d);
    EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBF")) << "non-ASCII texts get a byte-order mark";
    auto r = read_csv(csv);
    ASSERT_TRUE(r) << r.error();
    ASSERT_TRUE(r->imported());
    test::expect_same_data(r->data, d);

    // A text with more tab-separated lines than the table has rows still reads as one cell of
    // a comma file: the separator is the one under which the file reads without quote errors.
    DataSet tabs = three_groups();
    for (int line = 0; line < 30; ++line) {
        tabs.exp_no += "a\tb\tc\n";
    }
    auto tabbed = read_csv(write_csv(tabs));
    ASSERT_TRUE(tabbed) << tabbed.error();
    ASSERT_TRUE(tabbed->imported());
    test::expect_same_data(tabbed->data, tabs);

    DataSet empty_texts = three_groups();
    empty_texts.exp_no = empty_texts.exp_date = empty_texts.species = empty_texts.tissue = "";
    auto again = read_csv(write_csv(empty_texts));
    ASSERT_TRUE(again) << again.error();
    ASSERT_TRUE(again->imported());
    test::expect_same_data(again->data, empty_texts);
    EXPECT_FALSE(again->found.exp_no || again->found.exp_date || again->found.species ||
                 again->found.tissue)
        << "empty study texts are asked for, as a file without them";
}

// A spreadsheet runs a cell that begins with "=", "+", "-" or "@" as a formula: such texts are
// written behind an apostrophe, which reading drops again.
TEST(CsvExport, TextsThatAFormulaCouldStartReadBackIdentical) {
    DataSet d = three_groups();
    d.exp_no = "=cmd|' /C calc'!A0";
    d.exp_date = "-2024";
    d.species = "@SUM(A1)";
    d.tissue = "+liver";
    const std::string csv = write_csv(d);
    EXPECT_NE(csv.find("experiment,'=cmd|' /C calc'!A0\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("date,'-2024\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("species,'@SUM(A1)\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("tissue,'+liver\r\n"), std::string::npos) << csv;
    auto r = read_csv(csv);
    ASSERT_TRUE(r) << r.error();
    ASSERT_TRUE(r->imported());
    test::expect_same_data(r->data, d);

    // Apostrophes of the text itself, a tab or carriage return in front, and texts with an
    // apostrophe before no formula, which are written as they are.
    d.exp_no = "'=1";
    d.exp_date = "\t2024";
    d.species = "\rpig";
    d.tissue = "'liver'";
    r = read_csv(write_csv(d));
    ASSERT_TRUE(r) << r.error();
    ASSERT_TRUE(r->imported());
    test::expect_same_data(r->data, d);
    EXPECT_NE(write_csv(d).find("tissue,'liver'\r\n"), std::string::npos);
}

}  // namespace
}  // namespace dalcor
