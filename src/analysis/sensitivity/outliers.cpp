/*
 * Tests each point of a regression as an outlier from a single fit. The line through all points
 * gives residuals and leverages, and from these the fit without a given point follows
 * algebraically, with no refitting. Figures come back for every point or for none.
 */
#include "analysis/sensitivity/outliers.h"

#include <algorithm>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>

#include "analysis/sensitivity/leastsquares.h"

namespace dalcor {

std::vector<OutlierFigure> outlier_figures(const std::vector<OutlierPoint>& points) {
    const std::size_t count = points.size();
    // Three points would leave n - 3 = 0 degrees of freedom.
    if (count < 4) {
        return {};
    }
    const double n = static_cast<double>(count);
    const auto line = least_squares_line(
        points, [](const OutlierPoint& p) { return p.time; },
        [](const OutlierPoint& p) { return p.y; });
    if (!line) {
        return {};
    }
    std::vector<double> residual(count), leverage(count);
    const double sse = line->sse;
    double scale = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const OutlierPoint& p = points[i];
        residual[i] = line->residual(p.time, p.y);
        leverage[i] = 1 / n + (p.time - line->mean_t) * (p.time - line->mean_t) / line->sxx;
        scale = std::max(
            {scale, std::abs(p.y), std::abs(line->intercept), std::abs(line->slope * p.time)});
    }
    // Residuals at the level of rounding carry no information about outliers.
    if (!(std::sqrt(sse / n) > 64 * 2.220446049250313e-16 * std::max(1.0, scale))) {
        return {};
    }
    const double df = n - 3;
    const boost::math::students_t t_distribution(df);
    std::vector<OutlierFigure> figures(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double h = leverage[i];
        // The residual sum of squares without point i: sse - e_i^2 / (1 - h_i).
        const double sse_without = sse - residual[i] * residual[i] / (1 - h);
        OutlierFigure& f = figures[i];
        // A point alone at its time while the others share one has leverage 1: for times 0, 0, 0,
        // 5 the last gets 1/4 + 3.75^2 / 18.75 = 1. The negated comparisons also catch a NaN from
        // the division above.
        if (!(sse_without > 0) || !(h < 1)) {
            return {};
        }
        f.studentised_residual = residual[i] / std::sqrt(sse_without / df * (1 - h));
        f.p = 2 * boost::math::cdf(
                      boost::math::complement(t_distribution, std::abs(f.studentised_residual)));
        // With 10 points, p = 0.004 becomes 0.04 and is flagged; p = 0.2 would give 2 and is
        // capped at 1.
        f.p_bonferroni = std::min(1.0, n * f.p);
        f.flagged = f.p_bonferroni < 0.05;
    }
    return figures;
}

}  // namespace dalcor
