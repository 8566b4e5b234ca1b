#include "analysis/withdrawaltime.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "analysisfixture.h"

namespace dalcor {
namespace {

using testing::worked_example;

double withdrawal_time(double mrl, Percentile percentile, double tmax = 50) {
    AppState state = worked_example(mrl);
    state.settings.percentile = percentile;
    state.settings.tmax = tmax;
    EXPECT_FALSE(testing::analyse_into(state));
    return testing::withdrawal_time_of(state);
}

TEST(WithdrawalTime, WorkedExampleToTheLastBit) {
    const struct {
        double mrl;
        Percentile percentile;
        double expected;
    } cases[] = {
        {0.5, Percentile::P95, 6.269999999999911},
        {0.5, Percentile::P99, 6.519999999999905},
        {2.0, Percentile::P95, 3.9999999999999587},
        {0.001, Percentile::P95, 16.69999999999981},
        {1000, Percentile::P95, 0},    // already below the MRL at time 0
        {1e-30, Percentile::P95, -1},  // never below it up to tmax
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withdrawal_time(c.mrl, c.percentile), c.expected)
            << "MRL " << c.mrl << " percentile " << percent_of(c.percentile);
    }
}

TEST(WithdrawalTime, NinetyNinePercentNeverShorter) {
    for (double mrl : {20.0, 5.0, 1.0, 0.5, 0.1, 0.01, 0.001}) {
        const double t95 = withdrawal_time(mrl, Percentile::P95);
        const double t99 = withdrawal_time(mrl, Percentile::P99);
        ASSERT_GE(t95, 0) << mrl;
        EXPECT_GE(t99, t95) << mrl;
    }
}

TEST(WithdrawalTime, SearchEndsAtTmax) {
    // 6.27 lies beyond a tmax of 6.2 but on the grid of a tmax of 6.3.
    EXPECT_EQ(withdrawal_time(0.5, Percentile::P95, 6.2), -1);
    EXPECT_NEAR(withdrawal_time(0.5, Percentile::P95, 6.3), 6.27, 1e-9);
}

// The last grid time the scan tests: bisect the MRL down to the threshold at which a time is
// first found. The limit falls with t, so that time is the last grid point.
double last_grid_time(double tmax) {
    double never = 1e-300;  // no limit reaches it
    double always = 1000;   // the limit lies below it at time 0
    while (std::nextafter(never, always) < always) {
        const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
        const double middle = std::bit_cast<double>(bits(never) + (bits(always) - bits(never)) / 2);
        (withdrawal_time(middle, Percentile::P95, tmax) < 0 ? never : always) = middle;
    }
    return withdrawal_time(always, Percentile::P95, tmax);
}

TEST(WithdrawalTime, GridTimesAreAccumulated) {
    const struct {
        double tmax;
        double last;
    } cases[] = {
        // 5001 points, the last just below tmax (k times h would make it 50 itself).
        {50, 49.99999999999862},
        // t after 100 additions of 0.01 equals this tmax and is still tested.
        {1.0000000000000007, 1.0000000000000007},
        {1, 0.9900000000000007},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(last_grid_time(c.tmax), c.last) << c.tmax;
    }
}

TEST(WithdrawalTime, TmaxBound) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double tmax;
        const char* refusal;
    } cases[] = {
        {50, nullptr},
        {kMaxTmax, nullptr},
        {0, "Tmax must be >0!!!"},
        {-3, "Tmax must be >0!!!"},
        {nan, "Tmax must be >0!!!"},
        {kMaxTmax * 1.0000001, "Tmax must be <=100000!!!"},
        {1e300, "Tmax must be <=100000!!!"},
        {inf, "Tmax must be <=100000!!!"},
    };
    for (const auto& c : cases) {
        const auto message = tmax_refusal(c.tmax);
        EXPECT_EQ(tmax_is_scannable(c.tmax), c.refusal == nullptr) << c.tmax;
        if (c.refusal) {
            ASSERT_TRUE(message) << c.tmax;
            EXPECT_EQ(message->text, c.refusal);
            // The scan itself refuses too, at once.
            EXPECT_EQ(withdrawal_time(1e-30, Percentile::P95, c.tmax), -1) << c.tmax;
        } else {
            EXPECT_FALSE(message) << c.tmax;
        }
    }
}

TEST(WithdrawalTime, LargestTmaxScanEnds) {
    // No concentration is ever below a negative MRL: the scan walks all 10^7 grid points.
    EXPECT_EQ(withdrawal_time(-1, Percentile::P95, kMaxTmax), -1);
}

}  // namespace
}  // namespace dalcor
