/*
 * Checks the critical-value tables and the Shapiro-Wilk tables from within, without computing any
 * quantile. Single cells are pinned to their published values, neighbouring cells must rise or
 * fall as the statistics require, and the Shapiro-Wilk coefficients must satisfy their
 * normalisation. The tables are read from index 1, and the loops take their bounds from the
 * tables' own size constants.
 */
#include "analysis/tables.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/shapirowilktables.h"

namespace dalcor {
namespace {

// The published values where the long-used tables had slips.
TEST(Tables, CorrectedCells) {
    // F tables are indexed by row of nu2, then nu1, so this is the point for nu 2/1. The Cochran
    // tables take groups first, then the column for nu.
    EXPECT_EQ(F_975[1][2], 799);
    EXPECT_EQ(COCHRAN_05[2][10], 0.7880);
    EXPECT_EQ(COCHRAN_05[6][3], 0.5321);
    EXPECT_EQ(COCHRAN_01[5][1], 0.9279);
    EXPECT_EQ(COCHRAN_01[6][3], 0.6258);
    EXPECT_EQ(COCHRAN_01[7][5], 0.4659);
    EXPECT_EQ(CHI2_TABLE[5][3], 1.61);
    EXPECT_EQ(CHI2_TABLE[6][3], 2.20);
}

TEST(Tables, CriticalValuesAreOrdered) {
    for (int nu1 = 1; nu1 <= kFColumns; ++nu1) {
        for (int row = 1; row <= kFRows; ++row) {
            EXPECT_GT(F_975[row][nu1], F_95[row][nu1]) << row << "," << nu1;
            // The order is checked down nu2 alone, because across nu1 it has no single direction:
            // the points rise with nu1 at nu2 = 1 but fall at large nu2.
            if (row > 1) {
                EXPECT_LT(F_975[row][nu1], F_975[row - 1][nu1]) << row << "," << nu1;
                EXPECT_LT(F_95[row][nu1], F_95[row - 1][nu1]) << row << "," << nu1;
            }
        }
    }
    // Cochran's C is the largest variance over the sum of variances, so it needs at least two
    // groups, and its critical value falls both with more groups and with more degrees of freedom.
    for (int g = 2; g <= kCochranMaxGroups; ++g) {
        for (int nu = 1; nu <= kCochranColumns; ++nu) {
            EXPECT_GT(COCHRAN_01[g][nu], COCHRAN_05[g][nu]) << g << "," << nu;
            if (nu > 1) {
                EXPECT_LT(COCHRAN_05[g][nu], COCHRAN_05[g][nu - 1]) << g << "," << nu;
                EXPECT_LT(COCHRAN_01[g][nu], COCHRAN_01[g][nu - 1]) << g << "," << nu;
            }
            if (g > 2) {
                EXPECT_LT(COCHRAN_05[g][nu], COCHRAN_05[g - 1][nu]) << g << "," << nu;
                EXPECT_LT(COCHRAN_01[g][nu], COCHRAN_01[g - 1][nu]) << g << "," << nu;
            }
        }
    }
    for (int nu = 1; nu <= kChi2Rows; ++nu) {
        for (int level = 2; level <= kChi2Columns; ++level) {
            EXPECT_GT(CHI2_TABLE[nu][level], CHI2_TABLE[nu][level - 1]) << nu << "," << level;
            if (nu > 1) {
                EXPECT_GT(CHI2_TABLE[nu][level], CHI2_TABLE[nu - 1][level]) << nu << "," << level;
            }
        }
    }
    for (int k = 2; k <= kFRows + 1; ++k) {
        EXPECT_GT(F_DEN_DF[k], F_DEN_DF[k - 1]);
    }
    // The entry after the last row is an end mark: nu2 = 199 still reads the row for 120, while
    // 200 has no row. The 12 below closes the Cochran columns likewise, with nu = 11 reading the
    // column for 10.
    EXPECT_EQ(F_DEN_DF[kFRows + 1], 200);
    EXPECT_EQ(COCHRAN_DF[kCochranColumns + 1], 12);
}

TEST(ShapiroWilkTables, CoefficientRows) {
    int entries = 0;
    int zeros = 0;
    for (int n = 2; n <= kSwMaxN; ++n) {
        const auto& row = SW_COEFFICIENTS[n];
        // Odd n counts its middle coefficient too, which is zero: n = 7 has four entries, three
        // pairs and the zero.
        const int present = (n + 1) / 2;
        double squares = 0;
        double magnitude = 0;
        for (int i = 1; i <= kSwMaxPairs; ++i) {
            if (i > present) {
                EXPECT_EQ(row[i], 0) << n << "," << i;
                continue;
            }
            ++entries;
            zeros += row[i] == 0;
            // Stops at n / 2 to leave out that middle zero, which is checked after the loop.
            if (i > 1 && i <= n / 2) {
                EXPECT_LT(row[i], row[i - 1]) << n << "," << i;
            }
            squares += row[i] * row[i];
            magnitude += row[i];
        }
        EXPECT_EQ(row[present] == 0, n % 2 == 1) << n;
        // Each coefficient is rounded to four decimals; the published row for n = 4 is the one
        // that lies further off (2 x (0.6872^2 + 0.1677^2) = 1.0007).
        const double allowance = n == 4 ? 0.0008 : 4 * 0.00005 * magnitude + 1e-12;
        // The full coefficient vector has length 1 and mirrored halves, so twice the squares of
        // one half make 1. An error of 0.00005 in a coefficient a shifts that by about 4 x 0.00005
        // x a, which is why the magnitudes are summed.
        EXPECT_NEAR(2 * squares, 1, allowance) << n;
    }
    // Even n from 2 to 50 give 1 + ... + 25 = 325 entries and odd n from 3 to 49 give 2 + ... + 25
    // = 324; those 24 odd sizes hold one zero each.
    EXPECT_EQ(entries, 649);
    EXPECT_EQ(zeros, 24);
    EXPECT_EQ(SW_COEFFICIENTS[50][1], 0.3751);
    EXPECT_EQ(SW_COEFFICIENTS[50][25], 0.0035);
    EXPECT_EQ(SW_COEFFICIENTS[6][3], 0.0875);
}

TEST(ShapiroWilkTables, PercentPointsRiseWithTheLevel) {
    // Columns start at n = 3, hence the n - 2: column 1 is n = 3 and column 48 is n = 50.
    for (int n = 3; n <= kSwMaxN; ++n) {
        for (int level = 2; level <= kSwLevels; ++level) {
            EXPECT_GT(SW_PERCENT_POINTS[level][n - 2], SW_PERCENT_POINTS[level - 1][n - 2])
                << n << "," << level;
        }
    }
    const double first[] = {0.753, 0.756, 0.767, 0.789};
    const double last[] = {0.930, 0.938, 0.947, 0.955};
    for (int level = 1; level <= kSwLevels; ++level) {
        // The local arrays count from 0 and the table from 1. They hold four values each, so
        // kSwLevels must not exceed four.
        EXPECT_EQ(SW_PERCENT_POINTS[level][1], first[level - 1]);
        EXPECT_EQ(SW_PERCENT_POINTS[level][48], last[level - 1]);
    }
}

}  // namespace
}  // namespace dalcor
