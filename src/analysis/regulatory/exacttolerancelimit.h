#pragma once

#include <optional>

#include "analysis/linefit.h"
#include "data/records.h"

// The exact one-sided upper tolerance limit of the fitted log-linear line, and the first time of
// the withdrawal-time grid at which it lies below the MRL.
//
// For the line y(t) = icpt + slope t, the residual standard deviation s on nu = N - 2 degrees of
// freedom and the leverage h(t) = 1/N + (t - mean_t)^2 / sxx, the limit of ln concentration that
// covers the proportion P of the animals with confidence gamma is
//     U(t) = y(t) + s sqrt(h(t)) t'(gamma; nu, z_P / sqrt(h(t))),
// t'(gamma; nu, delta) the gamma-quantile of the noncentral t distribution, z_P the normal
// P-quantile.
namespace dalcor::regulatory {

struct ToleranceModel {
    int n = 0;  // observations; nu = n - 2
    double icpt = 0;
    double slope = 0;
    double mean_t = 0;
    double sxx = 0;
    double sxy = 0;
    double coverage = 0.95;    // P
    double confidence = 0.95;  // gamma
    double z = 0;              // the exact normal P-quantile
    double mrl = 0;
};

// The model of a run's regression for coverage P (0.95 or 0.99) and an MRL.
ToleranceModel tolerance_model(const AnalysisResults& results, int n, double coverage, double mrl);
ToleranceModel tolerance_model(const LineFit& fit, double coverage, double mrl);

// U(t), the exact upper limit of ln concentration at time t.
double exact_upper_log_limit(const ToleranceModel& model, double t);

// e^U(t) below the MRL: the test the withdrawal-time scan makes at each grid time. A limit that
// cannot be computed (NaN) is not below.
bool exact_limit_below_mrl(const ToleranceModel& model, double t);

// The step of the program's withdrawal-time grid for tmax.
double grid_step(double tmax);

// How much work one search did, for the benchmark and the tests.
struct SearchCounts {
    long cdf_evaluations = 0;
    long quantile_evaluations = 0;
    long grid_points = 0;
};

// The first time t of the program's grid (0, accumulated steps of grid_step(tmax), while t is
// not greater than tmax) with exact_limit_below_mrl(model, t); none when no grid time
// qualifies or tmax is outside the scan's range. Gives the same grid time as testing every
// point in turn, at a small fraction of its cost.
std::optional<double> find_exact_withdrawal_time(const ToleranceModel& model, double tmax,
                                                 SearchCounts* counts = nullptr);

// The same, searched outward from `guess`, a time expected near the answer (the program's own
// withdrawal time is usually a few grid steps from it). The guess only decides where the work
// starts: any guess, however wrong, gives the same time as the search above.
std::optional<double> find_exact_withdrawal_time(const ToleranceModel& model, double tmax,
                                                 std::optional<double> guess,
                                                 SearchCounts* counts = nullptr);

}  // namespace dalcor::regulatory
