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

std::optional<double> coverage_of(double z_value) {
    if (z_value == kZ95) {
        return 0.95;
    }
    if (z_value == kZ99) {
        return 0.99;
    }
    return std::nullopt;
}

bool group_sizes_equal(const AnalysedInput& input) {
    for (int g = 2; g <= input.gtot; ++g) {
        if (input.group_size[g] != input.group_size[1]) {
            return false;
        }
    }
    return true;
}

void exact_withdrawal(RegulatoryFigures& f, const AnalysisResults& r, double tmax,
                      bool negligible) {
    const AnalysedInput& input = r.input;
    const auto coverage = coverage_of(input.z_value);
    if (!coverage) {
        f.exact_note = kPercentileUnknown;
        return;
    }
    f.coverage = *coverage;
    if (negligible) {
        f.exact_note = kResidualsNegligible;
        return;
    }
    if (!tmax_is_scannable(tmax)) {
        f.exact_note = kTmaxOutOfRange;
        return;
    }
    const ToleranceModel model = tolerance_model(r, input.ntot, *coverage, input.mrl);
    // The program's own time, from the approximate limit on the same grid, is where the exact
    // one is most likely to be.
    const auto guess = r.withdrawal_time >= 0 ? std::optional(r.withdrawal_time) : std::nullopt;
    f.exact_withdrawal_time = find_exact_withdrawal_time(model, tmax, guess);
    f.exact_withdrawal_period_days = withdrawal_period_days(f.exact_withdrawal_time);
    if (!f.exact_withdrawal_time) {
        f.exact_note = kNoTimeUpToTmax;
    }
}

TestFigures test_figures(std::optional<double> statistic, int df1, int df2,
                         const std::string& table_class, std::optional<double> p) {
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

void shapiro_wilk_any_n(RegulatoryFigures& f, const AnalysisResults& r, bool negligible) {
    const int n = r.input.ntot;
    if (!r.residuals_defined || negligible) {
        f.shapiro_wilk_note = kResidualsNegligible;
        return;
    }
    if (n > kMaxObservations) {
        return;
    }
    const ShapiroWilkAnyN sw = royston_shapiro_wilk({r.sorted_resid.data() + 1, std::size_t(n)});
    f.shapiro_wilk_w = sw.w;
    f.shapiro_wilk_p = sw.p;
    if (n > 50) {
        f.shapiro_wilk_note = kSwBeyondTable;
    }
}

}  // namespace

RegulatoryFigures compute_regulatory_figures(const AnalysisResults& r, double tmax) {
    RegulatoryFigures f;
    const AnalysedInput& input = r.input;
    if (!input.present || input.gtot < 3 || input.gtot > kMaxGroups || input.ntot < 6 ||
        input.ntot > kMaxObservations) {
        f.exact_note = kNoCompletedRun;
        f.shapiro_wilk_note = kNoCompletedRun;
        return f;
    }
    f.available = true;
    const int n = input.ntot;
    const int groups = input.gtot;

    if (r.withdrawal_time >= 0) {
        f.withdrawal_time = r.withdrawal_time;
    }
    f.withdrawal_period_days = withdrawal_period_days(f.withdrawal_time);
    // Both the exact limit and Royston's test need to know; the check reads every observation.
    const bool negligible = residuals_negligible(r, n);
    exact_withdrawal(f, r, tmax, negligible);

    f.lack_of_fit = test_figures(r.f_lof, groups - 2, n - groups, r.f_text,
                                 lack_of_fit_p_value(r.f_lof, groups, n));
    const int nu = r.cochran_n - 1;
    const CochranPValue cochran = cochran_p_value(r.cochran_c, groups, nu);
    f.cochran = test_figures(r.cochran_c, groups, nu, r.cochran_text, cochran.p);
    f.cochran_upper_bound = cochran.p && cochran.upper_bound;
    f.cochran_approximate = !group_sizes_equal(input);
    if (f.cochran.p && f.cochran_approximate) {
        f.cochran.note = kCochranUnequalSizes;
    } else if (f.cochran_upper_bound) {
        f.cochran.note = kCochranUpperBound;
    }
    f.bartlett = test_figures(r.bartlett, groups - 1, 0, r.bartlett_text,
                              bartlett_p_value(r.bartlett, groups));

    // The table method writes W = -1 above 50 animals: that is no statistic.
    const bool table_w = r.sw_w && n <= 50;
    f.shapiro_wilk_table =
        test_figures(table_w ? r.sw_w : std::nullopt, n, 0, r.sw_text, std::nullopt);
    shapiro_wilk_any_n(f, r, negligible);
    if (!table_w && n > 50) {
        f.shapiro_wilk_table.note = kSwBeyondTable;
    }
    return f;
}

RegulatoryFigures compute_regulatory_figures(const AppState& state) {
    return compute_regulatory_figures(state.results, state.settings.tmax);
}

}  // namespace dalcor::regulatory
