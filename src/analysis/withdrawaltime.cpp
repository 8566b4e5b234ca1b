#include "analysis/withdrawaltime.h"

#include <algorithm>
#include <cmath>

#include "analysis/gridrun.h"
#include "data/messages.h"
#include "data/numbertext.h"

namespace dalcor {

namespace {

// The one-sided normal quantile of the fixed 95% confidence of the tolerance limit.
constexpr double kConfidenceZ = 1.6449;

// Runs of at most this many grid times are tested point by point.
constexpr long long kPointByPoint = 8;

// The upper tolerance limit of ln concentration at a grid time, each operation as the scan has
// always done it, so that the times found stay the same to the last bit.
class UpperLimit {
  public:
    UpperLimit(const LineFit& fit, double z)
        : r_(fit),
          n_(fit.n),
          z_(z),
          q_((2 * n_ - 5) - kConfidenceZ * kConfidenceZ),
          percentile_term_(z_ * std::sqrt(2 * n_ - 5)),
          scale_(std::sqrt(2 * n_ - 4) / q_) {}

    double at(double t) const { return r_.icpt + t * r_.slope + spread_term(t - r_.mean_t); }

    // No time in [from, to] has a limit below this, up to the rounding of the terms: the line
    // falls (or stays), and the spread grows with the distance from the mean time.
    double lowest_between(double from, double to) const {
        const double nearest = std::clamp(r_.mean_t, from, to);
        const double line = r_.icpt + std::min(from * r_.slope, to * r_.slope);
        return line + spread_term(nearest - r_.mean_t);
    }

    // The spread growing with the distance, as lowest_between relies on, and finite terms
    // everywhere on [0, tmax].
    bool has_bounds(double tmax) const {
        return n_ >= 4 && q_ > 0 && r_.sxx > 0 && r_.sxy >= 0 && std::isfinite(z_) &&
               std::isfinite(size_up_to(tmax));
    }

    // An upper bound of the absolute size of the terms the limit adds up on [0, tmax]: rounding
    // errors are a few units in the last place of it.
    double size_up_to(double tmax) const {
        const double farthest = std::max(std::fabs(r_.mean_t), std::fabs(tmax - r_.mean_t));
        const double spread = std::sqrt(z_ * z_ + (1.0 / n_ + farthest * farthest / r_.sxx) * q_);
        return std::fabs(r_.icpt) + std::fabs(r_.slope) * tmax +
               r_.sxy * (std::fabs(percentile_term_) + spread * kConfidenceZ) * scale_;
    }

  private:
    // The part of the limit above the fitted line, at the distance dt from the mean time.
    double spread_term(double dt) const {
        const double spread = std::sqrt(z_ * z_ + (1.0 / n_ + dt * dt / r_.sxx) * q_);
        return r_.sxy * (percentile_term_ + spread * kConfidenceZ) * scale_;
    }

    const LineFit& r_;
    int n_;
    double z_;
    double q_;
    double percentile_term_;
    double scale_;
};

// The scan proper: the first grid time whose limit lies below the MRL. Stretches of the grid
// whose lowest possible limit lies clearly above ln MRL are passed over; every time that could
// qualify is tested with the scan's own expression, in grid order.
class Scan {
  public:
    Scan(const UpperLimit& limit, double mrl, double clearance)
        : limit_(limit), mrl_(mrl), above_(std::log(mrl) + clearance) {}

    std::optional<double> first_below(const GridRun& run, long long from, long long to) const {
        if (limit_.lowest_between(run.at(from), run.at(to - 1)) >= above_) {
            return std::nullopt;
        }
        if (to - from <= kPointByPoint) {
            for (long long k = from; k < to; ++k) {
                const double t = run.at(k);
                if (std::exp(limit_.at(t)) < mrl_) {
                    return t;
                }
            }
            return std::nullopt;
        }
        const long long middle = from + (to - from) / 2;
        if (auto t = first_below(run, from, middle)) {
            return t;
        }
        return first_below(run, middle, to);
    }

  private:
    const UpperLimit& limit_;
    double mrl_;
    double above_;
};

// The scan one grid time after the other, for MRLs and results outside the bounds of Scan.
std::optional<double> scan_point_by_point(const UpperLimit& limit, double mrl, double h,
                                          double tmax) {
    double t = 0;
    while (!(t > tmax)) {
        if (std::exp(limit.at(t)) < mrl) {
            return t;
        }
        t = t + h;
    }
    return std::nullopt;
}

}  // namespace

double scanned_upper_log_limit(const LineFit& fit, double z, double t) {
    return UpperLimit(fit, z).at(t);
}

bool tmax_is_scannable(double tmax) {
    return tmax > 0 && tmax <= kMaxTmax;
}

std::optional<UserMessage> tmax_refusal(double tmax) {
    if (!(tmax > 0)) {
        return UserMessage{messages::kTmaxNotPositive};
    }
    if (tmax > kMaxTmax) {
        return UserMessage{messages::kTmaxScanAtMost +
                           whole_text(static_cast<long long>(kMaxTmax)) + messages::kMessageEnd};
    }
    return std::nullopt;
}

std::optional<double> withdrawal_time_on_grid(const LineFit& fit, double z, double mrl,
                                              double tmax) {
    // Beyond kMaxTmax the grid would grow past 10^7 points; far enough out t + h == t and the
    // scan would never end.
    if (!tmax_is_scannable(tmax)) {
        return std::nullopt;
    }
    // e to any power is 0 or more (or NaN), never below such an MRL.
    if (!(mrl > 0)) {
        return std::nullopt;
    }

    // The step is written as the grid of 0.01 adjusted to tmax, and must round as that form does.
    const double h = tmax / (tmax / 0.01);
    const UpperLimit limit(fit, z);

    // Far from the limits of a double, exp and log are correct to about one unit in the last
    // place; a clearance of 1E-9 of the terms' size is many orders above every rounding of the
    // limit, its bound and ln MRL, and far below one grid step of a falling line.
    if (!(mrl >= 1e-300 && mrl <= 1e300) || !limit.has_bounds(tmax)) {
        return scan_point_by_point(limit, mrl, h, tmax);
    }
    const double clearance = 1e-9 * (1 + std::fabs(std::log(mrl)) + limit.size_up_to(tmax));
    const Scan scan(limit, mrl, clearance);

    // t is accumulated by repeated addition, and the stored time is that accumulated value.
    double t = 0;
    while (!(t > tmax)) {
        const GridRun run = grid_run_from(t, h, tmax);
        if (auto found = scan.first_below(run, 0, run.count)) {
            return *found;
        }
        t = run.last() + h;
    }
    return std::nullopt;
}

}  // namespace dalcor
