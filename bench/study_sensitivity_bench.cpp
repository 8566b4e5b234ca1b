// The sensitivity of every tissue of a study of 5 tissues of 7 time points x 15 animals, two of
// them with censored values so that the censored fit runs: what the study window would compute
// after each edit if it followed every tissue at once. Run it as
//   build/bench/study_sensitivity_bench
#include <benchmark/benchmark.h>

#include <cstddef>
#include <filesystem>

#include "analysis/study/sensitivity.h"
#include "data/datafile.h"
#include "data/study/studyqv.h"

namespace {

// Five tissues of the 7 x 15 example, each with an MRL of its own; the last two with a limit of
// quantification of 3, below which 4 of the last time point's 15 values lie.
dalcor::study::Study five_tissue_study() {
    using namespace dalcor::study;
    dalcor::DataSet data;
    const auto file = std::filesystem::path(DALCOR_EXAMPLES) / "seven-groups-of-fifteen.qv";
    if (!dalcor::read_data_file(file, data).has_value()) {
        return {};
    }
    Study study;
    const char* names[] = {"liver", "kidney", "muscle", "fat", "injection site"};
    const double mrls[] = {0.5, 1.0, 0.1, 0.2, 0.1};
    for (int t = 0; t < 5; ++t) {
        data.tissue = names[t];
        auto tissue = data_set_tissue(data, mrls[t]);
        if (!tissue) {
            return {};
        }
        if (t >= 3) {
            tissue->loq = 3.0;
            for (Sample& sample : tissue->samples) {
                for (Assay& assay : sample.assays) {
                    if (assay.value < 3.0) {
                        assay = Assay{3.0, Below::Loq};
                    }
                }
            }
        }
        study.tissues.push_back(*tissue);
    }
    return study;
}

void BM_SensitivityOfEveryTissue(benchmark::State& bench) {
    const dalcor::study::Study study = five_tissue_study();
    if (study.tissues.size() != 5) {
        bench.SkipWithError("the example could not be read");
        return;
    }
    for (auto _ : bench) {
        for (std::size_t t = 0; t < study.tissues.size(); ++t) {
            benchmark::DoNotOptimize(dalcor::study::analyse_sensitivity(study, t));
        }
    }
}
BENCHMARK(BM_SensitivityOfEveryTissue)->Unit(benchmark::kMillisecond);

// One tissue, with censored values: what the window computes for the chosen row.
void BM_SensitivityOfOneCensoredTissue(benchmark::State& bench) {
    const dalcor::study::Study study = five_tissue_study();
    if (study.tissues.size() != 5) {
        bench.SkipWithError("the example could not be read");
        return;
    }
    for (auto _ : bench) {
        benchmark::DoNotOptimize(dalcor::study::analyse_sensitivity(study, 3));
    }
}
BENCHMARK(BM_SensitivityOfOneCensoredTissue)->Unit(benchmark::kMillisecond);

}  // namespace
