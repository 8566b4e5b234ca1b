#pragma once

#include <optional>

#include "analysis/run.h"
#include "data/records.h"

// The log-linear regression of the corrected concentrations on time and its analysis of
// variance. Both expect a data set the run has checked: 3..7 groups of 2..15 animals, ntot their
// sum, corrected concentrations above 0 and at least two different group times.
namespace dalcor {

// Corrects every concentration by the factor, takes natural logarithms and fits the line by least
// squares. When the slope is positive it returns the message the run shows and stops there;
// otherwise it computes the fitted values and runs compute_anova.
std::optional<UserMessage> fit_log_linear_regression(AppState& state);

// Sums of squares, mean squares, group variances, the test statistics and the standardised
// residuals. `mean_y` is the mean of all ln concentrations and results.obs their values in group
// order, both as the regression left them.
void compute_anova(AppState& state, double mean_y);

}  // namespace dalcor
