/*
 * Checks W and p from royston_shapiro_wilk against stored reference figures, then its invariance,
 * its refusals and its extremes without that table. A table row carries only a label, a size and
 * the expected figures, so reference_sample rebuilds the values from the size alone. W and p are
 * optionals; the tests assert that they are present before comparing them.
 */
#include "analysis/regulatory/roystonshapirowilk.h"

#include <gtest/gtest.h>

#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <limits>
#include <vector>

#include "fixtures/regulatory_references.h"

namespace dalcor {
namespace {

using regulatory::royston_shapiro_wilk;

// The size is the only key: two table rows of equal n would get the same sample, and an unlisted n
// falls through to the normal scores.
std::vector<double> reference_sample(int n) {
    switch (n) {
        case 3:
            return {1, 2, 4};
        case 10:
            return {2.1, 3.4, 1.9, 5.6, 4.4, 3.3, 2.8, 4.9, 3.0, 3.7};
        case 25:
            return {-1.21, 0.28,  1.08, -2.35, 0.43,  0.51, -0.57, -0.55, -0.56,
                    -0.89, -0.48, -1.0, -0.78, 0.06,  0.96, -0.11, -0.51, -0.91,
                    -0.84, 2.42,  0.13, -0.49, -0.44, 0.46, -0.69};
        case 60: {
            std::vector<double> x;
            for (int i = 1; i <= 60; ++i) {
                // The divisor must be a double: i / 15 in integers would give 0 for the first 14
                // values.
                x.push_back(std::exp(i / 15.0));
            }
            return x;
        }
        default: {
            std::vector<double> x;
            const boost::math::normal_distribution<double> normal;
            for (int i = 1; i <= n; ++i) {
                // Taking i - 0.5 keeps the probability strictly between 0 and 1 (0.5/105 to
                // 104.5/105), where the normal quantile is finite.
                x.push_back(quantile(normal, (i - 0.5) / n) + 0.3 * std::sin(i));
            }
            return x;
        }
    }
}

TEST(RoystonShapiroWilk, MatchesTheReferencePackages) {
    for (const auto& ref : testing::kRoystonReferences) {
        const auto result = royston_shapiro_wilk(reference_sample(ref.n));
        ASSERT_TRUE(result.w && result.p) << ref.sample;
        EXPECT_NEAR(*result.w, ref.w, 1e-9) << ref.sample;
        EXPECT_NEAR(*result.p, ref.p, 1e-9) << ref.sample;
        // For p near 3.2E-07 the absolute bound of 1E-9 would let an error of 0.3 percent pass, so
        // the ratio is checked too.
        EXPECT_NEAR(*result.p / ref.p, 1, 1e-6) << ref.sample;
    }
}

TEST(RoystonShapiroWilk, OrderShiftAndScaleDoNotMatter) {
    std::vector<double> x = reference_sample(25);
    const auto base = royston_shapiro_wilk(x);
    std::vector<double> moved;
    for (auto it = x.rbegin(); it != x.rend(); ++it) {
        // Near 1000 the products are rounded more coarsely than the originals, hence small
        // tolerances instead of equality.
        moved.push_back(1000 + 7.5 * *it);
    }
    const auto other = royston_shapiro_wilk(moved);
    ASSERT_TRUE(base.p && other.p);
    EXPECT_NEAR(*other.w, *base.w, 1e-12);
    EXPECT_NEAR(*other.p, *base.p, 1e-10);
}

TEST(RoystonShapiroWilk, NoFigureWithoutATestableSample) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<double>> samples = {
        {}, {1, 2}, {3, 3, 3, 3}, {1, 2, nan, 4}, {1, 2, INFINITY, 4}};
    for (const auto& x : samples) {
        const auto result = royston_shapiro_wilk(x);
        // Neither figure may appear alone.
        EXPECT_FALSE(result.w || result.p) << x.size();
    }
}

TEST(RoystonShapiroWilk, PValueStaysAProbabilityAtTheExtremes) {
    // Two clusters (W far below its range for small n), a perfect fit to the coefficients and the
    // smallest W for n = 3.
    const std::vector<std::vector<double>> samples = {{0, 0, 0, 0, 1, 1, 1, 1},
                                                      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
                                                      {0, 0, 1},
                                                      {-1, 0, 1}};
    for (const auto& x : samples) {
        const auto result = royston_shapiro_wilk(x);
        ASSERT_TRUE(result.w && result.p) << x.size();
        EXPECT_GE(*result.p, 0);
        EXPECT_LE(*result.p, 1);
        EXPECT_LE(*result.w, 1);
    }
    // The smallest W of three values, 3/4, has p = 0.
    EXPECT_NEAR(*royston_shapiro_wilk(std::vector<double>{0, 0, 1}).p, 0, 1e-7);
}

}  // namespace
}  // namespace dalcor
