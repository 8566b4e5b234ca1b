#pragma once

namespace dalcor {

// Consecutive times of the withdrawal-time grid 0, h, 2h, ... that the repeated addition t + h
// reaches exactly, written as first + k * step for k = 0 .. count - 1. Inside one binade of
// doubles every addition of h rounds to the same multiple of the binade's spacing, so these
// times need no chain of additions to be known to the last bit.
struct GridRun {
    double first = 0;
    double step = 0;
    long long count = 1;

    double at(long long k) const { return first + static_cast<double>(k) * step; }
    double last() const { return at(count - 1); }
};

// The longest run that starts at the grid time t (not above tmax), stays in t's binade, never
// passes tmax and repeats exactly what t + h, t + h + h, ... give. At least t alone, which is
// all it gives near a binade's end, below h, and where rounding h to the binade's spacing would
// tie (the tie would depend on the last bit of each time).
GridRun grid_run_from(double t, double h, double tmax);

}  // namespace dalcor
