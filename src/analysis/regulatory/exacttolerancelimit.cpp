#include "analysis/regulatory/exacttolerancelimit.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "analysis/gridrun.h"
#include "analysis/regulatory/distributions.h"
#include "analysis/withdrawaltime.h"

namespace dalcor::regulatory {

namespace {

double leverage(const ToleranceModel& m, double t) {
    const double dt = t - m.mean_t;
    return 1.0 / m.n + dt * dt / m.sxx;
}

// Safety allowances of the bounds below, far above the rounding of every value they cover (a
// few units in the last place for the leverage and the line; about 1e-13 for Boost's cdf and
// quantile) and far below any difference a grid step makes.
constexpr double kRelativeSlack = 1e-12;
constexpr double kLogMargin = 1e-9;
constexpr double kCdfSlack = 1e-9;

// An upper bound of the density of every noncentral t distribution: with T = (Z + delta) / W,
// W = sqrt(X / nu), the density at q is E[W phi(qW - delta)] <= phi(0) E[W] <= phi(0) sqrt(E[W^2])
// = 1 / sqrt(2 pi) = 0.3989...
constexpr double kMaxDensity = 0.4;

// How far the stretches tested at once grow after a stretch was settled, and shrink after one
// could not be.
constexpr long long kGrowth = 4;
constexpr long long kShrink = 4;

// The times of the grid, run by run (see GridRun): a few dozen runs describe even the 10^7 times
// of the longest grid exactly, so that no time has to be stored.
class Grid {
  public:
    explicit Grid(double tmax) : step_(grid_step(tmax)) {
        runs_.reserve(64);
        double t = 0;
        while (!(t > tmax)) {
            const GridRun run = grid_run_from(t, step_, tmax);
            runs_.push_back({size_, run});
            size_ += run.count;
            t = run.last() + step_;
        }
    }

    long long size() const { return size_; }

    double at(long long index) const {
        const auto after = std::upper_bound(
            runs_.begin(), runs_.end(), index,
            [](long long i, const IndexedRun& run) { return i < run.first_index; });
        const IndexedRun& run = *std::prev(after);
        return run.run.at(index - run.first_index);
    }

    // The index of the grid time nearest to t, within the grid.
    long long index_near(double t) const {
        const double k = std::round(t / step_);
        if (!(k > 0)) {
            return 0;
        }
        return k < static_cast<double>(size_ - 1) ? static_cast<long long>(k) : size_ - 1;
    }

  private:
    struct IndexedRun {
        long long first_index;
        GridRun run;
    };
    double step_;
    long long size_ = 0;
    std::vector<IndexedRun> runs_;
};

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
// it changes nothing.
//
// A single grid time is settled the same way in both directions: with the noncentrality the
// exact test uses, U(t) < ln MRL exactly when cdf(q) > gamma. As the density is below
// kMaxDensity, a cdf that clears gamma by the slack plus kMaxDensity times the rounding
// allowance of q puts the exact quantile on the same side of q, so the exact test cannot decide
// otherwise; only a time whose limit lies within that allowance of ln MRL needs the quantile.
//
// Every time before the one returned is settled as above the MRL, and the one returned as below
// it, so the result is the point-by-point scan's; the order in which they are settled (outward
// from a guess, in stretches that grow while they can be settled at once) only decides the cost.
class Search {
  public:
    Search(const ToleranceModel& model, const Grid& grid, SearchCounts* counts)
        : model_(model), grid_(grid), log_mrl_(std::log(model.mrl)), counts_(counts) {}

    std::optional<long long> first_below(std::optional<double> guess) {
        const long long last = grid_.size() - 1;
        if (!guess) {
            return first_below_from(0, last, grid_.size());
        }
        const long long start = grid_.index_near(*guess);
        const bool start_below = below(start);
        if (const auto earlier = leftmost_below(0, start - 1)) {
            return earlier;
        }
        if (start_below) {
            return start;
        }
        return first_below_from(start + 1, last, 1);
    }

  private:
    // The first index in [low, high] whose time is below, settling stretches left to right,
    // the first `width` indices long.
    std::optional<long long> first_below_from(long long low, long long high, long long width) {
        long long begin = low;
        while (begin <= high) {
            const long long end = std::min(high, begin + width - 1);
            if (begin == end) {
                if (below(begin)) {
                    return begin;
                }
                begin += 1;
                width = kGrowth;
            } else if (never_below(begin, end)) {
                begin = end + 1;
                width = std::min(width * kGrowth, high - low + 1);
            } else {
                width = std::max<long long>(1, (end - begin + 1) / kShrink);
            }
        }
        return std::nullopt;
    }

