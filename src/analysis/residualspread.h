#pragma once

#include <span>

#include "analysis/linefit.h"
#include "data/records.h"

namespace dalcor {

// Whether `difference`, computed as n * sum(a b) - sum(a) * sum(b) (or the like) from sums of n
// terms, is no larger than the rounding of those sums can make it, so that its true value may
// well be 0. `size` is |n * sum(a b)| + |sum(a) * sum(b)|. Sums of equal values, whose true
// difference is exactly 0, leave at most 0.22 * n * DBL_EPSILON * size (200 000 studies of 3 to 20
// groups of 2 to 100 animals, every concentration equal, from 1E-300 to 1E+300, times near 0
// and far from it); the bound of 8 * n * DBL_EPSILON * size leaves a margin of 36 and lies far
// below any real variation (below 4E-12 of size for 2 000 animals).
bool cancels_to_rounding(double difference, double size, int n);

// Whether the residual standard deviation `sxy` of a fitted regression is no larger than the
// rounding of the fit itself can make it, so that the residuals carry no information about the
// data and every statistic of their shape is undefined.
//
// The residuals y - (icpt + slope * t) are differences of numbers of size
//     M = max(1, |ln c|, |icpt|, |slope * t|)
// and their rounding errors grow with M, not with the spread of ln c: a perfect line of ln c
// around 690 leaves noise a hundred times larger than one around 4.6, at the same spread. The
// normal equations then amplify errors in the sums by the condition number of the time design,
//     kappa = (n * sum t^2 + (sum t)^2) / (n * sum t^2 - (sum t)^2) = 1 + 2 mean(t)^2 / var(t),
// which is 1 for centred times and large for times far from 0 compared with their spread. The
// floor of 1 in M stands for the precision of ln c itself: concentrations read from a file carry
// some 15 significant digits, which leaves an absolute error near 1E-15 in ln c whatever its size.
//
// The rule is sxy <= 64 * DBL_EPSILON * kappa * M. Over 400 000 studies whose concentrations lie
// exactly on a falling line (3 to 7 groups of 2 to 15 animals, times near 0, far from 0, random
// and uneven, concentrations as computed and as written to 15 digits) the worst fit left
// sxy = 7.1 * DBL_EPSILON * kappa * M, so 64 leaves a margin of 9. Real scatter is many orders of
// magnitude above the bound (for times 0 to 30 and concentrations up to 1E+4 the bound is near
// 1E-12 in ln c).
//
// `times` and `ln_conc` are the observations the line was fitted to.
bool residuals_negligible(const LineFit& fit, std::span<const double> times,
                          std::span<const double> ln_conc);

// Reads ntot, the regression's sums, slope, icpt, sxy and the observations `obs`. True as well
// when sxy is 0 or not finite; false when the state holds no fit (sum_tt * n - sum_t^2 not above
// 0), so that residuals given without a regression are taken as they are.
bool residuals_negligible(const AppState& state);

}  // namespace dalcor
