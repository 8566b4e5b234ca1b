#pragma once

#include "data/records.h"

namespace dalcor {

// The p-level text of the lack-of-fit F statistic against the 2.5% and 5% points of F.
void test_lack_of_fit(AppState& state);

}  // namespace dalcor
