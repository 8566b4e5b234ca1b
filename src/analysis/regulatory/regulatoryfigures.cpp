/*
 * Turns the results of an analysis run into the figures an assessor reads. The overload for
 * AppState passes its results and tmax to the one for AnalysisResults, which checks the input's
 * size, repacks the 1-based records into a CompletedRun and calls regulatory_figures. There the
 * helpers fill one RegulatoryFigures, first the withdrawal times, then the tests. A general note
 * is set first and a more specific one may overwrite it, so the order of the assignments decides
 * which reason is shown. The spans in CompletedRun point into the results, which must outlive the
 * call.
 */
#include "analysis/regulatory/regulatoryfigures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/regulatory/exactpvalues.h"
#include "analysis/regulatory/exacttolerancelimit.h"
#include "analysis/regulatory/roystonshapirowilk.h"
#include "analysis/regulatory/withdrawalperiod.h"
#include "analysis/residualspread.h"
#include "analysis/withdrawaltime.h"

namespace dalcor::regulatory {

namespace {

double coverage_of(Percentile percentile) {
    return percentile == Percentile::P99 ? 0.99 : 0.95;
}

// The coverage is set before either early exit, so it is given even without an exact time. When
// the residuals are negligible and tmax is unusable too, the note names the residuals.
void exact_withdrawal(RegulatoryFigures& f, const CompletedRun& run, double tmax, bool negligible) {
    f.coverage = coverage_of(run.percentile);
    if (negligible) {
        f.exact_note = kResidualsNegligible;
        return;
    }
    if (!tmax_is_scannable(tmax)) {
        f.exact_note = kTmaxOutOfRange;
        return;
    }
    const ToleranceModel model = tolerance_model(run.fit, f.coverage, run.mrl);
    // The program's own time, from the approximate limit on the same grid, is where the exact
    // one is most likely to be.
    f.exact_withdrawal_time = find_exact_withdrawal_time(model, tmax, run.withdrawal_time);
    // No time gives no period, so this needs no test of its own. A time of 12.01 becomes 1201
    // hundredths, and (1201 + 99) / 100 gives 13 days.
    f.exact_withdrawal_period_days = withdrawal_period_days(f.exact_withdrawal_time);
    if (!f.exact_withdrawal_time) {
        f.exact_note = kNoTimeUpToTmax;
    }
}

// The note for a missing statistic is a default that the caller may replace with the actual cause.
TestFigures test_figures(std::optional<double> statistic, int df1, int df2,
                         std::string_view table_class, std::optional<double> p) {
    TestFigures t;
    t.statistic = statistic;
    t.df1 = df1;
    t.df2 = df2;
    t.table_class = table_class;
    t.p = p;
    if (!statistic) {
        t.note = kStatisticUndefined;
    }
    return t;
}

void shapiro_wilk_any_n(RegulatoryFigures& f, const CompletedRun& run, bool negligible) {
    if (!run.residuals_defined || negligible) {
        f.shapiro_wilk_note = kResidualsNegligible;
        return;
    }
    if (run.fit.n > kRoystonMaxN) {
        f.shapiro_wilk_note = kRoystonBeyondRange;
        return;
    }
    const ShapiroWilkAnyN sw = royston_shapiro_wilk(run.sorted_resid);
    f.shapiro_wilk_w = sw.w;
    f.shapiro_wilk_p = sw.p;
    // W and p stay as computed here; the note only tells that the run's own table ends at 50.
    if (run.fit.n > 50) {
        f.shapiro_wilk_note = kSwBeyondTable;
    }
}

}  // namespace

RegulatoryFigures regulatory_figures(const CompletedRun& run, double tmax) {
    RegulatoryFigures f;
    f.available = true;
    const int n = run.fit.n;
    const int groups = run.groups;

    f.withdrawal_time = run.withdrawal_time;
    f.withdrawal_period_days = withdrawal_period_days(f.withdrawal_time);
    // Both the exact limit and Royston's test need to know; the check reads every observation.
    const bool negligible = residuals_negligible(run.fit, run.times, run.ln_conc);
    exact_withdrawal(f, run, tmax, negligible);

    // With 4 groups and 20 animals, F has 2 and 16 degrees of freedom.
    f.lack_of_fit = test_figures(run.f_lof, groups - 2, n - groups, run.f_text,
                                 lack_of_fit_p_value(run.f_lof, groups, n));
    const int nu = run.cochran_n - 1;
    const CochranPValue cochran = cochran_p_value(run.cochran_c, groups, nu);
    f.cochran = test_figures(run.cochran_c, groups, nu, run.cochran_text, cochran.p);
    f.cochran_upper_bound = cochran.p && cochran.upper_bound;
    f.cochran_approximate = !run.equal_group_sizes;
    // Unequal group sizes take precedence when both notes apply; cochran_upper_bound still records
    // the other. Without a p-value neither branch runs, and a note about an undefined statistic
    // survives.
    if (f.cochran.p && f.cochran_approximate) {
        f.cochran.note = kCochranUnequalSizes;
    } else if (f.cochran_upper_bound) {
        f.cochran.note = kCochranUpperBound;
    }
    f.bartlett = test_figures(run.bartlett, groups - 1, 0, run.bartlett_text,
                              bartlett_p_value(run.bartlett, groups));
    if (run.groups_without_variance > 0 && !run.bartlett) {
        f.bartlett.note = kGroupWithoutVariance;
    }
    // With no variance in any group, C would be 0 / 0 and F would divide by a pure error of 0.
    // Bartlett keeps the note set just above.
    if (run.groups_without_variance == groups) {
        if (!run.cochran_c) {
            f.cochran.note = kNoGroupVariance;
        }
        if (!run.f_lof) {
            f.lack_of_fit.note = kNoGroupVariance;
        }
    }

    // The table method writes W = -1 above 50 animals: that is no statistic.
    const bool table_w = run.sw_w && n <= 50;
    f.shapiro_wilk_table =
        test_figures(table_w ? run.sw_w : std::nullopt, n, 0, run.sw_text, std::nullopt);
    shapiro_wilk_any_n(f, run, negligible);
    // For 51 animals test_figures got no statistic and wrote its general note, which this
    // replaces.
    if (!table_w && n > 50) {
        f.shapiro_wilk_table.note = kSwBeyondTable;
    }
    return f;
}

RegulatoryFigures compute_regulatory_figures(const AnalysisResults& r, double tmax) {
    const AnalysedInput& input = r.input;
    // The upper limits keep the 1-based reads below inside their arrays, and at least 3 groups
    // leave lack of fit a first degree of freedom. On this exit available stays false.
    if (!input.present || input.gtot < 3 || input.gtot > kMaxGroups || input.ntot < 6 ||
        input.ntot > kMaxObservations) {
        RegulatoryFigures f;
        f.exact_note = kNoCompletedRun;
        f.shapiro_wilk_note = kNoCompletedRun;
        return f;
    }
    const int n = input.ntot;
    CompletedRun run;
    run.groups = input.gtot;
    for (int g = 2; g <= input.gtot; ++g) {
        run.equal_group_sizes = run.equal_group_sizes && input.group_size[g] == input.group_size[1];
    }
    run.percentile = input.percentile;
    run.mrl = input.mrl;
    // Filled by position, so the order must follow LineFit's members.
    run.fit = LineFit{n, r.sum_t, r.sum_tt, r.mean_t, r.slope, r.icpt, r.sxx, r.sxy};
    // Element 0 is unused, hence the + 1. Row 1 holds the times and row 3 ln c, as
    // store_regression writes them.
    run.times = {r.obs[1].data() + 1, std::size_t(n)};
    run.ln_conc = {r.obs[3].data() + 1, std::size_t(n)};
    run.sorted_resid = {r.sorted_resid.data() + 1, std::size_t(n)};
    run.residuals_defined = r.residuals_defined;
    // A negative time means none was found and is left out here, so later code need only test for
    // a value; NaN fails the comparison too.
    if (r.withdrawal_time && *r.withdrawal_time >= 0) {
        run.withdrawal_time = r.withdrawal_time;
    }
    run.f_lof = r.f_lof;
    run.f_text = r.f_text;
    run.cochran_c = r.cochran_c;
    run.cochran_n = r.cochran_n;
    run.cochran_text = r.cochran_text;
    run.bartlett = r.bartlett;
    run.bartlett_text = r.bartlett_text;
    for (int g = 1; g <= input.gtot; ++g) {
        run.groups_without_variance += r.group_var[g] == 0 ? 1 : 0;
    }
    run.sw_w = r.sw_w;
    run.sw_text = r.sw_text;
    return regulatory_figures(run, tmax);
}

RegulatoryFigures compute_regulatory_figures(const AppState& state) {
    return compute_regulatory_figures(state.results, state.settings.tmax);
}

}  // namespace dalcor::regulatory
