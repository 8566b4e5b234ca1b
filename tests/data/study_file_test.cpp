#include <gtest/gtest.h>

#include "data/study/datarules.h"
#include "data/study/studyfile.h"
#include "data/study/studyqv.h"

namespace dalcor::study {
namespace {

Study two_tissue_study() {
    Study study;
    study.experiment = "RD-7";
    study.date = "2026-03-01";
    study.species = "cattle";
    study.product = "Oxy LA";
    study.notes = "two assays of liver";
    study.time_unit = TimeUnit::Hours;
    study.percentile = 99;
    Tissue liver;
    liver.name = "liver";
    liver.mrl = 0.5;
    liver.unit = "mg/kg";
    liver.tmax = 400;
    liver.loq = 0.05;
    liver.samples = {{"A1", 24, {{1.25, Below::None}, {1.35, Below::None}}},
                     {"A2", 24, {{0.1, Below::None}}},
                     {"A3", 72, {{0.05, Below::Loq}}},
                     {"A4", 72, {{0.25, Below::None}, {0.01, Below::Lod}}}};
    liver.exclusions = {{std::string("A2"), std::nullopt, "haemolysed", "2026-12-21"}};
    Tissue muscle;
    muscle.name = "muscle";
    muscle.mrl = 0.1;
    muscle.factor = 1.25;
    muscle.below_limit = BelowLimitRule::Drop;
    muscle.drop_censored_time_points = true;
    muscle.samples = {{"A1", 24, {{0.3, Below::None}}}};
    muscle.exclusions = {{std::nullopt, 24.0, "sampling error", ""}};
    study.tissues = {liver, muscle};
    return study;
}

TEST(StudyFileTest, WritesAndReadsBackEveryFieldAndTheSameBytes) {
    const Study study = two_tissue_study();
    const std::string text = study_file_text(study);
    const auto read = parse_study_text(text);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, study);
    EXPECT_EQ(study_file_text(*read), text);
    EXPECT_NE(text.find("\"format\": \"dalcor-study\""), std::string::npos);
    EXPECT_NE(text.find("{\n              \"below\": \"loq\",\n              \"limit\": 0.05"),
              std::string::npos)
        << "a censored value keeps its limit, not a substituted number:\n"
        << text;
}

// Each hostile or mistaken file is refused with the place and the reason.
TEST(StudyFileTest, RefusesWhatItCannotHoldNamingThePlace) {
    const std::string good = study_file_text(two_tissue_study());
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {"", "the file is no study file: it holds no valid JSON"},
        {"[1, 2]", "the file is no study file: it holds no JSON object"},
        {with("dalcor-study", "other"),
         "the file is no study file: its \"format\" is not \"dalcor-study\""},
        {with("\"version\": 1", "\"version\": 2"),
         "the study file has version 2, which this dalcor cannot read (it reads version 1)"},
        {with("\"hours\"", "\"weeks\""), "time_unit: needs \"days\" or \"hours\", not \"weeks\""},
        {with("\"percentile\": 99", "\"percentile\": 90"), "percentile: needs 95 or 99"},
        {with("\"mrl\": 0.5", "\"mrl\": 0"), "tissues[1].mrl: must be above 0"},
        {with("\"mrl\": 0.5", "\"mrl\": \"0.5\""), "tissues[1].mrl: needs a number"},
        {with("\"tmax\": 400.0", "\"tmax\": 1e999"),
         "the file is no study file: it holds no valid JSON"},
        {with("\"below_limit\": \"half\"", "\"below_limit\": \"zero\""),
         "tissues[1].below_limit: needs \"half\", \"limit\" or \"drop\", not \"zero\""},
        {with("\"animal\": \"A2\",\n          \"time\": 24.0",
              "\"animal\": \"A1\",\n          \"time\": 24.0"),
         "tissues[1].samples[2]: animal \"A1\" is also samples[1]; give each assay in its "
         "\"assays\""},
        {with("\"limit\": 0.05", "\"limit\": -1"),
         "tissues[1].samples[3].assays[1].limit: must be above 0"},
        {with("1.25", "-1.25"),
         "tissues[1].samples[1].assays[1]: needs a concentration of 0 or more"},
        {with("\"tissue\": \"muscle\"", "\"tissue\": \"liver\""),
         "tissues[2].tissue: \"liver\" is named twice"},
        {with("\"reason\": \"haemolysed\"", "\"reason\": \"\""),
         "tissues[1].exclusions[1].reason: must not be empty"},
    };
    for (const auto& c : cases) {
        const auto read = parse_study_text(c.text);
        ASSERT_FALSE(read) << c.reason;
        EXPECT_EQ(read.error(), c.reason);
    }
}

TEST(StudyFileTest, RefusesMoreTimePointsOrAnimalsThanATissueHolds) {
    Study study = two_tissue_study();
    Tissue& tissue = study.tissues[1];
    tissue.samples.clear();
    for (int t = 0; t <= kMaxTimePoints; ++t) {
        tissue.samples.push_back({"T" + std::to_string(t), double(t), {{1, Below::None}}});
    }
    auto read = parse_study_text(study_file_text(study));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), "tissues[2].samples[21]: more than 20 time points");
    tissue.samples.clear();
    for (int a = 0; a <= kMaxAnimalsPerTime; ++a) {
        tissue.samples.push_back({"A" + std::to_string(a), 1, {{1, Below::None}}});
    }
    read = parse_study_text(study_file_text(study));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), "tissues[2].samples[101]: more than 100 animals at time 1");
}

