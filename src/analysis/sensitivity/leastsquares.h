#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// The least-squares line of y on t for the checks of a period (outliers, the censored and the
// substituted line): its coefficients and the sums its figures are made of. The run's own
// regression keeps the operation order of its text and does not use this.
namespace dalcor {

struct LeastSquaresLine {
    double intercept = 0;
    double slope = 0;
    double mean_t = 0;
    double sxx = 0;  // sum of (t - mean t)^2
    double sse = 0;  // sum of the squared residuals
    std::size_t n = 0;

    double residual(double t, double y) const { return y - intercept - slope * t; }
};

// Nothing for fewer than two points or all at one time. `time(i)` and `y(i)` give point i.
template <typename Points, typename Time, typename Y>
std::optional<LeastSquaresLine> least_squares_line(const Points& points, Time time, Y y) {
    LeastSquaresLine line;
    line.n = points.size();
    if (line.n < 2) {
        return std::nullopt;
    }
    const double n = static_cast<double>(line.n);
    double st = 0, sy = 0;
    for (const auto& p : points) {
        st += time(p);
        sy += y(p);
    }
    line.mean_t = st / n;
    const double mean_y = sy / n;
    double sxy = 0;
    for (const auto& p : points) {
        line.sxx += (time(p) - line.mean_t) * (time(p) - line.mean_t);
        sxy += (time(p) - line.mean_t) * (y(p) - mean_y);
    }
    if (!(line.sxx > 0)) {
        return std::nullopt;
    }
    line.slope = sxy / line.sxx;
    line.intercept = mean_y - line.slope * line.mean_t;
    for (const auto& p : points) {
        const double r = line.residual(time(p), y(p));
        line.sse += r * r;
    }
    return line;
}

}  // namespace dalcor
