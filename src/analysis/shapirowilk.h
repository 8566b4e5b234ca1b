#pragma once

#include "data/records.h"

namespace dalcor {

// W from the sorted residuals: -1 for more than 50 observations, undefined when the residuals are
// undefined, negligible (residuals_negligible) or all equal.
void compute_shapiro_wilk(AppState& state);

// The p-level text of W against the percentage points for n = N.
void classify_shapiro_wilk(AppState& state);

}  // namespace dalcor
