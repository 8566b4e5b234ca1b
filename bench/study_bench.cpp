#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "analysis/study/sensitivity.h"
#include "analysis/study/studyanalysis.h"
#include "data/datafile.h"
#include "data/study/studyfile.h"
#include "data/study/studyqv.h"

// Run from build/bench (the example is found relative to this source file as the compiler names
// it), as regulatory_bench is.
namespace {

// Five tissues of 7 x 15 animals (examples/seven-groups-of-fifteen.qv under five names), as the
// text of its study file.
std::string five_tissue_study_text() {
    dalcor::DataSet data;
    const auto file =
        std::filesystem::path(__FILE__).parent_path() / "../examples/seven-groups-of-fifteen.qv";
    if (!dalcor::read_data_file(file, data).has_value()) {
        throw std::runtime_error("cannot read " + file.string());
    }
    dalcor::study::Study study;
    const char* names[] = {"liver", "kidney", "muscle", "fat", "injection site"};
    for (int i = 0; i < 5; ++i) {
        data.tissue = names[i];
        auto tissue = dalcor::study::data_set_tissue(data, 0.1 * (i + 1));
        if (!tissue) {
            throw std::runtime_error(tissue.error());
        }
        study.tissues.push_back(*tissue);
    }
    return dalcor::study::study_file_text(study);
}

// Reading the study file's text and every figure of the decision table, every tissue.
void BM_ReadAndAnalyseFiveTissueStudy(benchmark::State& state) {
    const std::string text = five_tissue_study_text();
    for (auto _ : state) {
        const auto study = dalcor::study::parse_study_text(text);
        benchmark::DoNotOptimize(dalcor::study::analyse_tissues(*study));
    }
}
BENCHMARK(BM_ReadAndAnalyseFiveTissueStudy)->Unit(benchmark::kMillisecond);

// The sensitivity of every tissue (below-limit rules, 112 influence analyses each, outliers).
void BM_SensitivityOfFiveTissueStudy(benchmark::State& state) {
    const auto study = dalcor::study::parse_study_text(five_tissue_study_text());
    for (auto _ : state) {
        for (std::size_t i = 0; i < study->tissues.size(); ++i) {
            benchmark::DoNotOptimize(dalcor::study::analyse_sensitivity(*study, i));
        }
    }
}
BENCHMARK(BM_SensitivityOfFiveTissueStudy)->Unit(benchmark::kMillisecond);

}  // namespace
