#pragma once

#include <optional>
#include <string>

namespace dalcor {

// The p-level text of Bartlett's statistic against the chi-square quantiles with G - 1 degrees
// of freedom, for `groups` groups whose smallest has `smallest_group` animals; "perform manually"
// for a group under 5 animals or more than 7 groups.
std::string bartlett_class(std::optional<double> b, int groups, int smallest_group);

}  // namespace dalcor
