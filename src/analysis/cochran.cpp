/*
 * Reads Cochran's C against tables of critical values, one row per number of groups and one column
 * per degrees of freedom.
 */
#include "analysis/cochran.h"

#include "analysis/definedvalue.h"
#include "analysis/tables.h"

namespace dalcor {

// For example, 20 animals in 3 groups give 6 + 1 = 7.
int cochran_table_size(int n, int groups) {
    // Every group is taken to have the mean group size, rounded up.
    return groups > 0 ? n / groups + (n % groups != 0 ? 1 : 0) : 0;
}

std::string cochran_class(std::optional<double> cochran_c, int groups, int table_size) {
    const int nu = table_size - 1;

    int column = -1;
    // Takes the last column whose degrees of freedom do not exceed nu. If no entry exceeds nu,
    // column stays -1.
    for (int k = 1; k <= kCochranColumns + 1; ++k) {
        if (COCHRAN_DF[k] > nu) {
            column = k - 1;
            break;
        }
    }
    if (!cochran_c || column < 1 || groups < 2 || groups > kCochranMaxGroups) {
        return kPerformManually;
    }

    const double c = *cochran_c;
    if (c > COCHRAN_05[groups][column]) {
        return c > COCHRAN_01[groups][column] ? "(p<0.01)" : "(0.01<p<0.05)";
    }
    return "(p>0.05)";
}

}  // namespace dalcor
