// The figures of the study window's pictures after an edit: the decision picture's curves of
// every tissue (the program's formula and the exact limit) and what moves the chosen tissue's
// period, for the three-tissue example and for 5 tissues of 20 time points x 100 animals. Run
// it as
//   build/bin/study_pictures_bench
// (the window's whole redraw after an edit is study_edit_window_bench).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "analysis/study/picturefigures.h"
#include "analysis/study/sensitivity.h"
#include "analysis/study/studyanalysis.h"
#include "data/study/studyfile.h"

namespace {

dalcor::study::Study three_tissues() {
    auto read = dalcor::study::read_study_file(std::filesystem::path(DALCOR_EXAMPLES) /
                                               "three-tissues.dalcor");
    return read ? *read : dalcor::study::Study{};
}

// 5 tissues of 20 time points of 100 animals, every 3 days, falling at rates of their own.
dalcor::study::Study large_study() {
    using namespace dalcor::study;
    Study study;
    for (int t = 0; t < 5; ++t) {
        Tissue tissue;
        tissue.name = "tissue " + std::to_string(t + 1);
        tissue.mrl = 0.1 * (t + 1);
        tissue.tmax = 200;
        for (int i = 1; i <= 20; ++i) {
            for (int a = 0; a < 100; ++a) {
                const double spread = 0.3 * (2.0 * ((a * 37 + 11 * i) % 100) / 99 - 1);
                tissue.samples.push_back(
                    {"a" + std::to_string(a + 1),
                     3.0 * i,
                     {{500 * std::exp(-(0.05 + 0.01 * t) * 3 * i + spread), Below::None}}});
            }
        }
        study.tissues.push_back(tissue);
    }
    return study;
}

void decision(benchmark::State& bench, const dalcor::study::Study& study) {
    if (study.tissues.empty()) {
        bench.SkipWithError("no study");
        return;
    }
    for (auto _ : bench) {
        const auto analysis = dalcor::study::analyse_tissues(study);
        benchmark::DoNotOptimize(dalcor::study::decision_figures(study, analysis));
    }
}

void BM_TableAndDecisionFiguresThreeTissues(benchmark::State& bench) {
    decision(bench, three_tissues());
}
BENCHMARK(BM_TableAndDecisionFiguresThreeTissues)->Unit(benchmark::kMillisecond);

void BM_TableAndDecisionFiguresFiveLargeTissues(benchmark::State& bench) {
    decision(bench, large_study());
}
BENCHMARK(BM_TableAndDecisionFiguresFiveLargeTissues)->Unit(benchmark::kMillisecond);

void BM_InfluenceOfOneLargeTissue(benchmark::State& bench) {
    const auto study = large_study();
    for (auto _ : bench) {
        benchmark::DoNotOptimize(dalcor::study::influence_figures(
            study, 0, dalcor::study::analyse_sensitivity(study, 0)));
    }
}
BENCHMARK(BM_InfluenceOfOneLargeTissue)->Unit(benchmark::kMillisecond);

}  // namespace
