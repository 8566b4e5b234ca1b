#include <gtest/gtest.h>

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
    EXPECT_EQ(liver.samples[0].assays,
              (std::vector<Assay>{{1.25, Below::None}, {1.35, Below::None}}));
    EXPECT_EQ(liver.samples[1].assays, (std::vector<Assay>{{0.05, Below::Loq}}));
    EXPECT_EQ(study.tissues[1].name, "kidney");
    EXPECT_EQ(read->without_mrl, std::vector<std::string>{"fat"});
    EXPECT_EQ(read->summary,
              (std::vector<std::string>{
                  "liver: 1 value below the limit of quantification 0.05 was set to 0.025",
                  "liver: 1 animal with 2 assays: means used"}));
}

TEST(StudyCsvTest, WideLayoutOneColumnPerTissue) {
    // A blank cell inside a row is no value: A3 has kidney only.
    const std::string text =
        "animal,time,liver,kidney\nA1,1,2.5,3.5\nA1,1,2.7,\nA2,2,<0.05,ND\nA3,2,,4.5\n";
    StudyCsvOptions o = options();
    o.lod = 0.01;
    const auto read = read_study_csv(text, o);
    ASSERT_TRUE(read) << read.error();
    const Study& study = read->study;
    EXPECT_EQ(study.time_unit, TimeUnit::Days);
    ASSERT_EQ(study.tissues.size(), 2u);
    EXPECT_EQ(study.tissues[0].samples[0].assays.size(), 2u);
    EXPECT_EQ(study.tissues[1].samples[0].assays.size(), 1u);
    EXPECT_EQ(study.tissues[0].samples[1].assays, (std::vector<Assay>{{0.05, Below::Loq}}));
    EXPECT_EQ(study.tissues[1].samples[1].assays, (std::vector<Assay>{{0.01, Below::Lod}}));
    EXPECT_EQ(study.tissues[0].samples.size(), 2u);
    ASSERT_EQ(study.tissues[1].samples.size(), 3u);
    EXPECT_EQ(study.tissues[1].samples[2].assays, (std::vector<Assay>{{4.5, Below::None}}));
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
        {"animal,time,liver\nA,x,1\n", "row 2, column 2: \"x\" is no time"},
        {"animal,time,liver\nA,1,abc\n", "row 2, column 3: \"abc\" is no concentration"},
        {"animal,time,liver\nA,1,-2\n", "row 2, column 3: a concentration below 0"},
        {"animal,time,liver\nA,1,2\nA,2,3\n",
         "row 3, column 3: animal \"A\" has time 2 here and 1 in row 2"},
        {"animal,time,liver\nA,1,ND\n",
         "row 2, column 3: \"ND\" lies below the limit of detection, which is not given"},
        {"animal,time,liver\n,1,2\n", "row 2, column 1: no animal is given"},
    };
    for (const auto& c : cases) {
        const auto read = read_study_csv(c.text, options());
        ASSERT_FALSE(read) << c.text;
        EXPECT_EQ(read.error(), c.reason);
    }
}

}  // namespace
}  // namespace dalcor::study
