#pragma once

#include "data/records.h"

namespace dalcor {

// The table group size (N / G rounded up) and the p-level text of Cochran's C.
void test_cochran(AppState& state);

}  // namespace dalcor
