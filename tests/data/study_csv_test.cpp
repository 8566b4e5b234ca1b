/*
 * Feeds small CSV texts to read_study_csv and compares the study it builds, or the refusal it
 * returns, with what is written out beside them. Many tests start from options(), change the
 * settings they are about, and check values, the cells these came from and the sentences of the
 * summary. Refusals are compared word for word, so a change of wording, row or column in the
 * reader shows up here. One test sends the same rows through read_csv to hold both readers to the
 * same refusals, another checks mrl_in_unit alone, and the last reads a whole export from the
 * fixture directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "data/csv/csvimport.h"
#include "data/study/studycsv.h"
#include "support/filebytes.h"

namespace dalcor::study {
namespace {

// The assays' values and limits, without the cells they were read from.
std::vector<Assay> unplaced(std::vector<Assay> assays) {
    // The list came in by value, so clearing the origins leaves the caller's assays as they were.
    // Without this, expected lists that give only value and limit would differ in the origin.
    for (Assay& assay : assays) {
        assay.origin.reset();
    }
    return assays;
}

// Liver and kidney have an MRL, other tissues such as fat have none, and one LOQ of 0.05 serves
// every tissue. No LOD is set, so a test whose text holds "<LOD" must set one, expect the refusal
// or ask for the count. Each call returns a fresh object that a test may change.
StudyCsvOptions options() {
    StudyCsvOptions o;
    o.mrls = {{"liver", 0.5}, {"kidney", 1}};
    o.unit = "mg/kg";
    o.loq = 0.05;
    return o;
}

// The three lines above the header count as rows: the header is row 4, P1's first cell is in row 5
// and "<LOQ" in row 8. Semicolons separate the cells, so a comma is the decimal sign and "1,25"
// becomes 1.25.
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
    // The study's times are in hours and tmax is too: 1200 hours are 50 days.
    EXPECT_EQ(liver.tmax, 1200);
    ASSERT_EQ(liver.samples.size(), 3u);
    // Each assay keeps its cell as written and its place (row and column from 1).
    EXPECT_EQ(liver.samples[0].assays,
              (std::vector<Assay>{{1.25, Below::None, AssayOrigin{"1,25", 5, 5}},
                                  {1.35, Below::None, AssayOrigin{"1,35", 6, 5}}}));
    // The assay holds the limit itself, 0.05, with the mark Below::Loq; its half, 0.025, appears
    // here in the summary's sentence. Code that takes the value without looking at the mark would
    // treat the limit as a measured concentration.
    EXPECT_EQ(liver.samples[1].assays,
              (std::vector<Assay>{{0.05, Below::Loq, AssayOrigin{"<LOQ", 8, 5}}}));
    EXPECT_EQ(study.tissues[1].name, "kidney");
    // options() has no MRL for fat: the tissue is still read, as the third one, and named here
    // instead of being refused.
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
    // options() has no LOD; without the 0.01 set here the "<LOD" and "BLD" cells would be refused.
    o.lod = 0.01;
    const auto read = read_study_csv(text, o);
    ASSERT_TRUE(read) << read.error();
    const Study& study = read->study;
    EXPECT_EQ(study.time_unit, TimeUnit::Days);
    ASSERT_EQ(study.tissues.size(), 2u);
    // Both rows of A1 go into one sample: liver gets 2.5 and 2.7, kidney only 3.5, because its
    // cell in row 3 is blank.
    EXPECT_EQ(study.tissues[0].samples[0].assays.size(), 2u);
    EXPECT_EQ(study.tissues[1].samples[0].assays.size(), 1u);
    // Builds the one-assay list of a sample, with the cell's text as written and its place. The
    // header is row 1, so A2 stands in row 4 after the two rows of A1.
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

// A fault of one cell is placed at a cell: animal "A" with times 1 and 2 is reported in the later
// row, at its concentration in column 3, and the sentence points back to row 2. A fault of the
// whole file, such as no concentration at all, has no row or column.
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
        {"animal,time,tissue,concentration\nA,1,liver,\n", "the file holds no concentration"},
        {"animal,time,liver,kidney\nA,1,2,NS\nB,1,3,\n",
         "tissue \"kidney\" has no assay: every one was not sampled or not analysed"},
        {"tissue,liver\nanimal,time,tissue,conc\nA,1,kidney,2\n",
         "row 1, column 1: the tissue row names \"liver\", but the table names its tissues in a "
         "tissue column or one column per tissue"},
        {"animal,time,liver\nA,1,2\nB,1,n.d.x\n",
         "row 3, column 3: the concentration \"n.d.x\" is no number"},
        {"Bird,Time (d),Tissue,Conc (mg/kg)\nB1,1,liver,2\nB2,1,liver,Mean\n",
         "row 3, column 4: the concentration \"Mean\" is no number"},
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
    // Six good rows under the header fill rows 2 to 7, so the row under test is row 8 in every
    // expected place.
    const std::string rows = "A1,1,9\nA2,1,8\nA3,2,5\nA4,2,4\nA5,3,2\nA6,3,1\n";
    // The quoted "0,5" is one cell and is refused for its comma, while the bare 2,5 of "cell
    // beyond the header" splits into 2 and 5, and the 5 lands in a fourth column that the header
    // lacks.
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
        // The two texts differ only in the third heading, so the column numbers stay the same and
        // one reason serves both readers.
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
    // The comma in row 2 settles how the file writes decimals; the point in row 3 then contradicts
    // it and is not taken for a thousands sign. The sentence names both cells.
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
    // "ND" and "<LOQ" both need the LOQ and make 2; "<LOD" needs the LOD, which options() never
    // gives, and makes 1. Without count_missing_limits such a cell is a refusal, as "<LOD" is in
    // RefusalsNameRowAndColumn.
    EXPECT_EQ(read->cells_without_loq, 2);
    EXPECT_EQ(read->cells_without_lod, 1);
}

// The animal, concentration and assay columns as laboratories head them; a summary or a control
// animal, in whatever column it is named, is no animal.
TEST(StudyCsvTest, RowsThatAreNoAnimalAreLeftOutAndNamed) {
    // A left-out row is not held to the rules for an animal's row: "Mean" has an empty time and
    // "Pre-dose" is no number, yet neither is refused. Where a sample column stands beside the
    // subject, S1 and S2 are two assays of animal A; with no animal column, the sample itself
    // counts as the animal.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> animals;  // of liver, in order
        std::vector<std::string> left_out;
    } cases[] = {
        {"a sponsor's broiler file",
         "Bird,Time (d),Tissue,Conc (mg/kg)\nB1,1,liver,2\nB2,1,liver,3\nMean,,liver,2.5\n",
         {"B1", "B2"},
         {"row 4: \"Mean\" is a summary, not an animal: left out"}},
        {"summaries in the time column, in any case and spelling",
         "Animal ID,Day,Matrix,Result\nA,1,liver,2\n,AVERAGE,liver,2\n,S.D.,liver,0.1\n"
         ",%CV,liver,5\n,n,liver,1\n,Std Dev,liver,1\n,median,liver,2\n",
         {"A"},
         {"row 3: \"AVERAGE\" is a summary, not an animal: left out",
          "row 4: \"S.D.\" is a summary, not an animal: left out",
          "row 5: \"%CV\" is a summary, not an animal: left out",
          "row 6: \"n\" is a summary, not an animal: left out",
          "row 7: \"Std Dev\" is a summary, not an animal: left out",
          "row 8: \"median\" is a summary, not an animal: left out"}},
        {"control animals by their time or their group",
         "Group,Pig,Time,Tissue,Residue\nT1,P1,1,liver,2\nT0,P0,Pre-dose,liver,<0.01\n"
         "Control,P9,0,liver,<0.01\nT1,P2,1,liver,1\n,P8,untreated,liver,<0.01\n",
         {"P1", "P2"},
         {"row 3: animal \"P0\" is a control animal (\"Pre-dose\"): left out",
          "row 4: animal \"P9\" is a control animal (\"Control\"): left out",
          "row 6: animal \"P8\" is a control animal (\"untreated\"): left out"}},
        {"a sample column beside the animal names each assay",
         "Sample ID,Subject,Time,Tissue,Value,Rep\nS1,A,1,liver,2,1\nS2,A,1,liver,2.2,2\n",
         {"A"},
         {}},
        {"a sample column alone names the animal",
         "Sample,Time,Tissue,Concentration\nS1,1,liver,2\nS2,1,liver,3\n",
         {"S1", "S2"},
         {}},
    };
    for (const auto& c : cases) {
        const auto read = read_study_csv(c.text, options());
        ASSERT_TRUE(read) << c.name << ": " << read.error();
        std::vector<std::string> animals;
        for (const Sample& sample : read->study.tissues.at(0).samples) {
            animals.push_back(sample.animal);
        }
        EXPECT_EQ(animals, c.animals) << c.name;
        EXPECT_EQ(read->left_out, c.left_out) << c.name;
        // The summary has to begin with the same sentences in the same order. The length compared
        // is that of left_out, so whatever the summary says after them is not checked here.
        EXPECT_TRUE(std::equal(c.left_out.begin(), c.left_out.end(), read->summary.begin()))
            << c.name;
    }
}

// "NS", "n/a", "-" and an empty cell are no value and no refusal: the assay is missing, and an
// animal left without an assay of one tissue is left out of that tissue only.
TEST(StudyCsvTest, SamplesNotTakenAreMissingAssays) {
    // B has two rows: liver loses the "n/a" of row 3 but keeps 2.5, muscle keeps the 3 and loses
    // the "-" of row 4, so B stays in both. A, C and D have no other muscle cell and drop out of
    // muscle, which leaves it one sample; a tissue left with none would be refused.
    const std::string text =
        "animal,time,liver,muscle,fat\nA,1,2,NS,1\nB,1,n/a,3,1\nB,1,2.5,-,1\nC,2,1,,"
        "not sampled\nD,2,1.5,N.A.,1\n";
    const auto read = read_study_csv(text, options());
    ASSERT_TRUE(read) << read.error();
    const auto& tissues = read->study.tissues;
    ASSERT_EQ(tissues.size(), 3u);
    EXPECT_EQ(tissues[0].samples.size(), 4u);
    ASSERT_EQ(tissues[1].samples.size(), 1u);
    EXPECT_EQ(tissues[1].samples[0].animal, "B");
    EXPECT_EQ(unplaced(tissues[0].samples[1].assays), (std::vector<Assay>{{2.5, Below::None}}));
    EXPECT_EQ(tissues[2].samples.size(), 3u);
    // The sentences come tissue by tissue in column order: first the missing assays, then the
    // animals left out, then the means. Liver has no left-out sentence, since B still has an assay
    // there.
    EXPECT_EQ(
        read->summary,
        (std::vector<std::string>{
            "liver: 1 assay was not sampled or not analysed and is missing: animal \"B\" "
            "(row 3, \"n/a\")",
            "muscle: 4 assays were not sampled or not analysed and are missing: animal \"A\" "
            "(row 2, \"NS\"), animal \"B\" (row 4, \"-\"), animal \"C\" (row 5, empty) and "
            "animal \"D\" (row 6, \"N.A.\")",
            "muscle: animals \"A\", \"C\" and \"D\" have no assay of this tissue and are left "
            "out of it",
            "fat: 1 assay was not sampled or not analysed and is missing: animal \"C\" (row 5, "
            "\"not sampled\")",
            "fat: animal \"C\" has no assay of this tissue and is left out of it",
            "fat: 1 animal with 2 assays: means used"}));
}

// A tissue's limits: its LOQ or LOD column, else its own option, else the option of every
// tissue; a cell such as "<0.02" keeps its own. A column and an option that disagree are refused.
TEST(StudyCsvTest, LimitsPerTissueFromTheFileOrTheOptions) {
    // Kidney and fat leave the LOQ cell empty, which states no limit and lets the options decide.
    const std::string file =
        "Animal,Time,Tissue,Conc (mg/kg),LOQ (mg/kg)\nA,1,liver,2,0.05\nB,1,liver,<LOQ,0.05\n"
        "A,1,kidney,<LOQ,\nB,1,kidney,<0.02,\nA,1,fat,<0.03,\n";
    StudyCsvOptions o = options();
    o.mrls.emplace_back("fat", 1);
    // With the common LOQ gone, kidney has only its own 0.04 from the options, and fat has nothing
    // but the "<0.03" in its cell.
    o.loq.reset();
    o.tissue_loqs = {{"kidney", 0.04}};
    const auto read = read_study_csv(file, o);
    ASSERT_TRUE(read) << read.error();
    const auto& t = read->study.tissues;
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].loq, 0.05);
    EXPECT_EQ(t[0].loq_origin, LimitOrigin::Column);
    EXPECT_EQ(unplaced(t[0].samples[1].assays), (std::vector<Assay>{{0.05, Below::Loq}}));
    EXPECT_EQ(t[1].loq, 0.04);
    EXPECT_EQ(t[1].loq_origin, LimitOrigin::Option);
    EXPECT_EQ(unplaced(t[1].samples[0].assays), (std::vector<Assay>{{0.04, Below::Loq}}));
    // The cell's own 0.02 wins over kidney's 0.04 for this assay alone; the "<LOQ" of animal A
    // keeps 0.04.
    EXPECT_EQ(unplaced(t[1].samples[1].assays), (std::vector<Assay>{{0.02, Below::Loq}}));
    // A limit written in a cell does not become the limit of the tissue: loq stays empty and the
    // origin says Cells.
    EXPECT_EQ(t[2].loq, std::nullopt);
    EXPECT_EQ(t[2].loq_origin, LimitOrigin::Cells);
    EXPECT_EQ(t[0].lod_origin, LimitOrigin::Unstated);
    EXPECT_EQ(read->summary.front(),
              "liver: limit of quantification 0.05 mg/kg from the file's LOQ column");

    const struct {
        const char* name;
        std::string text;
        std::vector<std::pair<std::string, double>> loqs;
        std::string reason;
    } refusals[] = {
        {"the column against the option",
         "animal,time,tissue,conc,LOQ\nA,1,liver,<LOQ,0.05\n",
         {{"liver", 0.1}},
         "tissue \"liver\": the file's LOQ column gives 0.05 (row 2), but --loq gives 0.1"},
        {"two limits in one tissue's column",
         "animal,time,tissue,conc,LOQ\nA,1,liver,2,0.05\nB,1,liver,3,0.1\n",
         {},
         "row 3, column 5: the LOQ 0.1 of tissue \"liver\" differs from 0.05 in row 2; a "
         "tissue has one limit of each kind"},
        {"a limit that is no number",
         "animal,time,tissue,conc,LOD\nA,1,liver,2,low\n",
         {},
         "row 2, column 5: the LOD \"low\" is no number"},
        {"another tissue's option does not serve",
         "animal,time,liver\nA,1,<LOQ\n",
         {{"kidney", 0.1}},
         "row 2, column 3: \"<LOQ\" lies below the limit of quantification, which is not given"},
    };
    for (const auto& c : refusals) {
        StudyCsvOptions r = options();
        // options() would otherwise supply 0.05 for every tissue, and the last text's "<LOQ" would
        // be read instead of refused.
        r.loq.reset();
        r.tissue_loqs = c.loqs;
        const auto refused = read_study_csv(c.text, r);
        ASSERT_FALSE(refused) << c.name;
        EXPECT_EQ(refused.error(), c.reason) << c.name;
    }
}

// The units come from the header or a units row under it, and what contradicts them is refused.
TEST(StudyCsvTest, UnitsFromTheFileAndWhatContradictsThem) {
    // The texts end after the header or units row; the loop adds the animals. The bytes of the
    // degree-day unit are split into several literals because a hex escape takes every hex digit
    // after it, so the C would be swallowed by the escape before it. Where the option agrees in
    // another spelling, the tissue keeps the file's own: ppm, not mg/kg.
    const struct {
        const char* name;
        std::string text;
        std::string unit;                   // of the concentrations, "" for none
        std::optional<TimeUnit> time_unit;  // --time-unit
        std::string expected;  // the tissue's unit and the study's time unit, or the refusal
    } cases[] = {
        {"in brackets", "Animal,Time (h),Tissue,Conc (ug/kg)\n", "", {}, "\xC2\xB5g/kg hours"},
        {"after the name", "Animal,Day,Tissue,Residue ng/g\n", "", {}, "ng/g days"},
        {"a units row",
         "Fish,Time,Tissue,Result\n,\xC2\xB0"
         "C\xC2\xB7"
         "d,,mg/kg\n",
         "",
         {},
         "mg/kg degree-days"},
        {"the option agrees, spelled otherwise",
         "Animal,Time,Tissue,Conc (ppm)\n",
         "mg/kg",
         {},
         "ppm days"},
        {"the option alone", "Animal,Time,Tissue,Conc\n", "mg/kg", {}, "mg/kg days"},
        {"--unit against the header",
         "Animal,Time,Tissue,Conc (\xC2\xB5g/kg)\n",
         "mg/kg",
         {},
         "row 1, column 4: the file gives the concentrations in \xC2\xB5g/kg, but --unit mg/kg"},
        {"the units row against the header",
         "Animal,Time (d),Tissue,Conc (mg/kg)\n,h,,mg/kg\n",
         "",
         {},
         "row 2, column 2: the units row gives the time in hours, but the header in days"},
        {"two units",
         "animal,time,liver (mg/kg),kidney (\xC2\xB5g/kg)\n",
         "",
         {},
         "row 1, column 4: the unit \xC2\xB5g/kg differs from mg/kg in row 1, column 3; a file "
         "gives its concentrations in one unit"},
        {"--time-unit against the header", "Animal,Time (h),Tissue,Conc\n", "", TimeUnit::Days,
         "row 1, column 2: the file gives the time in hours, but --time-unit days"},
    };
    for (const auto& c : cases) {
        // The rows to add depend on the layout, and the wide case is found by its name. Renaming
        // that case without changing this line would give it the rows of the long layout.
        const bool wide = std::string(c.name) == "two units";
        std::string text = c.text + (wide ? "A,1,2,3\nB,1,2,3\n" : "A,1,liver,2\nB,1,liver,3\n");
        StudyCsvOptions o = options();
        // An empty unit replaces the mg/kg of options(), so those cases show what the file alone
        // gives.
        o.unit = c.unit;
        o.time_unit = c.time_unit;
        o.mrls.emplace_back("liver (mg/kg)", 1);
        const auto read = read_study_csv(text, o);
        // The two units or the refusal end up in one text, so one field of the table serves both
        // outcomes. A heading that says only "Time" counts as days.
        const std::string got =
            read ? read->study.tissues[0].unit + " " + unit_name(read->study.time_unit)
                 : read.error();
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// An MRL with its unit is converted exactly, by its decimal digits, and the conversion said.
TEST(StudyCsvTest, MrlWithItsUnit) {
    // The values are compared exactly: 300 µg/kg must give the double written 0.3, not a neighbour
    // from a rounded product. A unit that is missing or already the data's gives an empty
    // sentence; going from ppb to µg/kg changes no number but is still said.
    const struct {
        const char* text;
        const char* data_unit;
        double value;
        const char* said;  // the sentence, or the refusal
    } cases[] = {
        {"300\xC2\xB5g/kg", "mg/kg", 0.3, "MRL 300 \xC2\xB5g/kg converted to 0.3 mg/kg"},
        {"0.3 mg/kg", "\xC2\xB5g/kg", 300, "MRL 0.3 mg/kg converted to 300 \xC2\xB5g/kg"},
        {"1.5E2 ug/kg", "mg/kg", 0.15, "MRL 150 \xC2\xB5g/kg converted to 0.15 mg/kg"},
        {"100 ppb", "\xC2\xB5g/kg", 100, "MRL 100 ppb converted to 100 \xC2\xB5g/kg"},
        {"4 ng/mL", "\xC2\xB5g/L", 4, "MRL 4 ng/mL converted to 4 \xC2\xB5g/L"},
        {"0.7", "mg/kg", 0.7, ""},
        {"0.7 mg/kg", "mg/kg", 0.7, ""},
        {"50 \xC2\xB5g/L", "mg/kg", 0,
         "the MRL \"50 \xC2\xB5g/L\" is a mass per volume, the data's unit mg/kg a mass per mass: "
         "one does not convert into the other"},
        {"50 mg/kg", "", 0, "the MRL \"50 mg/kg\" gives a unit, but the data's unit is not given"},
        {"0 mg/kg", "mg/kg", 0,
         "the MRL needs a number above 0 and an optional unit (\"300 \xC2\xB5g/kg\"), not \"0 "
         "mg/kg\""},
        {"5 mg", "mg/kg", 0,
         "the MRL needs a number above 0 and an optional unit (\"300 \xC2\xB5g/kg\"), not \"5 "
         "mg\""},
    };
    for (const auto& c : cases) {
        const auto mrl = mrl_in_unit(c.text, c.data_unit);
        EXPECT_EQ(mrl ? mrl->sentence : mrl.error(), c.said) << c.text;
        // The 0 in the refused cases only fills the field and is not compared.
        if (mrl) {
            EXPECT_EQ(mrl->value, c.value) << c.text;
        }
    }
}

// One tissue with a column per time point, its animals down each column, as the single-tissue
// import reads a column per group.
TEST(StudyCsvTest, OneColumnPerTimePoint) {
    StudyCsvOptions o = options();
    // The header holds times, not tissues, so the name has to come from here or from a tissue row
    // in the file.
    o.tissue = "liver";
    const auto read = read_study_csv(
        "Animal;24 h;48 h;96 h\n1;8,2;3,1;1,2\n2;7,9;2,8;NS\n3;9,0;;<LOQ\nSD;0,5;0,3;0,1\n", o);
    ASSERT_TRUE(read) << read.error();
    const Study& study = read->study;
    EXPECT_EQ(study.time_unit, TimeUnit::Hours);
    ASSERT_EQ(study.tissues.size(), 1u);
    std::vector<std::pair<std::string, double>> animals;
    for (const Sample& sample : study.tissues[0].samples) {
        animals.emplace_back(sample.animal, sample.time);
    }
    // Each cell is an animal of its own, named by its time column and its row: g2a1 is the 3,1 at
    // 48 hours. The file's own 1, 2 and 3 are not used, or one animal would have three times. Nine
    // cells give seven animals, row by row: "NS" drops g3a2 and the blank drops g2a3, and the
    // others keep their numbers.
    EXPECT_EQ(animals, (std::vector<std::pair<std::string, double>>{{"g1a1", 24},
                                                                    {"g2a1", 48},
                                                                    {"g3a1", 96},
                                                                    {"g1a2", 24},
                                                                    {"g2a2", 48},
                                                                    {"g1a3", 24},
                                                                    {"g3a3", 96}}));
    EXPECT_EQ(unplaced(study.tissues[0].samples.back().assays),
              (std::vector<Assay>{{0.05, Below::Loq}}));
    EXPECT_EQ(read->left_out,
              std::vector<std::string>{"row 5: \"SD\" is a summary, not an animal: left out"});

    // Times in mixed units are refused, not converted, as "3 d" after "24 h" shows, and an option
    // that contradicts the header is refused instead of overriding it. A tissue row above the
    // header does the work of --tissue, so the first case passes without either option.
    const struct {
        const char* name;
        std::string text;
        std::optional<std::string> tissue;
        std::optional<TimeUnit> unit;
        std::string reason;  // "" when it reads
    } cases[] = {
        {"a tissue row and days", "tissue,kidney\n,Day 1,Day 3,Day 7\n,2,1,0.5\n", {}, {}, ""},
        {"plain times and --time-unit", "animal,1,3,7\nA,2,1,0.5\n", "liver", TimeUnit::Days, ""},
        {"no tissue",
         "animal,1 d,3 d\nA,2,1\n",
         {},
         {},
         "row 1, column 2: a table with one column per time point holds one tissue: give its "
         "name with --tissue NAME"},
        {"no unit",
         "animal,1,3,7\nA,2,1,0.5\n",
         "liver",
         {},
         "row 1, column 2: the header's times give no unit (\"24 h\", \"Day 3\"): give it with "
         "--time-unit"},
        {"two units",
         "animal,24 h,3 d\nA,2,1\n",
         "liver",
         {},
         "row 1, column 3: the time \"3 d\" is in days, the time before it in hours"},
        {"a time twice",
         "animal,1 d,1 d\nA,2,1\n",
         "liver",
         {},
         "row 1, column 3: the time 1 stands in column 2 too; a time point has one column"},
        {"the option against the header", "animal,24 h,48 h\nA,2,1\n", "liver", TimeUnit::Days,
         "row 1, column 2: the file gives the time in hours, but --time-unit days"},
        {"the file's tissue against the option",
         "tissue,kidney\nanimal,1 d,2 d\nA,2,1\n",
         "liver",
         {},
         "the file names the tissue \"kidney\", but --tissue \"liver\""},
        {"a cell that is no number",
         "animal,1 d,2 d\nA,2,high\n",
         "liver",
         {},
         "row 2, column 3: the concentration \"high\" is no number"},
    };
    for (const auto& c : cases) {
        StudyCsvOptions r = options();
        r.tissue = c.tissue;
        r.time_unit = c.unit;
        const auto got = read_study_csv(c.text, r);
        // A text that reads gives "", which matches an empty reason; a text accepted by mistake
        // fails, as "" differs from the expected sentence.
        EXPECT_EQ(got ? std::string() : got.error(), c.reason) << c.name;
    }
}

// A LIMS export: byte-order mark, semicolons and decimal commas, title lines, a units row,
// control animals, "Mean", "SD" and "%CV" rows, "NS" and "<LOQ" (the figures of this file are
// in the command-line test).
TEST(StudyCsvTest, ReadsALaboratoryExport) {
    const std::string bytes =
        test::file_bytes(std::string(DALCOR_FIXTURES) + "/csv/lims-broiler-study.csv");
    // These options do not start from options(): they name no unit, so µg/kg is the file's own,
    // and the MRLs and the LOQ are numbers in that unit.
    StudyCsvOptions o;
    o.mrls = {{"liver", 200}, {"muscle", 100}};
    o.loq = 10;
    const auto read = read_study_csv(bytes, o);
    ASSERT_TRUE(read) << read.error();
    const Study& study = read->study;
    EXPECT_EQ(study.experiment, "RD-2026-014");
    EXPECT_EQ(study.species, "chicken (broiler)");
    EXPECT_EQ(study.product, "Enrofloxacin 10 % oral solution");
    EXPECT_EQ(read->title_lines.front(),
              "Residue depletion study RD-2026-014, final report table 7");
    ASSERT_EQ(study.tissues.size(), 2u);
    EXPECT_EQ(study.tissues[0].unit, "\xC2\xB5g/kg");
    EXPECT_EQ(study.tissues[0].samples.size(), 12u);
    EXPECT_EQ(study.tissues[1].samples.size(), 11u);
    EXPECT_EQ(read->left_out.size(), 5u);
    // 23 is the 12 liver and the 11 muscle samples together; the ASSERT also makes sure that
    // front() has an element.
    ASSERT_EQ(read->cells.size(), 23u);
    const ImportedCell& first = read->cells.front();
    // Row 10 is counted from the top of the file, title lines included, and the text is the cell
    // as written, not the number read from it.
    EXPECT_EQ(
        std::tie(first.tissue, first.animal, first.row, first.column, first.text, first.sample),
        std::make_tuple(std::string("liver"), std::string("B1"), 10, 5, std::string("820"),
                        std::string("S-011")));
}

}  // namespace
}  // namespace dalcor::study
