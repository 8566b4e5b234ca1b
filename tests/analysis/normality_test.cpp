// Ranking of the standardised residuals and the Shapiro-Wilk test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "analysis/shapirowilk.h"
#include "analysisfixture.h"

namespace dalcor {
namespace {

// `w` is empty where the statistic is undefined or the coefficients do not reach; `text` then
// tells the user to do the test by hand.
struct Tested {
    std::optional<double> w;
    std::string text;
};

// W and its class for residuals `x` in ascending order, as the engine ranks them.
Tested tested(const std::vector<double>& x, bool undefined = false) {
    const std::optional<double> w = shapiro_wilk_w(x, undefined);
    return {w, shapiro_wilk_class(w, static_cast<int>(x.size()))};
}

// After a refusal the test is marked as failed and an empty Analysis comes back, so error values
// are not read as figures.
Analysis analysed(const DepletionData& data) {
    EngineSettings settings;
    settings.mrl = 0.5;
    settings.tmax = 50;
    const AnalysisOutcome outcome = analyse(data, settings);
    EXPECT_TRUE(outcome.has_value());
    return outcome ? outcome.value() : Analysis{};
}

TEST(RankResiduals, PlottingPositions) {
    // Blom's positions 100 (i - 3/8) / (N + 1/4).
    DepletionData largest;
    // The sine gives a fixed scatter without a random generator, and the exponential keeps the 7 *
    // 15 = 105 concentrations positive.
    for (int g = 0; g < 7; ++g) {
        largest.groups.push_back({double(g), {}});
        for (int a = 0; a < 15; ++a) {
            largest.groups.back().conc.push_back(100 * std::exp(-0.3 * g + std::sin(a + 7 * g)));
        }
    }
    const DepletionData smallest{{{1, {10, 8}}, {2, {5, 4}}, {4, {1.2, 1.5}}}};
    const Analysis six = analysed(smallest);
    const Analysis many = analysed(largest);
    ASSERT_EQ(six.plot_pos.size(), 6u);
    ASSERT_EQ(many.plot_pos.size(), 105u);
    // With N = 6 the first position is 100 * 0.625 / 6.25 = 10, and the third is 100 * 2.625 /
    // 6.25 = 42.
    EXPECT_NEAR(six.plot_pos[0], 10, 1e-12);
    EXPECT_NEAR(six.plot_pos[2], 42, 1e-12);
    EXPECT_NEAR(many.plot_pos[0], 0.5938, 0.00005);
    EXPECT_NEAR(many.plot_pos[104], 99.4062, 0.00005);
    // The middle rank of 105 is 53, and 52.625 is exactly half of 105.25, so this can be compared
    // without a tolerance.
    EXPECT_EQ(many.plot_pos[52], 50);
    for (int i = 0; i < 105; ++i) {
        // Ranks i and N + 1 - i have numerators that add up to N + 1/4, so their positions are
        // mirror images about 50.
        EXPECT_NEAR(many.plot_pos[i] + many.plot_pos[104 - i], 100, 1e-12);
    }
}

TEST(RankResiduals, AscendingWhateverTheGroupOrder) {
    const DepletionData data{{{1, {10, 8, 9}}, {2, {5, 4, 4.5}}, {4, {1.2, 1.5, 1.0}}}};
    const DepletionData reversed{{data.groups[2], data.groups[1], data.groups[0]}};
    const Analysis a = analysed(data);
    std::vector<double> expected = a.std_resid;
    std::sort(expected.begin(), expected.end());
    // Sorting moves the residuals without changing them, so the match is exact. Reversing the
    // groups adds up the sums in another order and may change the last digits, hence the tolerance
    // below.
    EXPECT_EQ(a.sorted_resid, expected);
    EXPECT_EQ(analysed(reversed).sorted_resid.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(analysed(reversed).sorted_resid[i], expected[i], 1e-12) << i;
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
    // W for -1, 0, 1 is not quite 1 because the tabulated coefficient is rounded to 0.7071:
    // (0.7071 * 2)^2 / 2 = 0.99998. For 0, 0, 1 it is 0.7071^2 / (2/3) = 0.749986.
    for (const auto& c : cases) {
        const Tested t = tested(c.x);
        ASSERT_TRUE(t.w);
        EXPECT_NEAR(*t.w, c.w, c.within) << c.x.size();
        EXPECT_EQ(t.text, c.text) << c.x.size();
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
    // A W equal to a table point belongs to the class with the smaller p: for n = 3, 0.789 falls
    // below 0.10, while 0.7891 lies above it.
    for (const auto& c : cases) {
        EXPECT_EQ(shapiro_wilk_class(c.w, c.n), c.text) << c.n << " W " << c.w;
    }
}

TEST(ShapiroWilk, MoreThanFiftyIsLeftToTheUser) {
    std::vector<double> x;
    for (int i = 0; i < 51; ++i) {
        x.push_back(i * 0.1);
    }
    Tested t = tested(x);
    EXPECT_FALSE(t.w);  // the table of coefficients ends at 50
    EXPECT_EQ(t.text, "perform manually");
    // Dropping one value leaves 50, the last size with coefficients.
    x.pop_back();
    t = tested(x);
    EXPECT_GT(t.w.value_or(0), 0.9);
    EXPECT_NE(t.text, "perform manually");
}

TEST(ShapiroWilk, UnchangedByShiftAndScale) {
    const std::vector<double> x = {-1.9, -1.1, -0.7, -0.4, -0.1, 0.0, 0.2,
                                   0.3,  0.6,  0.9,  1.4,  2.8,  3.5};
    const double w = tested(x).w.value();
    for (const auto& [shift, scale] :
         {std::pair{5.0, 1.0}, {-100.0, 1.0}, {0.0, 0.001}, {0.0, 1000.0}, {3.0, 7.5}}) {
        std::vector<double> y;
        for (double v : x) {
            y.push_back(v * scale + shift);
        }
        // A shift cancels in the differences, and a positive scale multiplies the numerator and
        // the denominator of W by its square. It also keeps the values in ascending order, as the
        // test needs.
        EXPECT_NEAR(tested(y).w.value(), w, 1e-12) << shift << "," << scale;
    }
}

TEST(ShapiroWilk, UndefinedWhenTheResidualsAre) {
    // Equal values have a sum of squares of 0, which would make W 0 / 0.
    const Tested equal = tested({0.5, 0.5, 0.5, 0.5});
    EXPECT_FALSE(equal.w);
    EXPECT_EQ(equal.text, "perform manually");

    // These values have a W of 0.99998 in the examples above, so it is the flag alone that
    // withholds it here.
    const Tested without_scale = tested({-1, 0, 1}, true);
    EXPECT_FALSE(without_scale.w);
    EXPECT_EQ(without_scale.text, "perform manually");
}

}  // namespace
}  // namespace dalcor
