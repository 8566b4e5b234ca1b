#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "analysis/study/datasetsensitivity.h"
#include "data/datafile.h"

namespace {

// examples/seven-groups-of-fifteen.qv: the largest ".qv" shape, 112 reduced analyses for the
// influence alone.
dalcor::DataSet seven_groups_of_fifteen() {
    const auto path = std::filesystem::path(DALCOR_EXAMPLES) / "seven-groups-of-fifteen.qv";
    dalcor::DataSet data;
    if (!read_data_file(path, data)) {
        std::cerr << path << " cannot be read\n";
        std::exit(1);
    }
    return data;
}

// Everything the summary and the report show of the sensitivity: the below-limit rules, every
// animal and time point left out, the outliers and the censored check.
void BM_DataSetSensitivitySevenGroupsOfFifteen(benchmark::State& bench) {
    const dalcor::DataSet data = seven_groups_of_fifteen();
    dalcor::AnalysisSettings settings;
    settings.factor = 1;
    settings.mrl = 0.5;
    settings.tmax = 50;
    settings.dev_xmax = 50;
    settings.percentile = dalcor::Percentile::P95;
    for (auto _ : bench) {
        auto sensitivity = dalcor::study::data_set_sensitivity(data, settings);
        benchmark::DoNotOptimize(sensitivity);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DataSetSensitivitySevenGroupsOfFifteen)->Unit(benchmark::kMillisecond);

}  // namespace
