#pragma once

#include <optional>
#include <string>

namespace dalcor {

// The p-level text of the lack-of-fit F statistic on (groups - 2, n - groups) degrees of freedom
// against the 2.5% and 5% points of F; "perform manually" beyond the table (more than 7 groups, or
// n - groups below 1).
std::string lack_of_fit_class(std::optional<double> f, int groups, int n);

}  // namespace dalcor
