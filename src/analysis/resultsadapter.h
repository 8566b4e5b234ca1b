#pragma once

#include "analysis/engine.h"
#include "data/records.h"

// The one bridge between the engine and the program's records: the data set in memory as the
// engine's input, and the engine's figures in the 1-based fields the windows, reports and the
// ".qv" format read. Only shapes the records hold (7 groups of 15 animals) go through here.
namespace dalcor {

DepletionData depletion_data_of(const DataSet& data);

EngineSettings engine_settings_of(const AnalysisSettings& settings);

// The regression alone, as a run that stops at a rising line leaves it; other fields keep
// their values.
void store_regression(const Regression& regression, const DepletionData& data,
                      AnalysisResults& results);

// Every figure of a completed analysis. Cells beyond the data keep their values.
void store_analysis(const Analysis& analysis, const DepletionData& data, AnalysisResults& results);

}  // namespace dalcor
