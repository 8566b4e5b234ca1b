#include "analysis/cochran.h"

#include "analysis/definedvalue.h"
#include "analysis/tables.h"

namespace dalcor {

void test_cochran(AppState& state) {
    AnalysisResults& r = state.results;
    const int n = state.data.ntot;
    const int groups = state.data.gtot;

    // Every group is taken to have the mean group size, rounded up.
    r.cochran_n = groups > 0 ? n / groups + (n % groups != 0 ? 1 : 0) : 0;
    const int nu = r.cochran_n - 1;

    int column = -1;
    for (int k = 1; k <= kCochranColumns + 1; ++k) {
        if (COCHRAN_DF[k] > nu) {
            column = k - 1;
            break;
        }
    }
    if (!r.cochran_c || column < 1 || groups < 2 || groups > kCochranMaxGroups) {
        r.cochran_text = kPerformManually;
        return;
    }

    const double c = *r.cochran_c;
    if (c > COCHRAN_05[groups][column]) {
        r.cochran_text = c > COCHRAN_01[groups][column] ? "(p<0.01)" : "(0.01<p<0.05)";
    } else {
        r.cochran_text = "(p>0.05)";
    }
}

}  // namespace dalcor
