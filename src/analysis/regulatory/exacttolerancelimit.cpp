#include "analysis/regulatory/exacttolerancelimit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/regulatory/distributions.h"
#include "analysis/withdrawaltime.h"

namespace dalcor::regulatory {

namespace {

double leverage(const ToleranceModel& m, double t) {
    const double dt = t - m.mean_t;
    return 1.0 / m.n + dt * dt / m.sxx;
}

// The grid is searched in chunks whose accumulated times are kept, so that a tmax of 100 000
// (10^7 points) needs no more memory than this.
constexpr std::size_t kChunkPoints = 1 << 14;

// Safety allowances of the bound below, far above the rounding of every value they cover (a few
// units in the last place for the leverage and the line; about 1e-13 for Boost's cdf and
// quantile) and far below any difference a grid step makes.
constexpr double kRelativeSlack = 1e-12;
constexpr double kLogMargin = 1e-9;
constexpr double kCdfSlack = 1e-9;

// Why whole stretches of the grid can be passed over without a quantile at each point.
//
// The limit is not monotone in t: far from mean_t the spread term grows like |t - mean_t|, and
// when s / sqrt(sxx) times the central t quantile exceeds -slope the limit rises again, so the
// first grid time below the MRL can follow a stretch above it anywhere. The search therefore
// relies only on a lower bound of U over an interval [a, b] of times:
//   1. t'(gamma; nu, delta) increases with delta: T = (Z + delta) / sqrt(X / nu) grows with
//      delta for every Z and X, so every quantile of T does.
//   2. t'(gamma; nu, delta) > 0 for delta >= 0 and gamma >= 1/2: P(T <= 0) = P(Z <= -delta)
//      <= 1/2 < gamma.
//   3. h(t) is a convex parabola with its minimum at mean_t, so on [a, b] it lies between
//      h_low = h(mean_t clamped to [a, b]) and h_high = max(h(a), h(b)); y(t) is linear, so it
//      is at least min(y(a), y(b)).
// Hence on [a, b], U(t) >= min(y(a), y(b)) + s sqrt(h_low) t'(gamma; nu, z_P / sqrt(h_high)).
// That bound is at or above ln MRL (with the margin) exactly when the needed value
// q = (ln MRL - min y) / (s sqrt(h_low)) is at most 0 or has cdf(q) < gamma: one cdf instead of
// a quantile per grid point. No time in such an interval can pass the scan's test, so skipping
// it changes nothing; every other interval is halved, and a single grid time that cannot be
// ruled out is tested exactly as the point-by-point scan tests it. The first time found, left
// to right, is thus the scan's time.
class Search {
  public:
    Search(const ToleranceModel& model, SearchCounts* counts)
        : model_(model), log_mrl_(std::log(model.mrl)), counts_(counts) {}

    std::optional<std::size_t> first_below(const std::vector<double>& times, std::size_t low,
                                           std::size_t high) {
        if (never_below(times[low], times[high])) {
            return std::nullopt;
        }
        if (low == high) {
            if (counts_) {
                ++counts_->quantile_evaluations;
            }
            return exact_limit_below_mrl(model_, times[low]) ? std::optional(low) : std::nullopt;
        }
        const std::size_t middle = low + (high - low) / 2;
        if (auto found = first_below(times, low, middle)) {
            return found;
        }
        return first_below(times, middle + 1, high);
    }

  private:
    // True when the bound proves U(t) above ln MRL for every t in [a, b]; false when it cannot
    // (a NaN anywhere included).
    bool never_below(double a, double b) {
        const ToleranceModel& m = model_;
        const double y_low = std::min(m.icpt + m.slope * a, m.icpt + m.slope * b);
        const double h_a = leverage(m, a);
        const double h_b = leverage(m, b);
        const double h_near = leverage(m, std::clamp(m.mean_t, a, b));
        const double h_low = std::min({h_a, h_b, h_near}) * (1 - kRelativeSlack);
        const double h_high = std::max(h_a, h_b) * (1 + kRelativeSlack);
        const double margin = kLogMargin * (1 + std::abs(log_mrl_) + std::abs(m.icpt) +
                                            std::abs(m.slope) * std::max(std::abs(a), std::abs(b)));
        const double needed = log_mrl_ - y_low + margin;
        if (needed <= 0) {
            return true;
        }
        const double q = needed / (m.sxy * std::sqrt(h_low)) * (1 + kRelativeSlack);
        if (counts_) {
            ++counts_->cdf_evaluations;
        }
        const double p = cdf(NoncentralT(m.n - 2, m.z / std::sqrt(h_high)), q);
        return p < m.confidence - kCdfSlack;
    }

    const ToleranceModel& model_;
    const double log_mrl_;
    SearchCounts* counts_;
};

}  // namespace

ToleranceModel tolerance_model(const AnalysisResults& r, int n, double coverage, double mrl) {
    ToleranceModel m;
    m.n = n;
    m.icpt = r.icpt;
    m.slope = r.slope;
    m.mean_t = r.mean_t;
    m.sxx = r.sxx;
    m.sxy = r.sxy;
    m.coverage = coverage;
    m.z = quantile(Normal(), coverage);
    m.mrl = mrl;
    return m;
}

double exact_upper_log_limit(const ToleranceModel& m, double t) {
    const double root_h = std::sqrt(leverage(m, t));
    const double k = quantile(NoncentralT(m.n - 2, m.z / root_h), m.confidence);
    return m.icpt + m.slope * t + m.sxy * root_h * k;
}

bool exact_limit_below_mrl(const ToleranceModel& m, double t) {
    return std::exp(exact_upper_log_limit(m, t)) < m.mrl;
}

double grid_step(double tmax) {
    // The program's own step (find_withdrawal_time), written in the same form so that it rounds
    // the same way.
    return tmax / (tmax / 0.01);
}

std::optional<double> find_exact_withdrawal_time(const ToleranceModel& model, double tmax,
                                                 SearchCounts* counts) {
    // No limit lies below an MRL that is not above 0; the scan would test every point in vain.
    if (!tmax_is_scannable(tmax) || !(model.mrl > 0)) {
        return std::nullopt;
    }
    Search search(model, counts);
    const double h = grid_step(tmax);
    std::vector<double> times;
    times.reserve(kChunkPoints);
    // The times are accumulated by repeated addition, as the program's scan does.
    double t = 0;
    while (!(t > tmax)) {
        times.clear();
        while (times.size() < kChunkPoints && !(t > tmax)) {
            times.push_back(t);
            t = t + h;
        }
        if (counts) {
            counts->grid_points += static_cast<long>(times.size());
        }
        if (auto found = search.first_below(times, 0, times.size() - 1)) {
            return times[*found];
        }
    }
    return std::nullopt;
}

}  // namespace dalcor::regulatory
