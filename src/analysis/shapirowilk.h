#pragma once

#include <optional>
#include <span>
#include <string>

#include "data/records.h"

namespace dalcor {

// W from the sorted residuals: -1 for more than 50 observations, undefined when the residuals are
// undefined, negligible (residuals_negligible) or all equal.
void compute_shapiro_wilk(AppState& state);

// The p-level text of W against the percentage points for n = N.
void classify_shapiro_wilk(AppState& state);

// W of the residuals in ascending order: -1 for more than 50, undefined when `undefined` (the
// residuals are undefined or negligible), for fewer than 2 or all equal.
std::optional<double> shapiro_wilk_w(std::span<const double> sorted, bool undefined);

// The p-level text of W for n observations.
std::string shapiro_wilk_class(std::optional<double> w, int n);

}  // namespace dalcor
