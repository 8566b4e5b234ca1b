#include "analysis/regulatory/withdrawalperiod.h"

#include <cmath>

#include "data/limits.h"

namespace dalcor::regulatory {

std::optional<int> withdrawal_period_days(std::optional<double> grid_time) {
    // The grid ends at kMaxTmax; anything else is no time of the grid.
    if (!grid_time || !(*grid_time >= 0) || *grid_time > kMaxTmax + 1) {
        return std::nullopt;
    }
    const long long hundredths = std::llround(*grid_time * 100);
    return static_cast<int>((hundredths + 99) / 100);
}

}  // namespace dalcor::regulatory
