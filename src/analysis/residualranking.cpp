#include "analysis/residualranking.h"

#include <algorithm>
#include <vector>

namespace dalcor {

void rank_residuals(AppState& state) {
    const DataSet& data = state.data;
    AnalysisResults& r = state.results;
    const int n = data.ntot;

    std::vector<double> work;
    work.reserve(kMaxObservations);
    for (int g = 1; g <= data.gtot; ++g) {
        for (int a = 1; a <= data.group_size[g]; ++a) {
            work.push_back(r.residuals_defined ? r.std_resid[a][g] : 0.0);
        }
    }
    std::sort(work.begin(), work.end());

    for (int i = 1; i <= n && i <= static_cast<int>(work.size()); ++i) {
        r.sorted_resid[i] = work[i - 1];
    }
    for (int i = 1; i <= n && i <= kMaxObservations; ++i) {
        r.plot_pos[i] = 100 * (i - 0.375) / (n + 0.25);
    }
}

}  // namespace dalcor
