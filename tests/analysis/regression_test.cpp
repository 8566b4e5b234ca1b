
/*
 * Checks the log-linear regression and its variance statistics against known figures, degenerate
 * data and rounding. Each test builds an AppState from a small data set, runs it through
 * analyse_into and then reads state.results, which the run fills in place. analyse_into hands back
 * an optional message, so ASSERT_FALSE on it means the run went through, and nothing that depends
 * on a full run may be read before that check. One test also feeds the same data to analyse
 * directly and compares what the two paths say about a group without variance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysisfixture.h"

namespace dalcor {
namespace {

using testing::state_with;
using testing::worked_example;

// Half a unit in the fourth decimal, so a computed value passes only if it rounds to the printed
// figure, give or take the boundary.
constexpr double kFourDecimals = 0.00005;

TEST(Regression, WorkedExampleToFourDecimals) {
    AppState state = worked_example();
    ASSERT_FALSE(testing::analyse_into(state));
    const AnalysisResults& r = state.results;
    // value_or(0) turns a missing statistic into 0, which lies outside the tolerance of every
    // expected value here, so an undefined result fails too. sxy is the residual standard
    // deviation, not a sum of products: sqrt((0.0015 + 0.1323) / 7) = 0.138 with 9 - 2 degrees of
    // freedom.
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
    // Nine values in three groups leave 9 - 3 = 6 degrees of freedom for the variance within
    // groups.
    EXPECT_NEAR(r.pooled_ss / (9 - 3), r.mspe.value_or(0), 1e-15);
    // obs is indexed by row and then by point, both from 1: row 1 holds the time, row 2 the
    // concentration and row 3 its natural logarithm. Point 4 is the first of the second group.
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
    // ln(2.5 c) = ln c + ln 2.5, so every point moves up by the same 0.9163 and the line moves
    // with them.
    EXPECT_NEAR(s.icpt, p.icpt + std::log(2.5), 1e-12);
    // All of these rest on differences between logarithms, where the shift cancels. The pairs are
    // compared within a tolerance because the shifted sums round differently.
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
    // Marker values: they must survive the run, which shows that an aborted run returns before it
    // writes these fields.
    state.results.sstot = 123;
    state.results.fitted[1][1] = 7;
    const auto message = testing::analyse_into(state);
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "positive slope detected.....run aborted!!!");
    // The slope is already stored when the run aborts, unlike the two marked fields below.
    EXPECT_GT(state.results.slope, 0);
    EXPECT_EQ(state.results.sstot, 123);
    EXPECT_EQ(state.results.fitted[1][1], 7);
}

TEST(Regression, FlatLineGoesOn) {
    // ln 0.5 = -ln 2 exactly, so every sum with y cancels and the slope is exactly 0.
    AppState state =
        state_with({{1, {0.5, 2, 1, 0.5, 2}}, {2, {0.5, 2, 1, 0.5, 2}}, {4, {0.5, 2, 1, 0.5, 2}}});
    ASSERT_FALSE(testing::analyse_into(state));
    // Exactly 0 is not positive, so the run must not stop as it does for a rising line.
    EXPECT_EQ(state.results.slope, 0);
    // Three groups with the same variance share the sum equally, so the largest share is 1/3.
    EXPECT_NEAR(state.results.cochran_c.value_or(0), 1.0 / 3, 1e-15);
    // The fallback is 1 because the expected value is 0; a fallback of 0 would let an undefined
    // statistic pass.
    EXPECT_NEAR(state.results.bartlett.value_or(1), 0, 1e-12);
}

TEST(Regression, VariancesOfUnusedGroupsAreCleared) {
    AppState state = state_with({{1, {10, 8}}, {2, {5, 4}}, {3, {3, 2}}, {4, {2, 1.5}}});
    // This first run has four groups and leaves a real variance in slot 4. Only the data are
    // replaced afterwards, so the second run meets those old results.
    ASSERT_FALSE(testing::analyse_into(state));
    state.data = worked_example().data;
    state.data.group_size[4] = 2;  // a stale slot beyond gtot
    ASSERT_FALSE(testing::analyse_into(state));
    EXPECT_EQ(state.results.group_var[4], 0);
}

// Statistics whose formula cannot be evaluated stay undefined instead of NaN or infinity.
TEST(Regression, UndefinedStatistics) {
    // The flags say which statistics must exist. One group without variance rules out Bartlett
    // alone, which needs the logarithm of each variance. With no variance in any group, the
    // lack-of-fit F and Cochran's C would divide by 0. With every value equal, the total sum of
    // squares is 0 as well, so correlation and residuals go too.
    struct Case {
        const char* name;
        AppState state;
        bool corr, f_lof, cochran, bartlett, residuals;
    };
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
        // The stored residuals must be finite even where residuals_defined is false.
        EXPECT_TRUE(std::isfinite(r.std_resid[1][1])) << c.name;
    }
}

// Equal values at a time point have a variance of 0 whatever the factor, though their computed
// mean may differ from them in the last bits (0.7 x 3.7 and 2.9 x 0.8 left Bartlett at 244,
// p 1E-53). R, with the third group's variance 0:
//   c1 <- c(10, 8, 9, 11, 9.5); c2 <- c(5, 4, 4.5, 5.5, 4.8)
//   v <- c(var(log(c1)), var(log(c2)), 0); max(v) / sum(v)  # 0.50090705123777557
//   sum(4 * v)                                              # 0.11304973156270809
TEST(Regression, TimePointOfEqualValuesHasNoVarianceForAnyFactor) {
    for (double value : {0.3, 0.7, 2.9}) {
        for (double factor : {1.0, 0.8, 3.7}) {
            const std::string name = std::to_string(value) + " x " + std::to_string(factor);
            AppState state = state_with({{1, {10, 8, 9, 11, 9.5}},
                                         {2, {5, 4, 4.5, 5.5, 4.8}},
                                         {4, {value, value, value, value, value}}});
            state.settings.factor = factor;
            ASSERT_FALSE(testing::analyse_into(state)) << name;
            const AnalysisResults& r = state.results;
            // Compared exactly, not within a tolerance: a tiny nonzero variance would still have a
            // logarithm and give Bartlett a huge statistic.
            EXPECT_EQ(r.group_var[3], 0) << name;
            EXPECT_FALSE(r.bartlett) << name;
            EXPECT_EQ(r.bartlett_text, "perform manually") << name;
            // The same reference holds for all nine combinations, since neither the factor nor the
            // third group's value changes a variance of the logarithms.
            EXPECT_NEAR(r.cochran_c.value_or(0), 0.50090705123777557, 1e-14) << name;
            EXPECT_NEAR(r.sspe, 0.11304973156270809, 1e-15) << name;

            // The engine's own figures, as studies and their sensitivity read them.
            EngineSettings settings = engine_settings_of(state.settings);
            // tmax is set on the engine's settings only; state.settings keeps its own.
            settings.tmax = 50;
            const AnalysisOutcome a = analyse(depletion_data_of(state.data), settings);
            ASSERT_TRUE(a) << name;
            EXPECT_FALSE(a->regulatory.bartlett.p) << name;
            EXPECT_EQ(a->regulatory.bartlett.note, regulatory::kGroupWithoutVariance) << name;
            // Cochran's test needs only a sum of variances above 0, which the first two groups
            // supply.
            EXPECT_TRUE(a->regulatory.cochran.p) << name;
        }
    }
}

// Points on a falling line correlate by -1; the sums left -1.000000000000285 for these.
TEST(Regression, CorrelationOfALineStaysWithinMinusOne) {
    // With times 1, 2 and 4 these give ln c = ln 100 - 0.1 t, a falling line without scatter.
    const double c[] = {100 * std::exp(-0.1), 100 * std::exp(-0.2), 100 * std::exp(-0.4)};
    AppState state = state_with(
        {{1, {c[0], c[0], c[0]}}, {2, {c[1], c[1], c[1]}}, {4, {c[2], c[2], c[2]}}}, 0.01);
    state.settings.factor = 3.7;
    ASSERT_FALSE(testing::analyse_into(state));
    ASSERT_TRUE(state.results.corr);
    // The bound is strict, with no tolerance: a correlation even slightly below -1 fails here,
    // while the next check allows for rounding on the other side.
    EXPECT_GE(*state.results.corr, -1);
    EXPECT_NEAR(*state.results.corr, -1, 1e-12);
}

}  // namespace
}  // namespace dalcor
