#pragma once

#include "data/records.h"

namespace dalcor {

// The p-level text of Bartlett's statistic against the chi-square quantiles with G - 1 degrees
// of freedom.
void test_bartlett(AppState& state);

}  // namespace dalcor