    // The last index found below in [low, high], settling stretches right to left from high,
    // where the answer is expected to be near: that is the first index below.
    std::optional<long long> leftmost_below(long long low, long long high) {
        std::optional<long long> leftmost;
        long long end = high;
        long long width = 1;
        while (end >= low) {
            const long long begin = std::max(low, end - width + 1);
            if (begin == end) {
                if (below(end)) {
                    leftmost = end;
                }
                end -= 1;
                width = kGrowth;
            } else if (never_below(begin, end)) {
                end = begin - 1;
                width = std::min(width * kGrowth, high - low + 1);
            } else {
                width = std::max<long long>(1, (end - begin + 1) / kShrink);
            }
        }
        return leftmost;
    }

    // Whether the exact test finds the time at `index` below, by one cdf where it can.
    bool below(long long index) {
        const ToleranceModel& m = model_;
        const double t = grid_.at(index);
        const double root_h = std::sqrt(leverage(m, t));
        const double y = m.icpt + m.slope * t;
        const double margin =
            kLogMargin * (1 + std::abs(log_mrl_) + std::abs(m.icpt) + std::abs(m.slope * t));
        const double needed = log_mrl_ - y;
        // The quantile is positive (2.): the limit lies on or above the line.
        if (m.sxy >= 0 && needed + margin <= 0) {
            return false;
        }
        const double spread = m.sxy * root_h;
        const double q = needed / spread;
        if (spread > 0 && std::isfinite(q)) {
            count(&SearchCounts::cdf_evaluations);
            const double p = cdf(NoncentralT(m.n - 2, m.z / root_h), q);
            const double allowance =
                kCdfSlack + kMaxDensity * (margin / spread + std::abs(q) * kRelativeSlack);
            if (p < m.confidence - allowance) {
                return false;
            }
            if (p > m.confidence + allowance) {
                return true;
            }
        }
        count(&SearchCounts::quantile_evaluations);
        return exact_limit_below_mrl(m, t);
    }

    // True when the bound proves U(t) above ln MRL for every grid time from index `first` to
    // `last`; false when it cannot (a NaN anywhere included).
    bool never_below(long long first, long long last) {
        const ToleranceModel& m = model_;
        const double a = grid_.at(first);
        const double b = grid_.at(last);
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
        const double delta = m.z / std::sqrt(h_high);
        count(&SearchCounts::cdf_evaluations);
        const double p = cdf(NoncentralT(m.n - 2, delta), q);
        return p < m.confidence - kCdfSlack;
    }

    void count(long SearchCounts::*counter) {
        if (counts_) {
            ++(counts_->*counter);
        }
    }

    const ToleranceModel& model_;
    const Grid& grid_;
    const double log_mrl_;
    SearchCounts* counts_;
};

}  // namespace

ToleranceModel tolerance_model(const AnalysisResults& r, int n, double coverage, double mrl) {
    return tolerance_model(LineFit{n, r.sum_t, r.sum_tt, r.mean_t, r.slope, r.icpt, r.sxx, r.sxy},
                           coverage, mrl);
}

ToleranceModel tolerance_model(const LineFit& r, double coverage, double mrl) {
    ToleranceModel m;
    m.n = r.n;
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
    // The program's own step (withdrawal_time_on_grid), written in the same form so that it rounds
    // the same way.
    return tmax / (tmax / 0.01);
}

std::optional<double> find_exact_withdrawal_time(const ToleranceModel& model, double tmax,
                                                 SearchCounts* counts) {
    return find_exact_withdrawal_time(model, tmax, std::nullopt, counts);
}

std::optional<double> find_exact_withdrawal_time(const ToleranceModel& model, double tmax,
                                                 std::optional<double> guess,
                                                 SearchCounts* counts) {
    // No limit lies below an MRL that is not above 0; the scan would test every point in vain.
    if (!tmax_is_scannable(tmax) || !(model.mrl > 0)) {
        return std::nullopt;
    }
    const Grid grid(tmax);
    if (counts) {
        counts->grid_points += grid.size();
    }
    if (guess && !std::isfinite(*guess)) {
        guess.reset();
    }
    const auto found = Search(model, grid, counts).first_below(guess);
    return found ? std::optional(grid.at(*found)) : std::nullopt;
}

}  // namespace dalcor::regulatory
