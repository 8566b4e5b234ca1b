/*
 * Times the whole analysis on two built-in data sets, one with many values and one with a long
 * search for the withdrawal time. Each benchmark builds its state in memory once and hands it to a
 * shared loop, which analyses that same state again on each pass.
 */
#include <benchmark/benchmark.h>

#include <initializer_list>

#include "analysis/run.h"

namespace {

// examples/seven-groups-of-fifteen.qv: the largest shape the program takes.
constexpr double kTimes[] = {1, 2, 4, 7, 10, 14, 21};
// Stored group after group, 15 values each, so the rows of 12 don't line up with the groups: the
// second time point starts at index 15, with 279.67.
constexpr double kConc[] = {
    272.66, 334.01, 344.37, 296.43, 364.16, 249.76, 302.62, 215.49, 416.7,  436.18, 364.98, 537.45,
    302.69, 368.36, 620.56, 279.67, 538.65, 255.86, 399.6,  461.11, 333.31, 390.74, 393.34, 375.99,
    335.23, 324.91, 357.41, 341.12, 248.48, 675.6,  319.34, 250.73, 150.91, 125.59, 171.05, 219.84,
    147.71, 220.91, 113.71, 152.97, 325.8,  226.46, 184.08, 221.19, 261.46, 104.75, 163.72, 68.385,
    102.32, 78.235, 73.034, 135.63, 95.578, 182.91, 110.31, 116.99, 97.575, 98.964, 108.93, 92.082,
    64.11,  62.226, 48.698, 27.868, 48.575, 44.439, 50.806, 35.66,  41.874, 62.001, 50.943, 38.86,
    47.915, 46.267, 46.147, 15.844, 13.7,   9.4357, 10.465, 18.338, 18.382, 24.993, 17.324, 17.973,
    10.183, 26.283, 27.806, 19.615, 22.366, 16.133, 2.8019, 4.4629, 6.1047, 2.7879, 3.9802, 3.1914,
    5.0398, 4.2736, 3.5217, 5.3526, 2.8051, 3.7038, 2.8519, 3.6963, 3.3906};

dalcor::AppState prepared() {
    dalcor::AppState state;
    dalcor::apply_start_values(state);
    dalcor::reset_for_open_file(state);
    // Set after both calls, so neither can overwrite it.
    state.settings.percentile = dalcor::Percentile::P95;
    return state;
}

dalcor::AppState seven_groups_of_fifteen() {
    dalcor::AppState state = prepared();
    state.data.gtot = 7;
    state.data.ntot = 105;
    // Runs on across the groups without a restart; groups and animals count from 1, the constants
    // from 0.
    int j = 0;
    for (int g = 1; g <= 7; ++g) {
        state.data.group_time[g] = kTimes[g - 1];
        state.data.group_size[g] = 15;
        for (int a = 1; a <= 15; ++a) {
            state.data.conc[a][g] = kConc[j++];
        }
    }
    state.settings.mrl = 0.5;
    return state;
}

// Three groups of three; an MRL no tolerance limit reaches, so the scan walks all 5001 points.
dalcor::AppState without_withdrawal_time() {
    dalcor::AppState state = prepared();
    state.data.gtot = 3;
    state.data.ntot = 9;
    const double conc[3][3] = {{10, 8, 9}, {5, 4, 4.5}, {1.2, 1.5, 1.0}};
    for (int g = 1; g <= 3; ++g) {
        state.data.group_time[g] = g == 3 ? 4 : g;
        state.data.group_size[g] = 3;
        for (int a = 1; a <= 3; ++a) {
            // The local table is group first, the state animal first, hence the swapped indices.
            state.data.conc[a][g] = conc[g - 1][a - 1];
        }
    }
    // With a factor of 1 the fitted line is near ln c = -30 at time 50, still far above ln(1e-30),
    // about -69.
    state.settings.mrl = 1e-30;
    return state;
}

void run_each_time(benchmark::State& bench, dalcor::AppState state) {
    for (auto _ : bench) {
        // The state is reused, so the flag is cleared before each run, whatever the last one left
        // in it.
        state.flags.analysed = 0;
        dalcor::RunOutcome outcome = dalcor::run_analysis(state);
        benchmark::DoNotOptimize(outcome);
        benchmark::ClobberMemory();
    }
}

void BM_SevenGroupsOfFifteen(benchmark::State& bench) {
    run_each_time(bench, seven_groups_of_fifteen());
}
BENCHMARK(BM_SevenGroupsOfFifteen);

void BM_NoWithdrawalTimeUpToTmax50(benchmark::State& bench) {
    // The state is built before the loop starts, so filling it is not timed.
    run_each_time(bench, without_withdrawal_time());
}
BENCHMARK(BM_NoWithdrawalTimeUpToTmax50);

}  // namespace
