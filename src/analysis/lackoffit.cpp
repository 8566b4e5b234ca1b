/*
 * Turns the lack-of-fit F into its p-level text by reading one row and column of the
 * critical-value tables.
 */
#include "analysis/lackoffit.h"

#include "analysis/definedvalue.h"
#include "analysis/tables.h"

namespace dalcor {

std::string lack_of_fit_class(std::optional<double> f_lof, int groups, int n) {
    const int nu1 = groups - 2;
    const int nu2 = n - groups;

    // The row is the largest tabulated nu2 not above N - G.
    int row = -1;
    // A first entry already above nu2 gives row 0, which is refused below just like the -1 left by
    // no match.
    for (int k = 1; k <= kFRows + 1; ++k) {
        if (F_DEN_DF[k] > nu2) {
            row = k - 1;
            break;
        }
    }
    if (!f_lof || row < 1 || nu1 < 1 || nu1 > kFColumns) {
        return kPerformManually;
    }

    const double f = *f_lof;
    if (f > F_975[row][nu1]) {
        return "(p<0.025)";
    }
    if (f > F_95[row][nu1]) {
        return "(0.05>p>0.025)";
    }
    return "(p>0.05)";
}

}  // namespace dalcor
