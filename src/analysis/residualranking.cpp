#include "analysis/residualranking.h"

#include <algorithm>

namespace dalcor {

void rank_residuals(AppState& state) {
    const DataSet& data = state.data;
    AnalysisResults& r = state.results;
    const int n = data.ntot;

    // Ranked in place: the residuals of the animals, group by group, then sorted.
    int count = 0;
    for (int g = 1; g <= data.gtot; ++g) {
        for (int a = 1; a <= data.group_size[g] && count < kMaxObservations; ++a) {
            r.sorted_resid[++count] = r.residuals_defined ? r.std_resid[a][g] : 0.0;
        }
    }
    std::sort(r.sorted_resid.begin() + 1, r.sorted_resid.begin() + 1 + count);

    for (int i = 1; i <= n && i <= kMaxObservations; ++i) {
        r.plot_pos[i] = 100 * (i - 0.375) / (n + 0.25);
    }
}

}  // namespace dalcor
