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
    return residuals_negligible(state.results, state.data.ntot);
}

bool residuals_negligible(const AnalysisResults& r, int n) {
    const double spread_of_times = r.sum_tt * n - r.sum_t * r.sum_t;
    if (!(spread_of_times > 0)) {
        return false;  // no fit to judge: the run refuses such times before it fits
    }
    if (!(r.sxy > 0) || !std::isfinite(r.sxy)) {
        return true;
    }
    const double kappa = (r.sum_tt * n + r.sum_t * r.sum_t) / spread_of_times;

    double magnitude = std::max(1.0, std::fabs(r.icpt));
    for (int j = 1; j <= n && j <= kMaxObservations; ++j) {
        magnitude = std::max({magnitude, std::fabs(r.obs[3][j]), std::fabs(r.slope * r.obs[1][j])});
    }
    const double bound = kRoundingMultiple * DBL_EPSILON * kappa * magnitude;
    return !std::isfinite(bound) || r.sxy <= bound;
}

}  // namespace dalcor
