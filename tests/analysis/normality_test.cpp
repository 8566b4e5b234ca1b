// Ranking of the standardised residuals and the Shapiro-Wilk test.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/residualranking.h"
#include "analysis/shapirowilk.h"
#include "analysisfixture.h"

namespace dalcor {
namespace {

// A state whose N sorted residuals are `x`, as rank_residuals leaves them.
AppState sorted_residuals(const std::vector<double>& x) {
    AppState state;
    state.data.ntot = static_cast<int>(x.size());
    state.results.residuals_defined = true;
    for (size_t i = 0; i < x.size(); ++i) {
        state.results.sorted_resid[i + 1] = x[i];
    }
    return state;
}

AppState tested(const std::vector<double>& x) {
    AppState state = sorted_residuals(x);
    compute_shapiro_wilk(state);
    classify_shapiro_wilk(state);
    return state;
}

TEST(RankResiduals, PlottingPositions) {
    const struct {
        int n;
        int rank;
        double expected;
    } cases[] = {
        {3, 1, 19.2308}, {3, 2, 50},      {3, 3, 80.7692},  {4, 1, 14.7059},     {4, 2, 38.2353},
        {4, 3, 61.7647}, {4, 4, 85.2941}, {105, 1, 0.5938}, {105, 105, 99.4062},
    };
    for (const auto& c : cases) {
        AppState state;
        state.data.ntot = c.n;
        rank_residuals(state);
        EXPECT_NEAR(state.results.plot_pos[c.rank], c.expected, 0.00005) << c.n << "," << c.rank;
    }
    for (int n : {3, 7, 105}) {
        AppState state;
        state.data.ntot = n;
        rank_residuals(state);
        EXPECT_EQ(state.results.plot_pos[(n + 1) / 2], 50) << n;
        for (int i = 1; i <= n; ++i) {
            EXPECT_NEAR(state.results.plot_pos[i] + state.results.plot_pos[n + 1 - i], 100, 1e-12);
        }
    }
}

TEST(RankResiduals, AscendingWhateverTheGroupOrder) {
    AppState state = testing::state_with({{1, {1, 1}}, {2, {1, 1, 1}}, {3, {1}}});
    state.results.residuals_defined = true;
    const double residuals[][3] = {{0.5, -1.25}, {2, -1.25, 0}, {-3}};
    for (int g = 1; g <= 3; ++g) {
        for (int a = 1; a <= state.data.group_size[g]; ++a) {
            state.results.std_resid[a][g] = residuals[g - 1][a - 1];
        }
    }
    AppState reversed = state;
    std::swap(reversed.data.group_size[1], reversed.data.group_size[3]);
    std::swap(reversed.results.std_resid[1][1], reversed.results.std_resid[1][3]);
    std::swap(reversed.results.std_resid[2][1], reversed.results.std_resid[2][3]);

    const std::vector<double> expected = {-3, -1.25, -1.25, 0, 0.5, 2};
    for (AppState* s : {&state, &reversed}) {
        rank_residuals(*s);
        for (int i = 1; i <= 6; ++i) {
            EXPECT_EQ(s->results.sorted_resid[i], expected[i - 1]) << i;
        }
    }
}

TEST(ShapiroWilk, Examples) {
    const struct {
        std::vector<double> x;
        double w;
        double within;  // half a unit of the last digit given
        const char* text;
    } cases[] = {
        {{-1, 0, 1}, 0.99998, 5e-6, "(p > 0.10)"},
        {{0, 0, 1}, 0.749986, 5e-7, "(p < 0.01)"},
        {{-1.5, -0.5, 0.5, 1.5}, 0.993956, 5e-7, "(p > 0.10)"},
        {{-0.5, -0.4, -0.3, -0.2, 3.0}, 0.624456, 5e-7, "(p < 0.01)"},
    };
    for (const auto& c : cases) {
        const AppState state = tested(c.x);
        ASSERT_TRUE(state.results.sw_w);
        EXPECT_NEAR(*state.results.sw_w, c.w, c.within) << c.x.size();
        EXPECT_EQ(state.results.sw_text, c.text) << c.x.size();
    }
}

TEST(ShapiroWilk, ClassesAtTheTablePoints) {
    const struct {
        int n;
        double w;
        const char* text;
    } cases[] = {
        {3, 0.7891, "(p > 0.10)"},       {3, 0.789, "(0.10 > p > 0.05)"},
        {3, 0.767, "(0.05 > p > 0.02)"}, {3, 0.756, "(0.02 > p > 0.01)"},
        {3, 0.753, "(p < 0.01)"},        {6, 0.73, "(0.02 > p > 0.01)"},
        {50, 0.956, "(p > 0.10)"},       {50, 0.94, "(0.05 > p > 0.02)"},
    };
    for (const auto& c : cases) {
        AppState state;
        state.data.ntot = c.n;
        state.results.sw_w = c.w;
        classify_shapiro_wilk(state);
        EXPECT_EQ(state.results.sw_text, c.text) << c.n << " W " << c.w;
    }
}

TEST(ShapiroWilk, MoreThanFiftyIsLeftToTheUser) {
    std::vector<double> x;
    for (int i = 0; i < 51; ++i) {
        x.push_back(i * 0.1);
    }
    AppState state = tested(x);
    EXPECT_EQ(state.results.sw_w, -1);
    EXPECT_EQ(state.results.sw_text, "perform manually");
    x.pop_back();
    state = tested(x);
    EXPECT_GT(state.results.sw_w.value_or(0), 0.9);
    EXPECT_NE(state.results.sw_text, "perform manually");
}

TEST(ShapiroWilk, UnchangedByShiftAndScale) {
    const std::vector<double> x = {-1.9, -1.1, -0.7, -0.4, -0.1, 0.0, 0.2,
                                   0.3,  0.6,  0.9,  1.4,  2.8,  3.5};
    const double w = tested(x).results.sw_w.value();
    for (const auto& [shift, scale] :
         {std::pair{5.0, 1.0}, {-100.0, 1.0}, {0.0, 0.001}, {0.0, 1000.0}, {3.0, 7.5}}) {
        std::vector<double> y;
        for (double v : x) {
            y.push_back(v * scale + shift);
        }
        EXPECT_NEAR(tested(y).results.sw_w.value(), w, 1e-12) << shift << "," << scale;
    }
}

TEST(ShapiroWilk, UndefinedWhenTheResidualsAre) {
    AppState equal = tested({0.5, 0.5, 0.5, 0.5});
    EXPECT_FALSE(equal.results.sw_w);
    EXPECT_EQ(equal.results.sw_text, "perform manually");

    AppState without_scale = sorted_residuals({-1, 0, 1});
    without_scale.results.residuals_defined = false;
    compute_shapiro_wilk(without_scale);
    classify_shapiro_wilk(without_scale);
    EXPECT_FALSE(without_scale.results.sw_w);
    EXPECT_EQ(without_scale.results.sw_text, "perform manually");
}

}  // namespace
}  // namespace dalcor