TEST(DataRulesTest, MeansOfAssaysLimitsRulesAndExclusionsEachStated) {
    const Study study = two_tissue_study();
    const PreparedTissue liver = prepare_tissue(study.tissues[0], study.time_unit);
    ASSERT_EQ(liver.groups.size(), 2u);
    ASSERT_EQ(liver.groups[0].animals.size(), 1u);  // A2 left out by the assessor
    EXPECT_EQ(liver.groups[0].animals[0].value, (1.25 + 1.35) / 2);
    EXPECT_EQ(liver.groups[1].animals[0].value, 0.025);  // half the LOQ
    EXPECT_TRUE(liver.groups[1].animals[0].censored);
    EXPECT_EQ(liver.groups[1].animals[0].limit, 0.05);
    EXPECT_EQ(liver.groups[1].animals[1].value, (0.25 + 0.005) / 2);  // half the LOD
    EXPECT_FALSE(liver.groups[1].animals[1].censored);
    // The values in the laboratory's digits, a mean with one decimal more (by hand: (1.25 +
    // 1.35) / 2 = 1.3, (0.25 + 0.005) / 2 = 0.1275).
    EXPECT_EQ(liver.groups[0].animals[0].value_text, "1.300");
    EXPECT_EQ(liver.groups[1].animals[0].value_text, "0.025");
    EXPECT_EQ(liver.groups[1].animals[1].value_text, "0.1275");
    const std::vector<std::string> rules = {
        "animal A2 left out by the assessor: haemolysed (2026-12-21)",
        "1 value below the limit of quantification 0.05 was set to 0.025",
        "1 value below the limit of detection 0.01 was set to 0.005",
        "2 animals with 2 assays each: means used"};
    EXPECT_EQ(liver.rules, rules);

    PrepareOptions limit;
    limit.rule = BelowLimitRule::Limit;
    limit.apply_exclusions = false;
    const PreparedTissue at_limit = prepare_tissue(study.tissues[0], study.time_unit, limit);
    EXPECT_EQ(at_limit.groups[0].animals.size(), 2u);
    EXPECT_EQ(at_limit.groups[1].animals[0].value, 0.05);

    PrepareOptions drop;
    drop.rule = BelowLimitRule::Drop;
    drop.time_points = TimePointRule::MostCensored;
    const PreparedTissue dropped = prepare_tissue(study.tissues[0], study.time_unit, drop);
    ASSERT_EQ(dropped.groups.size(), 2u);
    EXPECT_EQ(dropped.groups[1].animals.size(), 1u);
    EXPECT_EQ(dropped.groups[1].animals[0].value, 0.25);
    EXPECT_EQ(dropped.rules[1], "1 value below the limit of quantification 0.05 was left out");
    EXPECT_EQ(dropped.rules[3], "1 animal with no value left was left out");
}

TEST(DataRulesTest, TimePointsBelowTheLimitLeftOutByTheTissuesRule) {
    Tissue tissue;
    tissue.drop_censored_time_points = true;
    tissue.samples = {{"A", 1, {{2, Below::None}}},
                      {"B", 1, {{0.05, Below::Loq}}},
                      {"C", 48, {{0.05, Below::Loq}}},
                      {"D", 48, {{0.01, Below::Lod}}}};
    const PreparedTissue prepared = prepare_tissue(tissue, TimeUnit::Hours);
    ASSERT_EQ(prepared.groups.size(), 1u);
    EXPECT_EQ(prepared.rules.front(), "time point 48 hours left out: every animal below the limit");
    PrepareOptions most;
    most.time_points = TimePointRule::MostCensored;
    EXPECT_EQ(prepare_tissue(tissue, TimeUnit::Hours, most).groups.size(), 1u);
    most.time_points = TimePointRule::Keep;
    EXPECT_EQ(prepare_tissue(tissue, TimeUnit::Hours, most).groups.size(), 2u);
}

TEST(StudyQvTest, ATissueBecomesADataSetWhenItFitsTheWindow) {
    Study study = two_tissue_study();
    Tissue tissue;
    tissue.name = "kidney";
    for (int g = 0; g < 3; ++g) {
        for (int a = 0; a < 2; ++a) {
            tissue.samples.push_back(
                {place_name(g + 1, a + 1), double(g * 2), {{1.0 + g + a, Below::None}}});
        }
    }
    const auto data = tissue_data_set(study, tissue, prepare_tissue(tissue, study.time_unit));
    ASSERT_TRUE(data) << data.error();
    EXPECT_EQ(data->tissue, "kidney");
    EXPECT_EQ(data->gtot, 3);
    EXPECT_EQ(data->ntot, 6);
    EXPECT_EQ(data->conc[2][3], 4.0);
    const auto back = data_set_tissue(*data, 0.5);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->samples, tissue.samples);

    tissue.samples.resize(5);
    const auto small = tissue_data_set(study, tissue, prepare_tissue(tissue, study.time_unit));
    ASSERT_FALSE(small);
    EXPECT_EQ(small.error(), "1 animals at time 4 hours (a \".qv\" file holds 2 to 15)");
}

}  // namespace
}  // namespace dalcor::study
