/*
 * Tests a quick bound on the noncentral t distribution against Boost's cdf over a grid of degrees
 * of freedom, shifts and quantiles. A result of false means "not proven", not that the cdf reaches
 * the level.
 */
#include "analysis/regulatory/noncentraltbound.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/regulatory/distributions.h"

namespace dalcor::regulatory {
namespace {

// The bound may only prove what Boost's cdf confirms, and must prove the clear cases: a cdf
// below 0.85 is far enough from 0.95 for 32 parts.
TEST(NoncentralTCdfBound, ProvesOnlyWhatTheCdfConfirmsAndTheClearCases) {
    const double level = 0.95;
    for (const int nu : {1, 2, 4, 10, 40, 103, 200}) {
        for (const double delta : {0.0, 0.5, 1.6449, 3.0, 6.0, 12.0, 25.0}) {
            // Steps of 15 percent give 51 quantiles from 0.05 to just under 60, dense where q is
            // small.
            for (double q = 0.05; q < 60; q *= 1.15) {
                const double p = cdf(NoncentralT(nu, delta), q);
                const bool proven = noncentral_t_cdf_proven_below(nu, delta, q, level);
                if (proven) {
                    EXPECT_LT(p, level) << "nu " << nu << " delta " << delta << " q " << q;
                }
                // Below 10 degrees of freedom a missing proof is accepted, but a wrong one is not.
                if (nu >= 10 && p < 0.85) {
                    EXPECT_TRUE(proven) << "nu " << nu << " delta " << delta << " q " << q;
                }
            }
        }
    }
}

TEST(NoncentralTCdfBound, ArgumentsOutsideItsRangeProveNothing) {
    // 0 and 201 lie just outside the range 1 to 200 that the sweep above uses.
    EXPECT_FALSE(noncentral_t_cdf_proven_below(0, 1, 1, 0.95));
    EXPECT_FALSE(noncentral_t_cdf_proven_below(201, 1, 1, 0.95));
    EXPECT_FALSE(noncentral_t_cdf_proven_below(10, 1, 0, 0.95));
    EXPECT_FALSE(noncentral_t_cdf_proven_below(10, 1, -2, 0.95));
    EXPECT_FALSE(noncentral_t_cdf_proven_below(10, 1, std::nan(""), 0.95));
    EXPECT_FALSE(noncentral_t_cdf_proven_below(10, std::nan(""), 1, 0.95));
}

}  // namespace
}  // namespace dalcor::regulatory
