#pragma once

#include <vector>

// Outlying animals of a log-linear regression: the externally studentised residual of each
// animal (its residual against the line fitted without it), its two-sided p-value from Student's
// t with N - 3 degrees of freedom, and the Bonferroni-adjusted p over the N animals. A flag only
// points at an animal; it removes nothing.
namespace dalcor {

struct OutlierPoint {
    double time = 0;
    double y = 0;  // ln of the corrected concentration
};

struct OutlierFigure {
    double studentised_residual = 0;
    double p = 0;
    double p_bonferroni = 0;
    bool flagged = false;  // p_bonferroni < 0.05
};

// One figure a point, in their order; empty when the figures are undefined (fewer than four
// points, all at one time, or residuals that vanish: a line through every point).
std::vector<OutlierFigure> outlier_figures(const std::vector<OutlierPoint>& points);

}  // namespace dalcor
