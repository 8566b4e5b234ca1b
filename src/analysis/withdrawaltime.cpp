#include "analysis/withdrawaltime.h"

#include <cmath>

#include "data/numbertext.h"

namespace dalcor {

namespace {

// The one-sided normal quantile of the fixed 95% confidence of the tolerance limit.
constexpr double kConfidenceZ = 1.6449;

}  // namespace

bool tmax_is_scannable(double tmax) {
    return tmax > 0 && tmax <= kMaxTmax;
}

std::optional<UserMessage> tmax_refusal(double tmax) {
    if (!(tmax > 0)) {
        return UserMessage{"Tmax must be >0!!!"};
    }
    if (tmax > kMaxTmax) {
        return UserMessage{"Tmax must be <=" + whole_text(static_cast<long long>(kMaxTmax)) +
                           "!!!"};
    }
    return std::nullopt;
}

void find_withdrawal_time(AppState& state) {
    const AnalysisSettings& settings = state.settings;
    AnalysisResults& r = state.results;
    r.withdrawal_time = -1;
    // Beyond kMaxTmax the grid would grow past 10^7 points; far enough out t + h == t and the
    // scan would never end.
    if (!tmax_is_scannable(settings.tmax)) {
        return;
    }

    const int n = state.data.ntot;
    const double tmax = settings.tmax;
    const double z = settings.z_value;
    // The step is written as the grid of 0.01 adjusted to tmax, and must round as that form does.
    const double h = tmax / (tmax / 0.01);
    const double q = (2 * n - 5) - kConfidenceZ * kConfidenceZ;
    const double percentile_term = z * std::sqrt(2 * n - 5);
    const double scale = std::sqrt(2 * n - 4) / q;

    // t is accumulated by repeated addition, and the stored time is that accumulated value.
    double t = 0;
    while (!(t > tmax)) {
        const double dt = t - r.mean_t;
        const double spread = std::sqrt(z * z + (1.0 / n + dt * dt / r.sxx) * q);
        const double upper =
            r.icpt + t * r.slope + r.sxy * (percentile_term + spread * kConfidenceZ) * scale;
        if (std::exp(upper) < settings.mrl) {
            r.withdrawal_time = t;
            return;
        }
        r.withdrawal_time = -1;
        t = t + h;
    }
}

}  // namespace dalcor
