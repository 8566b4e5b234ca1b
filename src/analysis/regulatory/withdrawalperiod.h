#pragma once

#include <optional>

namespace dalcor::regulatory {

// The withdrawal period in whole days for a grid time (-1 or none: no time found): the time is
// first put on the grid's 0.01 resolution, so that the accumulated 3.9999999999999587 counts as
// 4.00, then rounded up to the next whole day (6.27 gives 7, 4.00 gives 4, 0.00 gives 0).
std::optional<int> withdrawal_period_days(std::optional<double> grid_time);

}  // namespace dalcor::regulatory
