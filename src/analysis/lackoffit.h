#pragma once

#include <optional>
#include <string>

#include "data/records.h"

namespace dalcor {

// The p-level text of the lack-of-fit F statistic against the 2.5% and 5% points of F.
void test_lack_of_fit(AppState& state);

// The same for F on (groups - 2, n - groups) degrees of freedom; "perform manually" beyond the
// table (more than 7 groups, or n - groups below 1).
std::string lack_of_fit_class(std::optional<double> f, int groups, int n);

}  // namespace dalcor
