// The p-level texts of the lack-of-fit, Cochran and Bartlett tests, read from their tables.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/bartlett.h"
#include "analysis/cochran.h"
#include "analysis/lackoffit.h"

namespace dalcor {
namespace {

AppState shaped(int groups, int ntot) {
    AppState state;
    state.data.gtot = groups;
    state.data.ntot = ntot;
    return state;
}

TEST(LackOfFit, TableLookups) {
    const struct {
        int groups, ntot;
        double f;
        const char* expected;
    } cases[] = {
        {3, 9, 0.0658, "(p>0.05)"},         // nu 1/6
        {5, 16, 3.71, "(p>0.05)"},          // nu 3/11 uses the row for 10; equal to the 5% point
        {5, 16, 4.0, "(0.05>p>0.025)"},     //
        {5, 16, 4.83, "(0.05>p>0.025)"},    // equal to the 2.5% point
        {5, 16, 4.84, "(p<0.025)"},         //
        {3, 16, 4.76, "(0.05>p>0.025)"},    // nu2 = 13 uses the row for 12
        {3, 17, 6.56, "(p<0.025)"},         // nu2 = 14 too
        {7, 105, 2.37, "(p>0.05)"},         // 7 x 15: nu 5/98, the row for 60
        {7, 105, 2.38, "(0.05>p>0.025)"},   //
        {7, 105, 2.80, "(p<0.025)"},        //
        {3, 123, 5.15, "(0.05>p>0.025)"},   // nu2 = 120
        {3, 202, 5.16, "(p<0.025)"},        // nu2 = 199, still the row for 120
        {3, 203, 100, "perform manually"},  // nu2 = 200: no row
        {4, 5, 790, "(0.05>p>0.025)"},      // nu 2/1: the 2.5% point is 799
        {4, 5, 800, "(p<0.025)"},           //
    };
    for (const auto& c : cases) {
        AppState state = shaped(c.groups, c.ntot);
        state.results.f_lof = c.f;
        test_lack_of_fit(state);
        EXPECT_EQ(state.results.f_text, c.expected) << c.groups << "/" << c.ntot << " F " << c.f;
    }
    AppState undefined = shaped(3, 9);
    test_lack_of_fit(undefined);
    EXPECT_EQ(undefined.results.f_text, "perform manually");
}

TEST(Cochran, TableLookups) {
    const struct {
        int groups, ntot;
        double c;
        int cochran_n;
        const char* expected;
    } cases[] = {
        {3, 9, 0.6233, 3, "(p>0.05)"},
        {3, 9, 0.8709, 3, "(p>0.05)"},  // equal to the 5% point
        {3, 9, 0.8710, 3, "(0.01<p<0.05)"},
        {3, 9, 0.9424, 3, "(p<0.01)"},
        {4, 17, 0.5, 5, "(p>0.05)"},   // 17 / 4 rounds up to 5
        {6, 24, 0.53, 4, "(p>0.05)"},  // nu = 3: 5% point 0.5321, 1% point 0.6258
        {6, 24, 0.60, 4, "(0.01<p<0.05)"},
        {6, 24, 0.70, 4, "(p<0.01)"},
        {6, 24, 0.73, 4, "(p<0.01)"},
        {2, 22, 0.78, 11, "(p>0.05)"},  // nu = 10: 5% point 0.7880
        {2, 22, 0.79, 11, "(0.01<p<0.05)"},
        {5, 10, 0.9275, 2, "(0.01<p<0.05)"},  // nu = 1: 1% point 0.9279
        {7, 42, 0.4665, 6, "(p<0.01)"},       // nu = 5: 1% point 0.4659
        {3, 36, 0.6025, 12, "(p>0.05)"},      // nu = 11 uses the column for 10
        {3, 36, 0.6744, 12, "(p<0.01)"},
        {3, 37, 0.99, 13, "perform manually"},  // nu = 12: no column
    };
    for (const auto& c : cases) {
        AppState state = shaped(c.groups, c.ntot);
        state.results.cochran_c = c.c;
        test_cochran(state);
        EXPECT_EQ(state.results.cochran_n, c.cochran_n) << c.groups << "/" << c.ntot;
        EXPECT_EQ(state.results.cochran_text, c.expected)
            << c.groups << "/" << c.ntot << " C " << c.c;
    }
    AppState undefined = shaped(3, 9);
    test_cochran(undefined);
    EXPECT_EQ(undefined.results.cochran_n, 3);
    EXPECT_EQ(undefined.results.cochran_text, "perform manually");
}

TEST(Bartlett, TableLookups) {
    const struct {
        std::vector<int> sizes;
        double b;
        const char* expected;
    } cases[] = {
        {{5, 5, 5, 5}, 7.81, "(p> 0.05)"},  // nu = 3: 7.81, 9.35, 11.3
        {{5, 5, 5, 5}, 9.0, "(0.05> p> 0.025)"},
        {{5, 5, 5, 5}, 9.35, "(0.05> p> 0.025)"},
        {{5, 5, 5, 5}, 11.3, "(0.025> p> 0.01)"},
        {{5, 5, 5, 5}, 11.31, "(p<0.01)"},
        {{5, 5, 5, 5}, 0, "(p> 0.05)"},
        {{15, 15, 15, 15, 15, 15, 15}, 16.81, "(p<0.01)"},  // nu = 6
        {{15, 15, 15, 15, 15, 15, 15}, 12.6, "(p> 0.05)"},
        {{5, 5, 4}, 0.5, "perform manually"},  // decided before any lookup
        {{3, 3, 3}, 0.8441, "perform manually"},
    };
    for (const auto& c : cases) {
        AppState state;
        state.data.gtot = static_cast<int>(c.sizes.size());
        for (int g = 1; g <= state.data.gtot; ++g) {
            state.data.group_size[g] = c.sizes[g - 1];
            state.data.ntot += c.sizes[g - 1];
        }
        state.results.bartlett = c.b;
        test_bartlett(state);
        EXPECT_EQ(state.results.bartlett_text, c.expected)
            << state.data.gtot << " groups, B " << c.b;
    }
    AppState undefined;
    undefined.data.gtot = 3;
    undefined.data.group_size = {0, 5, 5, 5};
    test_bartlett(undefined);
    EXPECT_EQ(undefined.results.bartlett_text, "perform manually");
}

}  // namespace
}  // namespace dalcor
