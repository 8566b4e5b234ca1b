#include "analysis/tolerancecurve.h"

#include <cmath>

namespace dalcor {

double drawn_tolerance_limit(const AnalysisResults& r, double n, double z, double t) {
    const double f = 2 * n - 5;
    const double g = 1.6449;  // the fixed 95% confidence of the limit
    const double h = 1 / n + (t - r.mean_t) * (t - r.mean_t) / r.sxx;
    const double q = std::sqrt(z * z + h * (f - g * g));
    const double k = (z * std::sqrt(f) + g * q) * std::sqrt(f) / (f - g * g);
    return std::exp(r.icpt + r.slope * t + r.sxy * k);
}

}  // namespace dalcor
