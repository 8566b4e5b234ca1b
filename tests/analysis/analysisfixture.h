#pragma once

#include <initializer_list>
#include <vector>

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
    state.settings.z_value = kZ95;
    return state;
}

// Three groups of three animals at times 1, 2 and 4.
inline AppState worked_example(double mrl = 0.5) {
    return test::worked_example_state(mrl);
}

}  // namespace dalcor::testing
