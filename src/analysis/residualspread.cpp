/*
 * Tells real variation from floating-point rounding by comparing a computed value with a bound
 * scaled to the numbers behind it. The AppState overload only gathers the fit and its
 * observations; the LineFit overload decides.
 */
#include "analysis/residualspread.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace dalcor {

namespace {

constexpr double kRoundingMultiple = 64;
constexpr double kCancellationMultiple = 8;

}  // namespace

bool cancels_to_rounding(double difference, double size, int n) {
    return std::fabs(difference) <= kCancellationMultiple * n * DBL_EPSILON * size;
}

bool residuals_negligible(const AppState& state) {
    const AnalysisResults& r = state.results;
    // Clamped so that the spans stay within the arrays, even for a negative count.
    const std::size_t n = std::size_t(std::clamp(state.data.ntot, 0, kMaxObservations));
    const LineFit fit{state.data.ntot, r.sum_t, r.sum_tt, r.mean_t, r.slope, r.icpt, r.sxx, r.sxy};
    return residuals_negligible(fit, {r.obs[1].data() + 1, n}, {r.obs[3].data() + 1, n});
}

bool residuals_negligible(const LineFit& r, std::span<const double> times,
                          std::span<const double> ln_conc) {
    const int n = r.n;
    const double spread_of_times = r.sum_tt * n - r.sum_t * r.sum_t;
    if (!(spread_of_times > 0)) {
        return false;  // no fit to judge: the run refuses such times before it fits
    }
    // Written as a negation so that NaN counts as negligible too.
    if (!(r.sxy > 0) || !std::isfinite(r.sxy)) {
        return true;
    }
    // Times 0, 10 and 20 give (1500 + 900) / 600 = 4.
    const double kappa = (r.sum_tt * n + r.sum_t * r.sum_t) / spread_of_times;

    double magnitude = std::max(1.0, std::fabs(r.icpt));
    // ln_conc must be at least as long as times.
    for (std::size_t j = 0; j < times.size(); ++j) {
        magnitude = std::max({magnitude, std::fabs(ln_conc[j]), std::fabs(r.slope * times[j])});
    }
    const double bound = kRoundingMultiple * DBL_EPSILON * kappa * magnitude;
    return !std::isfinite(bound) || r.sxy <= bound;
}

}  // namespace dalcor
