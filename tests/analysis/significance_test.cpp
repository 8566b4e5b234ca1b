// The p-level texts of the lack-of-fit, Cochran and Bartlett tests, read from their tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "analysis/bartlett.h"
#include "analysis/cochran.h"
#include "analysis/lackoffit.h"

namespace dalcor {
namespace {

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
        {8, 40, 100, "perform manually"},   // nu1 = 6: beyond the table's 5 columns
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lack_of_fit_class(c.f, c.groups, c.ntot), c.expected)
            << c.groups << "/" << c.ntot << " F " << c.f;
    }
    EXPECT_EQ(lack_of_fit_class(std::nullopt, 3, 9), "perform manually");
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
        {8, 24, 0.99, 3, "perform manually"},   // the table ends at 7 groups
    };
    for (const auto& c : cases) {
        const int table_size = cochran_table_size(c.ntot, c.groups);
        EXPECT_EQ(table_size, c.cochran_n) << c.groups << "/" << c.ntot;
        EXPECT_EQ(cochran_class(c.c, c.groups, table_size), c.expected)
            << c.groups << "/" << c.ntot << " C " << c.c;
    }
    EXPECT_EQ(cochran_class(std::nullopt, 3, 3), "perform manually");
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
        {{5, 5, 5, 5, 5, 5, 5, 5}, 0.5, "perform manually"},  // nu = 7: beyond the table
    };
    for (const auto& c : cases) {
        const int groups = static_cast<int>(c.sizes.size());
        const int smallest = *std::min_element(c.sizes.begin(), c.sizes.end());
        EXPECT_EQ(bartlett_class(c.b, groups, smallest), c.expected)
            << groups << " groups, B " << c.b;
    }
    EXPECT_EQ(bartlett_class(std::nullopt, 3, 5), "perform manually");
}

}  // namespace
}  // namespace dalcor
