#pragma once

#include <functional>
#include <string_view>

#include "analysis/run.h"
#include "cli/jsonwriter.h"
#include "data/records.h"

// JSON forms of an analysis run for `dalcor-cli analyse --json`. Undefined statistics are null.
namespace dalcor::cli {

// factor, mrl, tmax and z_value.
void write_settings_json(JsonWriter& out, const AnalysisSettings& settings);

// Every field of AnalysisResults under its own name: scalars as numbers; per-group values as one
// entry a group; per-animal values as one array a group; per-observation values (obs as three
// arrays: time, corrected concentration, ln) of length ntot. std_resid and sorted_resid are null
// when the residuals are undefined. Counts are clipped to the storage.
void write_results_json(JsonWriter& out, const AppState& state);

// The 17 result boxes by name, as the Results window shows them after `outcome` in a window
// that showed nothing before.
void write_fields_json(JsonWriter& out, const RunOutcome& outcome);

// One object: "dataset", "settings", "results", "fields", "message" (null or its text) and
// "regulatory" (see regulatoryjson.h). A given `file` comes first under "file" (the batch form).
// A given `sensitivity` writes the value of a member "sensitivity" (studyjson.h).
void write_analysis_json(JsonWriter& out, const AppState& state, const RunOutcome& outcome,
                         const std::string* file = nullptr,
                         const std::function<void(JsonWriter&)>& sensitivity = {});

}  // namespace dalcor::cli
