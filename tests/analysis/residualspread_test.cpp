#include "analysis/residualspread.h"

#include <gtest/gtest.h>

#include "analysisfixture.h"

namespace dalcor {
namespace {

using testing::GroupData;
using testing::state_with;

bool negligible_after_fit(std::initializer_list<GroupData> groups) {
    AppState state = state_with(groups);
    EXPECT_FALSE(testing::analyse_into(state));
    return residuals_negligible(state);
}

TEST(ResidualsNegligible, ExactLinesAreRoundingNoiseWhateverTheirScale) {
    // Each lies exactly on a falling line of ln c; the fit leaves only rounding.
    EXPECT_TRUE(negligible_after_fit({{1, {100, 100, 100}}, {2, {50, 50, 50}}, {3, {25, 25, 25}}}));
    // ln c near 690: the noise grows with the size of ln c, not with its spread.
    EXPECT_TRUE(
        negligible_after_fit({{0, {1e300, 1e300}}, {1, {5e299, 5e299}}, {2, {2.5e299, 2.5e299}}}));
    // Times far from 0 compared with their spread amplify the rounding of the sums.
    EXPECT_TRUE(negligible_after_fit({{1000, {8, 8}}, {1001, {4, 4, 4}}, {1002, {2, 2}}}));
    EXPECT_TRUE(negligible_after_fit({{2, {1, 1}}, {4, {1, 1}}, {8, {1, 1}}}));  // sxy 0
}

TEST(ResidualsNegligible, RealScatterIsNot) {
    EXPECT_FALSE(negligible_after_fit({{1, {10, 8, 9}}, {2, {5, 4, 4.5}}, {4, {1.2, 1.5, 1.0}}}));
    // ln c around 0 with an intercept of exactly 0.
    EXPECT_FALSE(negligible_after_fit({{0, {1.25, 0.8, 1.25, 0.8}},
                                       {1, {0.625, 0.4, 0.625, 0.4}},
                                       {2, {0.3125, 0.2, 0.3125, 0.2}}}));
    // A relative scatter of 1E-9 is far below any measurement and still far above rounding.
    EXPECT_FALSE(negligible_after_fit(
        {{1, {100, 100 * (1 + 1e-9), 100}}, {2, {50, 50, 50}}, {3, {25, 25, 25 * (1 - 1e-9)}}}));
    // Far from 0 the bound is larger (3.5E-5 in ln c here), and a scatter of 1E-3 is
    // still well above it.
    EXPECT_FALSE(negligible_after_fit(
        {{1000, {8, 8 * (1 + 1e-3)}}, {1001, {4, 4, 4}}, {1002, {2, 2 * (1 - 1e-3)}}}));
}

TEST(ResidualsNegligible, ResidualsWithoutAFitAreTakenAsGiven) {
    AppState state;
    state.data.ntot = 3;
    state.results.residuals_defined = true;
    state.results.sxy = 0;
    EXPECT_FALSE(residuals_negligible(state));
}

}  // namespace
}  // namespace dalcor
