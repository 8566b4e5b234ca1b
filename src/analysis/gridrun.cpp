#include "analysis/gridrun.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace dalcor {

namespace {

// The largest k in [0, most] with first + k * step <= bound, given first <= bound; every
// first + k * step in that range is exact, so the comparisons are too.
long long last_index_within(double first, double step, long long most, double bound) {
    const double estimate = std::floor((bound - first) / step);
    long long k = estimate < static_cast<double>(most) ? static_cast<long long>(estimate) : most;
    if (k < 0) {
        k = 0;
    }
    while (k > 0 && first + static_cast<double>(k) * step > bound) {
        --k;
    }
    while (k < most && first + static_cast<double>(k + 1) * step <= bound) {
        ++k;
    }
    return k;
}

double power_of_two(int exponent) {
    if (exponent < -1022 || exponent > 1023) {
        return std::ldexp(1.0, exponent);
    }
    return std::bit_cast<double>(static_cast<std::uint64_t>(exponent + 1023) << 52);
}

}  // namespace

GridRun grid_run_from(double t, double h, double tmax) {
    GridRun run;
    run.first = t;
    if (!(t >= h) || !std::isnormal(t) || !(h > 0)) {
        return run;
    }
    // t is normal, so its biased exponent field is that of top / 2; the powers of two are
    // built from their exponent fields where both are normal doubles, as ldexp would give them.
    const int exponent = static_cast<int>(std::bit_cast<std::uint64_t>(t) >> 52) - 1022;
    const double top = power_of_two(exponent);           // t lies in [top / 2, top)
    const double spacing = power_of_two(exponent - 53);  // of the doubles in that binade
    const double next = t + h;
    // The step must be h rounded to the spacing of t's binade, unrounded by the next binade's
    // coarser spacing, and far enough above it that next - t and h - step are exact.
    if (!(next < top) || !(spacing * 4 <= h)) {
        return run;
    }
    const double step = next - t;
    if (!(std::fabs(h - step) * 2 < spacing)) {
        return run;  // a tie: the rounding would follow the last bit of each time
    }
    // While a time stays at least one spacing below top, adding h to it rounds to the same
    // multiple of the spacing and lands in the same binade.
    const long long in_binade = last_index_within(t, step, 1LL << 40, top - spacing);
    const long long in_range = last_index_within(t, step, in_binade, tmax);
    run.step = step;
    run.count = in_range + 1;
    return run;
}

}  // namespace dalcor
