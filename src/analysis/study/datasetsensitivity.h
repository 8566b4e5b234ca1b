#pragma once

#include "analysis/study/sensitivity.h"
#include "data/expected.h"
#include "data/records.h"

// What the period of a single ".qv" data set rests on: the data set becomes a study of one
// tissue (its animals named by group and place, "g2a3") with the run's factor, tmax, MRL and
// percentile, and that tissue's sensitivity is analysed.
namespace dalcor::study {

// The sensitivity of `data` under `settings`, or why the data set makes no study tissue (two
// groups at one time) or the settings name no percentile of the program.
Expected<Sensitivity> data_set_sensitivity(const DataSet& data, const AnalysisSettings& settings);

}  // namespace dalcor::study
