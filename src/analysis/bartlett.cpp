/*
 * Turns Bartlett's statistic into a p-level text by comparing it with one row of chi-square
 * quantiles, from the left, after ruling out cases the table cannot answer.
 */
#include "analysis/bartlett.h"

#include "analysis/definedvalue.h"
#include "analysis/tables.h"

namespace dalcor {

std::string bartlett_class(std::optional<double> bartlett, int groups, int smallest_group) {
    if (smallest_group < 5) {
        return kPerformManually;
    }
    const int nu = groups - 1;
    if (!bartlett || nu < 1 || nu > kChi2Rows) {
        return kPerformManually;
    }

    const double b = *bartlett;
    const auto& row = CHI2_TABLE[nu];
    // Columns 1 to 8 share one text; only columns 9 and 10 separate the smaller p-levels.
    for (int column = 1; column <= 8; ++column) {
        if (b <= row[column]) {
            return "(p> 0.05)";
        }
    }
    if (b <= row[9]) {
        return "(0.05> p> 0.025)";
    }
    if (b <= row[10]) {
        return "(0.025> p> 0.01)";
    }
    return "(p<0.01)";
}

}  // namespace dalcor
