#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "analysis/regulatory/exacttolerancelimit.h"
#include "analysis/regulatory/regulatoryfigures.h"
#include "analysis/run.h"
#include "data/datafile.h"

namespace {

// examples/seven-groups-of-fifteen.qv, the largest study the program takes, at 95 %.
dalcor::AppState seven_groups_of_fifteen(double mrl) {
    dalcor::AppState state;
    dalcor::apply_start_values(state);
    dalcor::reset_for_open_file(state);
    const auto file =
        std::filesystem::path(__FILE__).parent_path() / "../examples/seven-groups-of-fifteen.qv";
    if (!dalcor::read_data_file(file, state.data).has_value()) {
        throw std::runtime_error("cannot read " + file.string());
    }
    state.settings.percentile = dalcor::Percentile::P95;
    state.settings.mrl = mrl;
    return state;
}

void report_counts(benchmark::State& bench, const dalcor::AppState& state) {
    dalcor::AppState run = state;
    dalcor::run_analysis(run);
    const auto model =
        dalcor::regulatory::tolerance_model(run.results, run.data.ntot, 0.95, run.settings.mrl);
    dalcor::regulatory::SearchCounts counts;
    // Searched from the program's own time, as compute_regulatory_figures does.
    const auto guess = run.results.withdrawal_time >= 0 ? std::optional(run.results.withdrawal_time)
                                                        : std::nullopt;
    dalcor::regulatory::find_exact_withdrawal_time(model, run.settings.tmax, guess, &counts);
    bench.counters["cdfs"] = static_cast<double>(counts.cdf_evaluations);
    bench.counters["quantiles"] = static_cast<double>(counts.quantile_evaluations);
    bench.counters["grid_points"] = static_cast<double>(counts.grid_points);
}

// The whole "Analyse" and then every regulatory figure, as the summary needs them.
// MRL 10 (answer 19.14), 0.5 (answer late on the grid) and 1e-30 (no answer up to tmax 50).
constexpr double kMrls[] = {10, 0.5, 1e-30};

void BM_RunAndRegulatoryFigures(benchmark::State& bench) {
    const dalcor::AppState state = seven_groups_of_fifteen(kMrls[bench.range(0)]);
    for (auto _ : bench) {
        dalcor::AppState run = state;
        dalcor::run_analysis(run);
        dalcor::regulatory::RegulatoryFigures figures =
            dalcor::regulatory::compute_regulatory_figures(run);
        benchmark::DoNotOptimize(figures);
        benchmark::ClobberMemory();
    }
    report_counts(bench, state);
}
BENCHMARK(BM_RunAndRegulatoryFigures)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// What the search replaces: the exact limit at every grid time up to the answer.
void BM_EveryPointScan(benchmark::State& bench) {
    dalcor::AppState run = seven_groups_of_fifteen(10);
    dalcor::run_analysis(run);
    const auto model = dalcor::regulatory::tolerance_model(run.results, run.data.ntot, 0.95, 10);
    const double h = dalcor::regulatory::grid_step(50);
    for (auto _ : bench) {
        double found = -1;
        for (double t = 0; !(t > 50); t = t + h) {
            if (dalcor::regulatory::exact_limit_below_mrl(model, t)) {
                found = t;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_EveryPointScan)->Unit(benchmark::kMillisecond);

// The longest grid a setting allows (10^7 points, tmax 100 000), with no answer on it: the
// scatter is so wide that the limit turns upward again and never reaches the MRL.
void BM_ExactSearchLongestGrid(benchmark::State& bench) {
    dalcor::AppState run;
    dalcor::apply_start_values(run);
    dalcor::reset_for_open_file(run);
    const double conc[3][2] = {{10, 1}, {8, 0.8}, {6, 0.7}};
    for (int g = 1; g <= 3; ++g) {
        run.data.group_time[g] = g;
        run.data.group_size[g] = 2;
        run.data.conc[1][g] = conc[g - 1][0];
        run.data.conc[2][g] = conc[g - 1][1];
    }
    run.data.gtot = 3;
    run.data.ntot = 6;
    run.settings.percentile = dalcor::Percentile::P95;
    run.settings.mrl = 0.01;
    dalcor::run_analysis(run);
    const auto model = dalcor::regulatory::tolerance_model(run.results, 6, 0.95, 0.01);
    for (auto _ : bench) {
        auto found = dalcor::regulatory::find_exact_withdrawal_time(model, dalcor::kMaxTmax);
        if (found) {
            bench.SkipWithError("the limit was expected to stay above the MRL");
        }
        benchmark::DoNotOptimize(found);
    }
    dalcor::regulatory::SearchCounts counts;
    dalcor::regulatory::find_exact_withdrawal_time(model, dalcor::kMaxTmax, &counts);
    bench.counters["cdfs"] = static_cast<double>(counts.cdf_evaluations);
    bench.counters["quantiles"] = static_cast<double>(counts.quantile_evaluations);
}
BENCHMARK(BM_ExactSearchLongestGrid)->Unit(benchmark::kMillisecond);

}  // namespace
