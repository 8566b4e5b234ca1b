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

#include "largestudy.h"

namespace {

dalcor::study::Study three_tissues() {
    auto read = dalcor::study::read_study_file(std::filesystem::path(DALCOR_EXAMPLES) /
                                               "three-tissues.dalcor");
    return read ? *read : dalcor::study::Study{};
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
