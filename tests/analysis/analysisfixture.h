#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "analysis/engine.h"
#include "analysis/resultsadapter.h"
#include "analysis/withdrawaltime.h"
#include "data/records.h"
#include "support/workedexample.h"

namespace dalcor::testing {

struct GroupData {
    double time;
    std::vector<double> conc;
};

// A state as the program holds it after reading a data file and setting an MRL: start values,
// the open-file reset, the groups given, MRL and 95%.
inline AppState state_with(std::initializer_list<GroupData> groups, double mrl = 0.5) {
    AppState state;
    apply_start_values(state);
    reset_for_open_file(state);
    int g = 0;
    for (const GroupData& group : groups) {
        ++g;
        state.data.group_time[g] = group.time;
        state.data.group_size[g] = static_cast<int>(group.conc.size());
        int a = 0;
        for (double c : group.conc) {
            state.data.conc[++a][g] = c;
        }
        state.data.ntot += state.data.group_size[g];
    }
    state.data.gtot = g;
    state.settings.mrl = mrl;
    state.settings.percentile = Percentile::P95;
    return state;
}

// The engine's figures for the data and settings in the state, stored in its records as a run
// stores them, without the run's guards and flags: none, or the refusal's message (a rising
// line's regression is stored).
inline std::optional<std::string> analyse_into(AppState& state) {
    const DepletionData data = depletion_data_of(state.data);
    EngineSettings settings = engine_settings_of(state.settings);
    settings.regulatory = false;
    settings.tmax = tmax_is_scannable(settings.tmax) ? settings.tmax : 50;
    const AnalysisOutcome outcome = analyse(data, settings);
    if (!outcome) {
        if (outcome.error().rising) {
            store_regression(*outcome.error().rising, data, state.results);
        }
        return outcome.error().message;
    }
    store_analysis(outcome.value(), data, state.results);
    return std::nullopt;
}

// The program's withdrawal time for the line in the records and the state's settings, -1 for
// none (as the box shows it).
inline double withdrawal_time_of(const AppState& state) {
    const AnalysisResults& r = state.results;
    const LineFit fit{state.data.ntot, r.sum_t, r.sum_tt, r.mean_t, r.slope, r.icpt, r.sxx, r.sxy};
    return withdrawal_time_on_grid(fit, z_of(state.settings.percentile), state.settings.mrl,
                                   state.settings.tmax)
        .value_or(-1);
}

// Three groups of three animals at times 1, 2 and 4.
inline AppState worked_example(double mrl = 0.5) {
    return test::worked_example_state(mrl);
}

}  // namespace dalcor::testing
