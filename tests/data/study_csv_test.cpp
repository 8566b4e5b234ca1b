#include <gtest/gtest.h>

#include "data/csv/csvimport.h"
#include "data/study/studycsv.h"

namespace dalcor::study {
namespace {

StudyCsvOptions options() {
    StudyCsvOptions o;
    o.mrls = {{"liver", 0.5}, {"kidney", 1}};
    o.unit = "mg/kg";
    o.loq = 0.05;
    return o;
}

TEST(StudyCsvTest, LongLayoutWithRepeatedAssaysAndHoursFromTheHeader) {
    const std::string text =
        "experiment;RD 7\r\nspecies;pig\r\nproduct;Oxy LA\r\n"
        "Animal;Time (h);Tissue;Assay;Concentration\r\n"
        "P1;24;liver;1;1,25\r\nP1;24;liver;2;1,35\r\nP1;24;kidney;1;2,5\r\n"
        "P2;24;liver;1;<LOQ\r\nP3;48;liver;1;0,5\r\nP3;48;fat;1;0,1\r\n";
    const auto read = read_study_csv(text, options());
    ASSERT_TRUE(read) << read.error();
    const Study& study = read->study;
    EXPECT_EQ(study.experiment, "RD 7");
    EXPECT_EQ(study.species, "pig");
    EXPECT_EQ(study.product, "Oxy LA");
    EXPECT_EQ(study.time_unit, TimeUnit::Hours);
    ASSERT_EQ(study.tissues.size(), 3u);
    const Tissue& liver = study.tissues[0];
    EXPECT_EQ(liver.name, "liver");
    EXPECT_EQ(liver.mrl, 0.5);
    EXPECT_EQ(liver.tmax, 1200);
    ASSERT_EQ(liver.samples.size(), 3u);
    // Each assay keeps its cell as written and its place (row and column from 1).
    EXPECT_EQ(liver.samples[0].assays,
              (std::vector<Assay>{{1.25, Below::None, AssayOrigin{"1,25", 5, 5}},
                                  {1.35, Below::None, AssayOrigin{"1,35", 6, 5}}}));
    EXPECT_EQ(liver.samples[1].assays,
              (std::vector<Assay>{{0.05, Below::Loq, AssayOrigin{"<LOQ", 8, 5}}}));
    EXPECT_EQ(study.tissues[1].name, "kidney");
    EXPECT_EQ(read->without_mrl, std::vector<std::string>{"fat"});
    EXPECT_EQ(read->summary,
              (std::vector<std::string>{
                  "liver: 1 value below the limit of quantification 0.05 was set to 0.025",
                  "liver: 1 animal with 2 assays: means used"}));
}

TEST(StudyCsvTest, WideLayoutOneColumnPerTissue) {
    // A blank cell inside a row is no value: A4 has kidney only.
    const std::string text =
        "animal,time,liver,kidney\nA1,1,2.5,3.5\nA1,1,2.7,\nA2,2,<0.05,<LOD\nA3,2,"
        "ND,BLD\nA4,2,,4.5\n";
    StudyCsvOptions o = options();
    o.lod = 0.01;
    const auto read = read_study_csv(text, o);
    ASSERT_TRUE(read) << read.error();
    const Study& study = read->study;
    EXPECT_EQ(study.time_unit, TimeUnit::Days);
    ASSERT_EQ(study.tissues.size(), 2u);
    EXPECT_EQ(study.tissues[0].samples[0].assays.size(), 2u);
    EXPECT_EQ(study.tissues[1].samples[0].assays.size(), 1u);
    const auto assay = [](double value, Below below, const char* text, int row, int column) {
        return std::vector<Assay>{Assay{value, below, AssayOrigin{text, row, column}}};
    };
    EXPECT_EQ(study.tissues[0].samples[1].assays, assay(0.05, Below::Loq, "<0.05", 4, 3));
    EXPECT_EQ(study.tissues[1].samples[1].assays, assay(0.01, Below::Lod, "<LOD", 4, 4));
    // "ND" lies below the limit of quantification, as the single-tissue import reads it.
    EXPECT_EQ(study.tissues[0].samples[2].assays, assay(0.05, Below::Loq, "ND", 5, 3));
    EXPECT_EQ(study.tissues[1].samples[2].assays, assay(0.01, Below::Lod, "BLD", 5, 4));
    EXPECT_EQ(study.tissues[0].samples.size(), 3u);
    ASSERT_EQ(study.tissues[1].samples.size(), 4u);
    EXPECT_EQ(study.tissues[1].samples[3].assays, assay(4.5, Below::None, "4.5", 6, 4));
}

TEST(StudyCsvTest, RefusalsNameRowAndColumn) {
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {"", "the file is empty"},
        {"a,b\n1,2\n",
         "row 1, column 1: no header with an animal and a time column before this row"},
        {"animal,time,tissue\nA,1,liver\n",
         "row 1, column 3: a tissue column needs a concentration column"},
        {"animal,time,liver\nA,1,2\nA,2,3\n",
         "row 3, column 3: animal \"A\" has time 2 here and 1 in row 2"},
        {"animal,time,liver\nA,1,<LOD\n",
         "row 2, column 3: \"<LOD\" lies below the limit of detection, which is not given"},
        {"animal,time,liver\n,1,2\n", "row 2, column 1: no animal is given"},
        {"animal,time,tissue,concentration\nA,1,liver,\n",
         "row 2, column 4: the concentration is missing"},
    };
    for (const auto& c : cases) {
        const auto read = read_study_csv(c.text, options());
        ASSERT_FALSE(read) << c.text;
        EXPECT_EQ(read.error(), c.reason);
    }
}

// Every cell the single-tissue import refuses, the study import refuses with the same words, row
// and column: "animal,time,liver" reads as "animal,time,concentration" does.
TEST(StudyCsvTest, RefusesWhatTheSingleTissueImportRefuses) {
    const std::string rows = "A1,1,9\nA2,1,8\nA3,2,5\nA4,2,4\nA5,3,2\nA6,3,1\n";
    const struct {
        const char* name;
        std::string row;  // row 8
        std::string reason;
    } cases[] = {
        {"time no number", "A7,x,1", "row 8, column 2: the time \"x\" is no number"},
        {"time missing", "A7,,1", "row 8, column 2: the time is missing"},
        {"negative time", "A7,-1,2", "row 8, column 2: the time is -1; a time cannot be negative"},
        {"concentration 0", "A7,4,0",
         "row 8, column 3: the concentration is 0; a concentration must be greater than 0"},
        {"negative concentration", "A7,4,-2",
         "row 8, column 3: the concentration is -2; a concentration must be greater than 0"},
        {"concentration no number", "A7,4,abc",
         "row 8, column 3: the concentration \"abc\" is no number"},
        {"beyond the range", "A7,4,1e999",
         "row 8, column 3: the concentration \"1e999\", which lies beyond the range of the "
         "computer's numbers"},
        {"below the range", "A7,4,1e-400",
         "row 8, column 3: the concentration \"1e-400\", which lies beyond the range of the "
         "computer's numbers"},
        {"decimal comma", "A7,4,\"0,5\"",
         "row 8, column 3: the concentration \"0,5\" has a decimal comma; a comma-separated file "
         "writes decimals with a point"},
        {"cell beyond the header", "A7,4,2,5",
         "row 8, column 4: \"5\" stands in a column that the header in row 1 does not name"},
        {"limit of 0", "A7,4,<0",
         "row 8, column 3: the limit of quantification \"<0\" must be greater than 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto single = read_csv("animal,time,concentration\n" + rows + c.row + "\n");
        ASSERT_FALSE(single);
        EXPECT_EQ(single.error(), c.reason);
        const auto study = read_study_csv("animal,time,liver\n" + rows + c.row + "\n", options());
        ASSERT_FALSE(study);
        EXPECT_EQ(study.error(), c.reason);
    }
    // A file that writes its decimals both ways, and an assay of 0 beside one of 5, which a mean
    // would have made 2.5.
    const std::string semicolons = "animal;time;liver\nA1;1;0,5\nA2;1;1.234\n";
    EXPECT_EQ(read_study_csv(semicolons, options()).error(),
              "row 3, column 3: the concentration \"1.234\" has a decimal point, but row 2, "
              "column 3 has a decimal comma; a file writes its decimals one way");
    const auto assays = read_study_csv("animal,time,assay,liver\nA1,1,1,0\nA1,1,2,5\n", options());
    ASSERT_FALSE(assays);
    EXPECT_EQ(assays.error(),
              "row 2, column 4: the concentration is 0; a concentration must be greater than 0");
}

// A limit the file needs and the options lack is counted for the command line to ask for, as
// the single-tissue import does, when the caller wants it so.
TEST(StudyCsvTest, MissingLimitsAreCountedWhenAsked) {
    StudyCsvOptions o = options();
    o.loq.reset();
    o.count_missing_limits = true;
    const auto read = read_study_csv("animal,time,liver\nA,1,ND\nB,1,<LOQ\nC,2,<LOD\n", o);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->cells_without_loq, 2);
    EXPECT_EQ(read->cells_without_lod, 1);
}

}  // namespace
}  // namespace dalcor::study
