/*
 * Checks the figures derived from a completed run: withdrawal times and whole days, p-values, and
 * the notes that explain a missing figure. Most tests build a state, pass it through analysed,
 * which runs the analysis, and give the result to compute_regulatory_figures. A figure that cannot
 * be computed must be an empty optional, not NaN or infinity, and expect_no_nan checks this for
 * the main values. The run has to come first, because figures computed from a state that has not
 * been analysed are marked as not available.
 */
#include "analysis/regulatory/regulatoryfigures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/regulatory/withdrawalperiod.h"
#include "analysis/run.h"
#include "analysisfixture.h"
#include "data/datafile.h"

namespace dalcor {
namespace {

using regulatory::compute_regulatory_figures;
using regulatory::RegulatoryFigures;
using regulatory::withdrawal_period_days;

// Rounding to the grid comes first because the time is a sum of many small steps.
// 1.0000000000000007 would otherwise become 2 days, but it is taken as 1.00 and gives 1. A real
// 0.01 still counts as a whole day, and 0 stays 0. Negative, missing, NaN and infinite times give
// no period.
TEST(WithdrawalPeriod, RoundsTheGridTimeThenUpToAWholeDay) {
    const struct {
        std::optional<double> time;
        std::optional<int> days;
    } cases[] = {
        {6.269999999999911, 7},
        {3.9999999999999587, 4},
        {1.0000000000000007, 1},
        {0.0, 0},
        {0.01, 1},
        {16.69999999999981, 17},
        {99999.99, 100000},
        {-1.0, std::nullopt},
        {std::nullopt, std::nullopt},
        {std::nan(""), std::nullopt},
        {INFINITY, std::nullopt},
    };
    for (const auto& c : cases) {
        // -99 is only the label printed for a case without a time.
        EXPECT_EQ(withdrawal_period_days(c.time), c.days) << (c.time ? *c.time : -99);
    }
}

// Takes the state by value, so the caller's copy stays without results. The analysed flag is
// cleared and the run must report Computed, which makes this unfit for data meant to abort; such
// tests call run_analysis themselves.
AppState analysed(AppState state) {
    state.flags.analysed = false;
    EXPECT_EQ(run_analysis(state).kind, RunOutcome::Kind::Computed);
    return state;
}

// Starts from a state without groups and fills its data from a file in the examples folder, so
// only the MRL comes from the caller.
AppState example_file(const char* name, double mrl) {
    AppState state = testing::state_with({}, mrl);
    EXPECT_TRUE(read_data_file(std::string(DALCOR_EXAMPLES) + "/" + name, state.data).has_value());
    return analysed(state);
}

// Nothing the summary shows is NaN or infinite.
void expect_no_nan(const RegulatoryFigures& f) {
    // Empty optionals pass: a missing figure is allowed here, and tests that need one check for it
    // separately.
    for (const auto& value :
         {f.withdrawal_time, f.exact_withdrawal_time, f.lack_of_fit.statistic, f.lack_of_fit.p,
          f.cochran.statistic, f.cochran.p, f.bartlett.statistic, f.bartlett.p,
          f.shapiro_wilk_table.statistic, f.shapiro_wilk_w, f.shapiro_wilk_p}) {
        if (value) {
            EXPECT_TRUE(std::isfinite(*value));
        }
    }
    // A p-value can be finite and still wrong, so its range is checked as well.
    for (const auto& p : {f.lack_of_fit.p, f.cochran.p, f.bartlett.p, f.shapiro_wilk_p}) {
        if (p) {
            EXPECT_GE(*p, 0);
            EXPECT_LE(*p, 1);
        }
    }
}

// Reference figures from two independent statistics packages (royston-shapiro-wilk.md).
TEST(RegulatoryFigures, WorkedExampleAtBothPercentiles) {
    // The stricter percentile moves both times later, 6.27 to 6.52 and 6.24 to 6.48, yet each
    // still rounds up to 7 days.
    const struct {
        Percentile percentile;
        double time;
        double exact;
    } cases[] = {{Percentile::P95, 6.27, 6.24}, {Percentile::P99, 6.52, 6.48}};
    for (const auto& c : cases) {
        AppState state = testing::worked_example(0.5);
        state.settings.percentile = c.percentile;
        const RegulatoryFigures f = compute_regulatory_figures(analysed(state));
        // Has to hold before the optionals below are dereferenced.
        ASSERT_TRUE(f.available);
        EXPECT_NEAR(*f.withdrawal_time, c.time, 1e-9);
        EXPECT_EQ(f.withdrawal_period_days, 7);
        EXPECT_NEAR(*f.exact_withdrawal_time, c.exact, 1e-9);
        EXPECT_EQ(f.exact_withdrawal_period_days, 7);
        EXPECT_EQ(f.exact_note, "");
        expect_no_nan(f);
    }

    const RegulatoryFigures f = compute_regulatory_figures(analysed(testing::worked_example()));
    EXPECT_DOUBLE_EQ(f.coverage, 0.95);
    EXPECT_NEAR(*f.lack_of_fit.statistic, 0.0657911817774069, 1e-12);
    // Three time points less the two parameters of the line leave 1 degree of freedom; nine values
    // less three groups leave 6.
    EXPECT_EQ(f.lack_of_fit.df1, 1);
    EXPECT_EQ(f.lack_of_fit.df2, 6);
    EXPECT_EQ(f.lack_of_fit.table_class, "(p>0.05)");
    EXPECT_NEAR(*f.lack_of_fit.p, 0.806134755814184, 1e-10);
    EXPECT_NEAR(*f.bartlett.statistic, 0.844108019054423, 1e-12);
    EXPECT_EQ(f.bartlett.df1, 2);
    // The table gives no verdict for this case, but the p-value is computed all the same.
    EXPECT_EQ(f.bartlett.table_class, "perform manually");
    // With 2 degrees of freedom the chi-squared tail is exp(-x / 2), here exp(-0.42205) = 0.6557,
    // which allows a check by hand.
    EXPECT_NEAR(*f.bartlett.p, 0.655698624464378, 1e-10);
    // For Cochran df1 is the number of groups, 3, and df2 the values per group less one, 3 - 1 =
    // 2.
    EXPECT_EQ(f.cochran.df1, 3);
    EXPECT_EQ(f.cochran.df2, 2);
    EXPECT_NEAR(*f.cochran.p, 0.425680223983, 1e-10);
    EXPECT_FALSE(f.cochran_approximate);
    // Above one half, no second group can hold as large a share of the summed variance.
    EXPECT_FALSE(f.cochran_upper_bound);  // C = 0.6233
    EXPECT_NEAR(*f.shapiro_wilk_w, 0.978316375348, 1e-10);
    EXPECT_NEAR(*f.shapiro_wilk_p, 0.955057537729, 1e-10);
    EXPECT_EQ(f.shapiro_wilk_note, "");
    EXPECT_TRUE(f.shapiro_wilk_table.statistic);
}

// With 7 x 15 = 105 values the table method has no answer, while W's p-value is still computed.
// Both notes and figures are checked, since a note here goes with a figure and does not replace
// it.
TEST(RegulatoryFigures, SevenGroupsOfFifteenBeyondTheShapiroWilkTable) {
    const RegulatoryFigures f =
        compute_regulatory_figures(example_file("seven-groups-of-fifteen.qv", 10));
    EXPECT_NEAR(*f.withdrawal_time, 19.14, 1e-9);
    EXPECT_NEAR(*f.exact_withdrawal_time, 19.14, 1e-9);
    // 19.14 rounds up to 20 days.
    EXPECT_EQ(f.withdrawal_period_days, 20);
    EXPECT_EQ(f.exact_withdrawal_period_days, 20);
    EXPECT_NEAR(*f.lack_of_fit.p, 0.0548094673597, 1e-10);
    EXPECT_NEAR(*f.bartlett.p, 0.750973629485, 1e-10);
    EXPECT_NEAR(*f.cochran.p, 0.725578267043, 1e-10);
    EXPECT_TRUE(f.cochran_upper_bound);
    EXPECT_EQ(f.cochran.note, regulatory::kCochranUpperBound);
    EXPECT_NEAR(*f.shapiro_wilk_p, 0.867688930302, 1e-10);
    EXPECT_EQ(f.shapiro_wilk_note, regulatory::kSwBeyondTable);
    EXPECT_EQ(f.shapiro_wilk_table.table_class, "perform manually");
    EXPECT_FALSE(f.shapiro_wilk_table.statistic);  // the table method's -1 is no W
    expect_no_nan(f);
}

TEST(RegulatoryFigures, UnequalGroupsMarkCochranApproximate) {
    AppState state =
        testing::state_with({{1, {10, 8, 9, 11}}, {2, {5, 4, 4.5}}, {4, {1.2, 1.5, 1.0, 1.1}}});
    const RegulatoryFigures f = compute_regulatory_figures(analysed(state));
    // Group sizes of 4, 3 and 4 mark the p-value as approximate; it is still given, with a note.
    EXPECT_TRUE(f.cochran_approximate);
    ASSERT_TRUE(f.cochran.p);
    EXPECT_EQ(f.cochran.df2, 3);  // cochran_n = ceil(11 / 3) = 4
    EXPECT_EQ(f.cochran.note, regulatory::kCochranUnequalSizes);
    expect_no_nan(f);
}

TEST(RegulatoryFigures, DegenerateRunsGiveUndefinedNeverNaN) {
    // No run at all, and a run stopped by a rising line.
    const AppState fresh = testing::worked_example();
    // The worked example is passed on without a run, so its data are complete but no results
    // exist.
    RegulatoryFigures f = compute_regulatory_figures(fresh);
    EXPECT_FALSE(f.available);
    EXPECT_FALSE(f.withdrawal_period_days || f.exact_withdrawal_time || f.shapiro_wilk_p);
    EXPECT_EQ(f.exact_note, regulatory::kNoCompletedRun);

    AppState rising = analysed(testing::worked_example());
    // Raises the first value of the third group far enough to turn the slope positive. The state
    // has already been through a completed run, so this also checks that its earlier figures are
    // not offered after the abort.
    rising.data.conc[1][3] = 500;
    rising.flags.analysed = false;
    EXPECT_EQ(run_analysis(rising).kind, RunOutcome::Kind::Aborted);
    EXPECT_FALSE(compute_regulatory_figures(rising).available);

    // Every point on the line: the residuals are rounding noise.
    AppState line = analysed(testing::state_with({{1, {std::exp(-1), std::exp(-1)}},
                                                  {2, {std::exp(-2), std::exp(-2)}},
                                                  {3, {std::exp(-3), std::exp(-3)}}},
                                                 0.01));
    f = compute_regulatory_figures(line);
    // The run itself completed, so the figures count as available; only those that rest on the
    // size of the residuals are withheld, with the reason in their notes.
    EXPECT_TRUE(f.available);
    EXPECT_FALSE(f.shapiro_wilk_w || f.shapiro_wilk_p || f.exact_withdrawal_time);
    EXPECT_EQ(f.shapiro_wilk_note, regulatory::kResidualsNegligible);
    EXPECT_EQ(f.exact_note, regulatory::kResidualsNegligible);
    expect_no_nan(f);

    // Equal values in every group: no pure error, no group variance.
    AppState flat = analysed(testing::state_with({{1, {10, 10}}, {2, {5, 5}}, {4, {1, 2}}}));
    // The third group, 1 and 2, does vary here. Bartlett fails on the two groups without variance,
    // but Cochran's C is defined: one group holds the whole sum, so C = 1.
    f = compute_regulatory_figures(flat);
    expect_no_nan(f);
    EXPECT_FALSE(f.bartlett.p);
    EXPECT_EQ(f.bartlett.note, regulatory::kGroupWithoutVariance);
    EXPECT_TRUE(f.cochran.p);
    EXPECT_EQ(f.cochran.note, "");
    AppState all_flat = analysed(testing::state_with({{1, {10, 10}}, {2, {5, 5}}, {4, {2, 2}}}));
    f = compute_regulatory_figures(all_flat);
    // Now the summed variance is 0, the divisor of both Cochran's C and the lack-of-fit F, so all
    // three tests lose their p-value.
    EXPECT_FALSE(f.cochran.p || f.bartlett.p || f.lack_of_fit.p);
    EXPECT_EQ(f.cochran.note, regulatory::kNoGroupVariance);
    EXPECT_EQ(f.lack_of_fit.note, regulatory::kNoGroupVariance);

    // An MRL no limit reaches, and a search that ends at 0.
    f = compute_regulatory_figures(analysed(testing::worked_example(1e-30)));
    // The withdrawal time, its whole days and the exact time must all be empty together, so that
    // no failed search shows up as a number of days.
    EXPECT_FALSE(f.withdrawal_time || f.withdrawal_period_days || f.exact_withdrawal_time);
    EXPECT_EQ(f.exact_note, regulatory::kNoTimeUpToTmax);
    // This overload takes the results and the end of the search directly, so the limit of 0 can be
    // tried without another run.
    EXPECT_FALSE(compute_regulatory_figures(analysed(testing::worked_example()).results, 0)
                     .exact_withdrawal_time);
}

}  // namespace
}  // namespace dalcor
