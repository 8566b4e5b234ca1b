#include <gtest/gtest.h>

#include "analysis/regulatory/regulatoryfigures.h"
#include "analysis/run.h"
#include "analysis/study/studyanalysis.h"
#include "data/datafile.h"
#include "data/study/studyqv.h"

namespace dalcor::study {
namespace {

DataSet example(const char* name) {
    DataSet data;
    const auto read = read_data_file(std::string(DALCOR_EXAMPLES) + "/" + name, data);
    // An EXPECT rather than an ASSERT, because ASSERT macros cannot be used in a function that
    // returns a value. The error text is evaluated on failure alone, when read does hold an error.
    EXPECT_TRUE(read) << name << ": " << read.error().reason;
    return data;
}

// The three examples joined into one study as three tissues: each tissue's figures are those of
// its ".qv" file analysed on its own.
TEST(StudyAnalysisTest, EachTissueAsItsDataSetAnalysedAlone) {
    const char* files[] = {"worked-example.qv", "five-groups.qv", "seven-groups-of-fifteen.qv"};
    const double mrls[] = {0.5, 0.3, 1.0};
    Study study;
    for (int i = 0; i < 3; ++i) {
        DataSet data = example(files[i]);
        data.tissue = "tissue " + std::to_string(i + 1);
        auto tissue = data_set_tissue(data, mrls[i]);
        ASSERT_TRUE(tissue) << tissue.error();
        study.tissues.push_back(*tissue);
    }
    const StudyAnalysis analysis = analyse_tissues(study);
    ASSERT_EQ(analysis.tissues.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        AppState alone;
        apply_start_values(alone);
        reset_for_new_file(alone);
        alone.data = example(files[i]);
        alone.settings.mrl = mrls[i];
        alone.settings.percentile = Percentile::P95;
        run_analysis(alone);
        const auto expected = regulatory::compute_regulatory_figures(alone);
        const TissueAnalysis& tissue = analysis.tissues[i];
        ASSERT_TRUE(tissue.computed()) << tissue.refusal;
        EXPECT_EQ(tissue.state.results.slope, alone.results.slope) << files[i];
        EXPECT_EQ(tissue.state.results.icpt, alone.results.icpt) << files[i];
        EXPECT_EQ(tissue.state.results.withdrawal_time, alone.results.withdrawal_time);
        EXPECT_EQ(tissue.figures.withdrawal_period_days, expected.withdrawal_period_days);
        EXPECT_EQ(tissue.figures.exact_withdrawal_time, expected.exact_withdrawal_time);
        EXPECT_EQ(tissue.figures.lack_of_fit.p, expected.lack_of_fit.p);
        EXPECT_EQ(tissue.figures.bartlett.p, expected.bartlett.p);
        EXPECT_EQ(tissue.figures.cochran.p, expected.cochran.p);
        EXPECT_EQ(tissue.figures.shapiro_wilk_p, expected.shapiro_wilk_p);
    }
    // The worked example at MRL 0.5 needs 7 days; the product takes the longest tissue.
    EXPECT_EQ(analysis.tissues[0].figures.withdrawal_period_days, 7);
    int longest = 0;
    for (const auto& t : analysis.tissues) {
        longest = std::max(longest, t.figures.withdrawal_period_days.value_or(-1));
    }
    EXPECT_EQ(analysis.withdrawal_period, longest);
    ASSERT_TRUE(analysis.deciding_tissue);
    EXPECT_EQ(analysis.tissues[*analysis.deciding_tissue].figures.withdrawal_period_days, longest);
}

// The product's period by each method is the longest of the tissues' periods by that method. At
// MRL 0.32 the worked example needs 7.01 -> 8 days by the program's formula but 6.98 -> 7 by the
// exact limit (R: t <- rep(c(1, 2, 4), each = 3); y <- log(c(10, 8, 9, 5, 4, 4.5, 1.2, 1.5, 1));
// f <- lm(y ~ t); s <- summary(f)$sigma; Sxx <- sum((t - mean(t))^2); U(x) = predict(f, x) +
// s sqrt(h) qt(0.95, 7, qnorm(0.95) / sqrt(h)), h = 1/9 + (x - mean(t))^2 / Sxx: the first
// grid time with exp(U) < 0.32 is 6.98); at MRL 0.58 it needs 7 and 6 days.
TEST(StudyAnalysisTest, TheProductsPeriodsAreEachTheLongestOfTheirOwnMethod) {
    Study study;
    const DataSet data = example("worked-example.qv");
    for (double mrl : {0.58, 0.32}) {
        auto tissue = data_set_tissue(data, mrl);
        ASSERT_TRUE(tissue);
        tissue->name = "mrl " + std::to_string(mrl);
        study.tissues.push_back(*tissue);
    }
    const StudyAnalysis analysis = analyse_tissues(study);
    EXPECT_EQ(analysis.tissues[1].figures.withdrawal_period_days, 8);
    EXPECT_EQ(analysis.tissues[1].figures.exact_withdrawal_period_days, 7);
    EXPECT_EQ(analysis.withdrawal_period, 8);
    EXPECT_EQ(analysis.exact_withdrawal_period, 7);
    EXPECT_EQ(analysis.deciding_tissue, 1u);
}

TEST(StudyAnalysisTest, ATissueWithoutAPeriodLeavesTheProductWithoutOneAndSaysWhy) {
    Study study;
    study.time_unit = TimeUnit::Hours;
    DataSet data = example("worked-example.qv");
    for (double tmax : {50.0, 2.0}) {
        auto tissue = data_set_tissue(data, 0.5);
        ASSERT_TRUE(tissue);
        tissue->name = "t" + std::to_string(static_cast<int>(tmax));
        tissue->tmax = tmax;
        study.tissues.push_back(*tissue);
    }
    const StudyAnalysis analysis = analyse_tissues(study);
    EXPECT_FALSE(analysis.withdrawal_period);
    EXPECT_EQ(analysis.deciding_tissue, 1u);
    EXPECT_EQ(analysis.tissues[1].reason, "no time up to tmax 2 hours: raise tmax");
}

// The worked example samples at 1, 2 and 4 days: an MRL of 0.5 puts its withdrawal time (6.27)
// after the last, one of 5 (2.56) between, one of 50 (0) before the first; the product follows
// its deciding tissue.
TEST(StudyAnalysisTest, AWithdrawalTimeOutsideTheSamplingTimesIsExtrapolated) {
    const struct {
        double mrl;
        Extrapolation expected;
        const char* text;
    } cases[] = {
        {0.5, Extrapolation::AfterLastSample,
         "withdrawal time after the last sampling time (4 days): extrapolated"},
        {5, Extrapolation::None, ""},
        {50, Extrapolation::BeforeFirstSample,
         "withdrawal time before the first sampling time (1 day): extrapolated"},
    };
    for (const auto& c : cases) {
        auto tissue = data_set_tissue(example("worked-example.qv"), c.mrl);
        ASSERT_TRUE(tissue) << tissue.error();
        Study study;
        study.tissues.push_back(*tissue);
        const StudyAnalysis analysis = analyse_tissues(study);
        EXPECT_EQ(extrapolation_of(analysis.tissues[0]), c.expected) << c.mrl;
        EXPECT_EQ(product_extrapolation(analysis), c.expected) << c.mrl;
        EXPECT_EQ(extrapolation_text(analysis.tissues[0], TimeUnit::Days), c.text) << c.mrl;
    }
}

}  // namespace
}  // namespace dalcor::study
