#include "analysis/shapirowilk.h"

#include "analysis/definedvalue.h"
#include "analysis/residualspread.h"
#include "analysis/shapirowilktables.h"

namespace dalcor {

void compute_shapiro_wilk(AppState& state) {
    AnalysisResults& r = state.results;
    const int n = state.data.ntot;
    if (n > kSwMaxN) {
        r.sw_w = -1;
        return;
    }
    // Residuals that are rounding noise scaled up to unit spread would give a verdict on noise.
    if (!r.residuals_defined || residuals_negligible(state) || n < 2) {
        r.sw_w = std::nullopt;
        return;
    }
    const auto& x = r.sorted_resid;

    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        sum += x[i];
    }
    const double m = sum / n;

    double s = 0;
    for (int i = 1; i <= n; ++i) {
        const double dev = x[i] - m;
        s += dev * dev;
    }

    // The middle value of an odd sample takes no part.
    const int pairs = n / 2;
    double b = 0;
    for (int i = 1; i <= pairs; ++i) {
        b += SW_COEFFICIENTS[n][i] * (x[n - i + 1] - x[i]);
    }

    // All residuals equal leave S at 0.
    r.sw_w = s > 0 ? defined_ratio(b * b, s) : std::nullopt;
}

void classify_shapiro_wilk(AppState& state) {
    AnalysisResults& r = state.results;
    const int n = state.data.ntot;
    if (n > kSwMaxN || n < 3 || !r.sw_w) {
        r.sw_text = kPerformManually;
        return;
    }

    const double w = *r.sw_w;
    const int column = n - 2;
    // Every rule that holds replaces the text before it, so a W equal to a tabulated point falls
    // into the more significant class.
    if (w > SW_PERCENT_POINTS[4][column]) {
        r.sw_text = "(p > 0.10)";
    }
    if (w <= SW_PERCENT_POINTS[4][column]) {
        r.sw_text = "(0.10 > p > 0.05)";
    }
    if (w <= SW_PERCENT_POINTS[3][column]) {
        r.sw_text = "(0.05 > p > 0.02)";
    }
    if (w <= SW_PERCENT_POINTS[2][column]) {
        r.sw_text = "(0.02 > p > 0.01)";
    }
    if (w <= SW_PERCENT_POINTS[1][column]) {
        r.sw_text = "(p < 0.01)";
    }
}

}  // namespace dalcor
