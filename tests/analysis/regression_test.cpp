
/*
 * Checks the fitted line, the analysis of variance and the variance tests as they are stored in
 * the records. Each test builds an AppState, passes it to analyse_into, which fills state.results
 * in place and returns a message if it refuses, and then reads the results. Because the results
 * stay in the state between runs, some tests plant old values there to see what a run overwrites
 * and what it leaves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "analysisfixture.h"

namespace dalcor {
namespace {

using testing::state_with;
using testing::worked_example;

// Half a unit of the fourth decimal, the precision of the reference figures.
constexpr double kFourDecimals = 0.00005;

TEST(Regression, WorkedExampleToFourDecimals) {
    AppState state = worked_example();
    ASSERT_FALSE(testing::analyse_into(state));
    const AnalysisResults& r = state.results;
    // Some entries can be checked by hand: the mean time is 7 / 3, sxx is 3 * (16 + 1 + 25) / 9 =
    // 14, and sxy is the residual standard deviation, the root of (0.0015 + 0.1323) / 7.
    const struct {
        const char* name;
        double value;
        double expected;
    } cases[] = {
        {"slope", r.slope, -0.6638},
        {"e^icpt", std::exp(r.icpt), 17.2031},
        {"corr", r.corr.value_or(0), -0.9893},
        {"sstot", r.sstot, 6.3018},
        {"ssreg", r.ssreg, 6.1681},
        {"sslof", r.sslof, 0.0015},
        {"sspe", r.sspe, 0.1323},
        {"sxy", r.sxy, 0.1382},
        {"sxx", r.sxx, 14.0},
        {"f_lof", r.f_lof.value_or(0), 0.0658},
        {"cochran_c", r.cochran_c.value_or(0), 0.6233},
        {"bartlett", r.bartlett.value_or(0), 0.8441},
        {"mean_t", r.mean_t, 2.3333},
        {"icpt", r.icpt, 2.8451},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.value, c.expected, kFourDecimals) << c.name;
    }
    EXPECT_TRUE(r.residuals_defined);
    // The decomposition and the pooled variance agree with the direct sums.
    EXPECT_NEAR(r.sstot, r.ssreg + r.sslof + r.sspe, 1e-12);
    // Nine values less three group means leave 6 degrees of freedom.
    EXPECT_NEAR(r.pooled_ss / (9 - 3), r.mspe.value_or(0), 1e-15);
    // The first index of `obs` picks time, concentration or its logarithm; the second counts the
    // values through the groups from 1. Value 4 is thus the first animal at time 2.
    EXPECT_EQ(r.obs[1][4], 2);
    EXPECT_EQ(r.obs[2][9], 1.0);
    EXPECT_EQ(r.obs[3][1], std::log(10.0));
}

TEST(Regression, FactorMovesOnlyTheIntercept) {
    AppState plain = worked_example();
    AppState scaled = worked_example();
    scaled.settings.factor = 2.5;
    ASSERT_FALSE(testing::analyse_into(plain));
    ASSERT_FALSE(testing::analyse_into(scaled));
    const AnalysisResults& p = plain.results;
    const AnalysisResults& s = scaled.results;
    // ln(2.5 c) = ln c + ln 2.5, so every point moves up by about 0.9163 and the differences, on
    // which the other figures rest, stay as they were.
    EXPECT_NEAR(s.icpt, p.icpt + std::log(2.5), 1e-12);
    const double unchanged[][2] = {
        {s.slope, p.slope},         {s.sstot, p.sstot},
        {s.sspe, p.sspe},           {s.sslof, p.sslof},
        {s.ssreg, p.ssreg},         {s.sxy, p.sxy},
        {*s.f_lof, *p.f_lof},       {*s.cochran_c, *p.cochran_c},
        {*s.bartlett, *p.bartlett}, {s.std_resid[2][3], p.std_resid[2][3]}};
    for (const auto& pair : unchanged) {
        EXPECT_NEAR(pair[0], pair[1], 1e-10);
    }
}

TEST(Regression, RisingLineStopsBeforeTheAnalysisOfVariance) {
    AppState state = state_with({{1, {1, 2}}, {2, {3, 4}}, {3, {5, 6}}});
    // Marker values that must survive: the run stores the slope and then stops, before it writes
    // sums of squares or fitted values.
    state.results.sstot = 123;
    state.results.fitted[1][1] = 7;
    const auto message = testing::analyse_into(state);
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "positive slope detected.....run aborted!!!");
    EXPECT_GT(state.results.slope, 0);
    EXPECT_EQ(state.results.sstot, 123);
    EXPECT_EQ(state.results.fitted[1][1], 7);
}

TEST(Regression, FlatLineGoesOn) {
    // ln 0.5 = -ln 2 exactly, so every sum with y cancels and the slope is exactly 0.
    AppState state =
        state_with({{1, {0.5, 2, 1, 0.5, 2}}, {2, {0.5, 2, 1, 0.5, 2}}, {4, {0.5, 2, 1, 0.5, 2}}});
    ASSERT_FALSE(testing::analyse_into(state));
    // Only a slope above 0 is refused, so exactly 0 must pass.
    EXPECT_EQ(state.results.slope, 0);
    // Three equal variances give the largest a share of one third, and Bartlett's statistic is 0
    // when variances do not differ. The fallback of 1 makes a missing value fail.
    EXPECT_NEAR(state.results.cochran_c.value_or(0), 1.0 / 3, 1e-15);
    EXPECT_NEAR(state.results.bartlett.value_or(1), 0, 1e-12);
}

TEST(Regression, VariancesOfUnusedGroupsAreCleared) {
    AppState state = state_with({{1, {10, 8}}, {2, {5, 4}}, {3, {3, 2}}, {4, {2, 1.5}}});
    ASSERT_FALSE(testing::analyse_into(state));
    // Just the data are replaced, so the fourth variance of the first run is still in the results
    // when the second run starts.
    state.data = worked_example().data;
    state.data.group_size[4] = 2;  // a stale slot beyond gtot
    ASSERT_FALSE(testing::analyse_into(state));
    EXPECT_EQ(state.results.group_var[4], 0);
}

// Statistics whose formula cannot be evaluated stay undefined instead of NaN or infinity.
TEST(Regression, UndefinedStatistics) {
    struct Case {
        const char* name;
        AppState state;
        bool corr, f_lof, cochran, bartlett, residuals;
    };
    // Bartlett's test takes the logarithm of each variance, so a single 0 spoils it, while
    // Cochran's needs only a sum above 0. If all variances are 0, the F ratio has no pure error to
    // divide by. If all values are equal, the correlation and the residual scale go too.
    Case cases[] = {
        {"one group all equal",
         state_with({{1, {10, 10, 10}}, {2, {5, 4, 4.5}}, {4, {1.2, 1.5, 1.0}}}), true, true, true,
         false, true},
        {"all group variances 0", state_with({{1, {10, 10}}, {2, {5, 5}}, {4, {1, 1}}}), true,
         false, false, false, true},
        {"every value equal", state_with({{1, {1, 1}}, {2, {1, 1}}, {4, {1, 1}}}), false, false,
         false, false, false},
    };
    for (Case& c : cases) {
        ASSERT_FALSE(testing::analyse_into(c.state)) << c.name;
        const AnalysisResults& r = c.state.results;
        EXPECT_EQ(r.corr.has_value(), c.corr) << c.name;
        EXPECT_EQ(r.f_lof.has_value(), c.f_lof) << c.name;
        EXPECT_EQ(r.cochran_c.has_value(), c.cochran) << c.name;
        EXPECT_EQ(r.bartlett.has_value(), c.bartlett) << c.name;
        EXPECT_EQ(r.residuals_defined, c.residuals) << c.name;
        // Even where the residuals count as undefined, the stored numbers must be finite.
        EXPECT_TRUE(std::isfinite(r.std_resid[1][1])) << c.name;
    }
}

}  // namespace
}  // namespace dalcor
