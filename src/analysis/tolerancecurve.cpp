/*
 * Evaluates the upper tolerance limit at one time on the log scale and returns it as a
 * concentration; both overloads feed the same formula.
 */
#include "analysis/tolerancecurve.h"

#include <cmath>

namespace dalcor {

namespace {

double limit(double icpt, double slope, double mean_t, double sxx, double sxy, double n, double z,
             double t) {
    const double f = 2 * n - 5;
    const double g = 1.6449;  // the fixed 95% confidence of the limit
    const double h = 1 / n + (t - mean_t) * (t - mean_t) / sxx;
    const double q = std::sqrt(z * z + h * (f - g * g));
    // The divisor is positive from n = 4 on: f = 3 leaves 3 - 2.706 = 0.294, while n = 3 gives 1 -
    // 2.706, below 0.
    const double k = (z * std::sqrt(f) + g * q) * std::sqrt(f) / (f - g * g);
    return std::exp(icpt + slope * t + sxy * k);
}

}  // namespace

double drawn_tolerance_limit(const AnalysisResults& r, double n, double z, double t) {
    return limit(r.icpt, r.slope, r.mean_t, r.sxx, r.sxy, n, z, t);
}

double drawn_tolerance_limit(const LineFit& fit, double z, double t) {
    return limit(fit.icpt, fit.slope, fit.mean_t, fit.sxx, fit.sxy, fit.n, z, t);
}

}  // namespace dalcor
