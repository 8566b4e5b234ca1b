#include "analysis/lackoffit.h"

#include "analysis/definedvalue.h"
#include "analysis/tables.h"

namespace dalcor {

void test_lack_of_fit(AppState& state) {
    AnalysisResults& r = state.results;
    const int nu1 = state.data.gtot - 2;
    const int nu2 = state.data.ntot - state.data.gtot;

    // The row is the largest tabulated nu2 not above N - G.
    int row = -1;
    for (int k = 1; k <= kFRows + 1; ++k) {
        if (F_DEN_DF[k] > nu2) {
            row = k - 1;
            break;
        }
    }
    if (!r.f_lof || row < 1 || nu1 < 1 || nu1 > kFColumns) {
        r.f_text = kPerformManually;
        return;
    }

    const double f = *r.f_lof;
    if (f > F_975[row][nu1]) {
        r.f_text = "(p<0.025)";
    } else if (f > F_95[row][nu1]) {
        r.f_text = "(0.05>p>0.025)";
    } else {
        r.f_text = "(p>0.05)";
    }
}

}  // namespace dalcor
