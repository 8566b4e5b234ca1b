// The sensitivity of every tissue of a study of 5 tissues of 7 time points x 15 animals (the
// values of examples/seven-groups-of-fifteen.qv; two tissues with a limit of quantification of
// 3 below which their last time point's values lie, so that the censored fit runs): what the
// study window would compute after each edit if it followed every tissue at once. Run it as
//   build/bench/study_sensitivity_bench
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "analysis/study/sensitivity.h"

namespace {

constexpr double kTimes[] = {1, 2, 4, 7, 10, 14, 21};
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

dalcor::study::Study five_tissue_study() {
    using namespace dalcor::study;
    Study study;
    const char* names[] = {"liver", "kidney", "muscle", "fat", "injection site"};
    const double mrls[] = {0.5, 1.0, 0.1, 0.2, 0.1};
    for (int t = 0; t < 5; ++t) {
        Tissue tissue;
        tissue.name = names[t];
        tissue.mrl = mrls[t];
        const bool limited = t >= 3;
        if (limited) {
            tissue.loq = 3.0;
        }
        for (int g = 0; g < 7; ++g) {
            for (int a = 0; a < 15; ++a) {
                const double value = kConc[g * 15 + a];
                const bool below = limited && value < 3.0;
                tissue.samples.push_back(
                    {"g" + std::to_string(g + 1) + "a" + std::to_string(a + 1),
                     kTimes[g],
                     {Assay{below ? 3.0 : value, below ? Below::Loq : Below::None}}});
            }
        }
        study.tissues.push_back(tissue);
    }
    return study;
}

void BM_SensitivityOfEveryTissue(benchmark::State& bench) {
    const dalcor::study::Study study = five_tissue_study();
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
    for (auto _ : bench) {
        benchmark::DoNotOptimize(dalcor::study::analyse_sensitivity(study, 3));
    }
}
BENCHMARK(BM_SensitivityOfOneCensoredTissue)->Unit(benchmark::kMillisecond);

}  // namespace
