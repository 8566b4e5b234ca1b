#include <gtest/gtest.h>

#include "analysis/regulatory/regulatoryfigures.h"
#include "analysis/run.h"
#include "analysis/study/sensitivity.h"
#include "analysis/study/studyanalysis.h"
#include "data/datafile.h"
#include "data/study/studyqv.h"

namespace dalcor::study {
namespace {

DataSet worked_example() {
    DataSet data;
    EXPECT_TRUE(read_data_file(std::string(DALCOR_EXAMPLES) + "/worked-example.qv", data));
    return data;
}

// The periods of a data set analysed directly, as the Results window would.
Periods direct_periods(const DataSet& data, double mrl) {
    AppState state;
    apply_start_values(state);
    reset_for_new_file(state);
    state.data = data;
    state.settings.mrl = mrl;
    state.settings.percentile = Percentile::P95;
    run_analysis(state);
    const auto f = regulatory::compute_regulatory_figures(state);
    return Periods{f.withdrawal_period_days, f.exact_withdrawal_period_days, {}};
}

// The data set without animal `a` of group `g`, or without group `g` (a = 0), built by hand.
DataSet without(DataSet data, int g, int a) {
    if (a == 0) {
        // Groups and animals count from 1, and conc is indexed by animal first, then group. Later
        // groups move down one place: with four groups and g = 3, group 4 becomes group 3.
        // Removing the last group moves nothing, as lowering gtot is enough.
        for (int h = g; h < data.gtot; ++h) {
            data.group_time[h] = data.group_time[h + 1];
            data.group_size[h] = data.group_size[h + 1];
            for (int k = 1; k <= kMaxAnimals; ++k) {
                data.conc[k][h] = data.conc[k][h + 1];
            }
        }
        data.ntot = 0;
        --data.gtot;
        // Runs after gtot has been lowered, so the total covers the remaining groups alone.
        for (int h = 1; h <= data.gtot; ++h) {
            data.ntot += data.group_size[h];
        }
        return data;
    }
    // Closes the gap by moving the later animals up: removing animal 2 of 4 puts 3 and 4 in places
    // 2 and 3. The old last cell keeps its value but lies beyond the reduced group_size.
    for (int k = a; k < data.group_size[g]; ++k) {
        data.conc[k][g] = data.conc[k + 1][g];
    }
    --data.group_size[g];
    --data.ntot;
    return data;
}

TEST(StudySensitivityTest, InfluenceIsAFreshAnalysisOfTheReducedData) {
    const double mrl = 0.58;  // 7 days by the formula, 6 days exact
    const DataSet data = worked_example();
    Study study;
    study.tissues.push_back(*data_set_tissue(data, mrl));
    const Sensitivity s = analyse_sensitivity(study, 0);
    EXPECT_EQ(s.periods.withdrawal_period, 7);
    EXPECT_EQ(s.periods.exact_withdrawal_period, 6);
    ASSERT_EQ(s.influence.size(), static_cast<std::size_t>(data.ntot + data.gtot));

    const struct {
        int group, animal;
    } cases[] = {{1, 1}, {2, 3}, {data.gtot, data.group_size[data.gtot]}, {3, 0}, {1, 0}};
    for (const auto& c : cases) {
        const Periods expected = direct_periods(without(data, c.group, c.animal), mrl);
        const LeftOut* row = nullptr;
        for (const LeftOut& r : s.influence) {
            if ((c.animal && r.animal == place_name(c.group, c.animal)) ||
                (!c.animal && r.time == data.group_time[c.group])) {
                row = &r;
            }
        }
        ASSERT_NE(row, nullptr) << c.group << " " << c.animal;
        EXPECT_EQ(row->periods.withdrawal_period, expected.withdrawal_period)
            << c.group << " " << c.animal;
        EXPECT_EQ(row->periods.exact_withdrawal_period, expected.exact_withdrawal_period)
            << c.group << " " << c.animal;
    }
    for (std::size_t i = 1; i < s.deciding.size(); ++i) {
        EXPECT_GE(s.deciding[i - 1].shift, s.deciding[i].shift);
    }
    // A time point left out leaves two: no period and no size of move, ranked first, with the
    // reason in words.
    ASSERT_GE(s.deciding.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(s.deciding[i].time.has_value()) << i;
        EXPECT_TRUE(s.deciding[i].shift.appears_or_vanishes) << i;
        EXPECT_FALSE(s.deciding[i].periods.withdrawal_period) << i;
        EXPECT_FALSE(s.deciding[i].periods.note.empty()) << i;
    }
    EXPECT_EQ(s.outliers.size(), static_cast<std::size_t>(data.ntot));
    EXPECT_FALSE(s.censored_fit) << "nothing censored: no censored fit";
}

TEST(StudySensitivityTest, BelowLimitRulesEachAFreshAnalysisAndTheOwnRuleMarked) {
    DataSet data = worked_example();
    Study study;
    Tissue tissue = *data_set_tissue(data, 0.5);
    // The last animal of the last time point lies below a limit of quantification of 0.2.
    tissue.samples.back().assays = {{0.2, Below::Loq}};
    study.tissues.push_back(tissue);
    const Sensitivity s = analyse_sensitivity(study, 0);
    ASSERT_EQ(s.below_limit.size(), 4u);
    EXPECT_EQ(s.below_limit[0].rule, "half");
    EXPECT_TRUE(s.below_limit[0].own);
    EXPECT_EQ(s.below_limit[0].periods, s.periods);
    data.conc[data.group_size[data.gtot]][data.gtot] = 0.2;
    EXPECT_EQ(s.below_limit[1].periods.withdrawal_period,
              direct_periods(data, 0.5).withdrawal_period);
    EXPECT_EQ(s.below_limit[2].rule, "drop");
    EXPECT_EQ(s.below_limit[2].periods.withdrawal_period,
              direct_periods(without(data, data.gtot, data.group_size[data.gtot]), 0.5)
                  .withdrawal_period);

    // The censored animal enters the likelihood at its limit, the substituted line at half of
    // it, with sigma on N - 2 degrees of freedom. R:
    //   t <- rep(c(1, 2, 4), each = 3); c <- c(10, 8, 9, 5, 4, 4.5, 1.2, 1.5, 0.2)
    //   f <- survreg(Surv(log(c), c(rep(TRUE, 8), FALSE), type = "left") ~ t, dist = "gaussian")
    //   c(coef(f), f$scale)  # 3.1493300238741142 -0.88107511340099454 0.59320828238997136
    //   c[9] <- 0.1; l <- lm(log(c) ~ t)
    //   c(coef(l), summary(l)$sigma)  # 3.2288517537404005 -0.93787634901976924 0.81677300486315441
    ASSERT_TRUE(s.censored_fit);
    ASSERT_TRUE(s.censored_fit->maximum_likelihood.converged());
    const CensoredFit& ml = *s.censored_fit->maximum_likelihood.fit;
    EXPECT_NEAR(ml.intercept, 3.1493300238741142, 1e-6);
    EXPECT_NEAR(ml.slope, -0.88107511340099454, 1e-6);
    EXPECT_NEAR(ml.sigma, 0.59320828238997136, 1e-6);
    const LineWithTime& sub = s.censored_fit->substituted;
    EXPECT_NEAR(sub.intercept, 3.2288517537404005, 1e-12);
    EXPECT_NEAR(sub.slope, -0.93787634901976924, 1e-12);
    EXPECT_NEAR(sub.sigma, 0.81677300486315441, 1e-12);
}

TEST(StudySensitivityTest, ExclusionsGiveThePeriodWithAndWithoutThem) {
    const DataSet data = worked_example();
    Study study;
    Tissue tissue = *data_set_tissue(data, 0.58);
    tissue.exclusions.push_back({std::string("g1a1"), std::nullopt, "haemolysed", "2026-12-21"});
    study.tissues.push_back(tissue);
    const Sensitivity s = analyse_sensitivity(study, 0);
    EXPECT_EQ(s.periods, direct_periods(without(data, 1, 1), 0.58));
    // This is the result with the excluded animal put back, hence the 7 that the full data give at
    // 0.58 in the first test.
    EXPECT_EQ(s.without_exclusions.withdrawal_period, 7);
    EXPECT_EQ(s.exclusions.size(), 1u);
}

}  // namespace
}  // namespace dalcor::study
