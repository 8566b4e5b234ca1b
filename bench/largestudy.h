#pragma once

#include <cmath>
#include <string>

#include "data/study/study.h"

// The study the study benchmarks time: 5 tissues of 20 time points of 100 animals, every 3 days,
// falling at rates of their own, each animal named once.
inline dalcor::study::Study large_study() {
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
                    {"a" + std::to_string(i) + "-" + std::to_string(a + 1),
                     3.0 * i,
                     {{500 * std::exp(-(0.05 + 0.01 * t) * 3 * i + spread), Below::None}}});
            }
        }
        study.tissues.push_back(tissue);
    }
    return study;
}
