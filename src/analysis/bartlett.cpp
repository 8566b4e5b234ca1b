#include "analysis/bartlett.h"

#include "analysis/definedvalue.h"
#include "analysis/tables.h"

namespace dalcor {

void test_bartlett(AppState& state) {
    AnalysisResults& r = state.results;
    const int groups = state.data.gtot;

    for (int g = 1; g <= groups; ++g) {
        if (state.data.group_size[g] < 5) {
            r.bartlett_text = kPerformManually;
            return;
        }
    }
    const int nu = groups - 1;
    if (!r.bartlett || nu < 1 || nu > kChi2Rows) {
        r.bartlett_text = kPerformManually;
        return;
    }

    const double b = *r.bartlett;
    const auto& row = CHI2_TABLE[nu];
    for (int column = 1; column <= 8; ++column) {
        if (b <= row[column]) {
            r.bartlett_text = "(p> 0.05)";
            return;
        }
    }
    if (b <= row[9]) {
        r.bartlett_text = "(0.05> p> 0.025)";
    } else if (b <= row[10]) {
        r.bartlett_text = "(0.025> p> 0.01)";
    } else {
        r.bartlett_text = "(p<0.01)";
    }
}

}  // namespace dalcor
