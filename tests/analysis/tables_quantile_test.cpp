#include <gtest/gtest.h>

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <cmath>

#include "analysis/tables.h"

// The critical-value tables against quantiles computed here with Boost.Math: each cell must
// equal the quantile to the digits the table prints. The corrected cells have their own test.
namespace dalcor {
namespace {

// Half a unit in the last decimal the cell is written with.
double half_last_digit(double cell) {
    for (int decimals = 0; decimals <= 6; ++decimals) {
        const double scaled = cell * std::pow(10.0, decimals);
        if (std::abs(scaled - std::round(scaled)) < 1e-6) {
            return 0.5 * std::pow(10.0, -decimals) + 1e-9;
        }
    }
    return 5e-7;
}

double f_quantile(double nu1, double nu2, double upper) {
    return quantile(complement(boost::math::fisher_f(nu1, nu2), upper));
}

TEST(TablesAgainstQuantiles, FTablesAtBothLevels) {
    for (int row = 1; row <= kFRows; ++row) {
        for (int nu1 = 1; nu1 <= kFColumns; ++nu1) {
            const double nu2 = F_DEN_DF[row];
            // The row of nu2 = 1 prints the whole part only (647 for 647.79).
            const auto tolerance = [row](double cell) {
                return row == 1 ? 1.0 : half_last_digit(cell);
            };
            const double q95 = f_quantile(nu1, nu2, 0.05);
            const double q975 = f_quantile(nu1, nu2, 0.025);
            EXPECT_NEAR(F_95[row][nu1], q95, tolerance(F_95[row][nu1])) << nu1 << "/" << nu2;
            EXPECT_NEAR(F_975[row][nu1], q975, tolerance(F_975[row][nu1])) << nu1 << "/" << nu2;
        }
    }
}

// Cochran's C for G groups of nu degrees of freedom: 1 / (1 + (G - 1) / F), F the upper alpha/G
// point of F(nu, (G - 1) nu). For G > 2 that is the bound from which the published tables depart
// by at most 2.2 in the fourth decimal (exact for G = 2), so a cell may differ by 3 there.
TEST(TablesAgainstQuantiles, CochranTablesAtBothLevels) {
    for (int g = 2; g <= kCochranMaxGroups; ++g) {
        for (int column = 1; column <= kCochranColumns; ++column) {
            const double nu = COCHRAN_DF[column];
            for (const auto& [table, alpha] : {std::pair{&COCHRAN_05, 0.05}, {&COCHRAN_01, 0.01}}) {
                const double f = f_quantile(nu, (g - 1) * nu, alpha / g);
                const double c = 1 / (1 + (g - 1) / f);
                EXPECT_NEAR((*table)[g][column], c, g == 2 ? 0.00005 : 0.0003)
                    << "alpha " << alpha << " G " << g << " nu " << nu;
            }
        }
    }
}

TEST(TablesAgainstQuantiles, ChiSquareTable) {
    for (int nu = 1; nu <= kChi2Rows; ++nu) {
        for (int column = 1; column <= kChi2Columns; ++column) {
            const double q = quantile(boost::math::chi_squared(nu), CHI2_LEVELS[column]);
            const double cell = CHI2_TABLE[nu][column];
            EXPECT_NEAR(cell, q, half_last_digit(cell))
                << "nu " << nu << " level " << CHI2_LEVELS[column];
        }
    }
}

}  // namespace
}  // namespace dalcor
