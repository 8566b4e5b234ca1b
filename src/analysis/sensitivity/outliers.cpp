#include "analysis/sensitivity/outliers.h"

#include <algorithm>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>

namespace dalcor {

std::vector<OutlierFigure> outlier_figures(const std::vector<OutlierPoint>& points) {
    const std::size_t count = points.size();
    if (count < 4) {
        return {};
    }
    const double n = static_cast<double>(count);
    double st = 0, sy = 0;
    for (const OutlierPoint& p : points) {
        st += p.time;
        sy += p.y;
    }
    const double mt = st / n, my = sy / n;
    double sxx = 0, sxy = 0;
    for (const OutlierPoint& p : points) {
        sxx += (p.time - mt) * (p.time - mt);
        sxy += (p.time - mt) * (p.y - my);
    }
    if (!(sxx > 0)) {
        return {};
    }
    const double slope = sxy / sxx, intercept = my - slope * mt;
    std::vector<double> residual(count), leverage(count);
    double sse = 0, scale = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const OutlierPoint& p = points[i];
        residual[i] = p.y - intercept - slope * p.time;
        leverage[i] = 1 / n + (p.time - mt) * (p.time - mt) / sxx;
        sse += residual[i] * residual[i];
        scale = std::max({scale, std::abs(p.y), std::abs(intercept), std::abs(slope * p.time)});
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
        if (!(sse_without > 0) || !(h < 1)) {
            return {};
        }
        f.studentised_residual = residual[i] / std::sqrt(sse_without / df * (1 - h));
        f.p = 2 * boost::math::cdf(
                      boost::math::complement(t_distribution, std::abs(f.studentised_residual)));
        f.p_bonferroni = std::min(1.0, n * f.p);
        f.flagged = f.p_bonferroni < 0.05;
    }
    return figures;
}

}  // namespace dalcor
