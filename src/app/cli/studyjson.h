#pragma once

#include "analysis/study/sensitivity.h"
#include "analysis/study/studyanalysis.h"
#include "cli/jsonwriter.h"
#include "data/records.h"
#include "data/study/study.h"

// The JSON of a study for `dalcor-cli study --json`, and the "sensitivity" object that it writes
// for every tissue and `analyse --json` for one data set. Periods are whole units of the study's
// time unit; a missing one is null.
namespace dalcor::cli {

// {"below_limit", "influence", "outliers", "censored_fit", "exclusions", "without_exclusions"}.
void write_sensitivity_json(JsonWriter& out, const study::Sensitivity& sensitivity);

// The sensitivity of one ".qv" data set analysed with the state's settings, its animals named by
// group and place ("g2a3"); null when the data set cannot be a study's tissue (two groups at
// one time).
void write_data_set_sensitivity_json(JsonWriter& out, const AppState& state);

// {"time_unit", "withdrawal_period", "exact_withdrawal_period", "deciding_tissue", "tissues"}, each
// tissue with "tissue", "mrl", "animals", "time_points", "data_rules", "reason", "results",
// "regulatory" and "sensitivity" (`sensitivities` in the study's order).
void write_study_json(JsonWriter& out, const study::Study& study,
                      const study::StudyAnalysis& analysis,
                      const std::vector<study::Sensitivity>& sensitivities);

}  // namespace dalcor::cli
