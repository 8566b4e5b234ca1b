#pragma once

#include <optional>
#include <string>

#include "data/commands/recordchange.h"

// The checks of the Results window's "Show" menu and data windows: each says whether the window
// may be shown now (no refusal) or why not. They change nothing.
namespace dalcor {

enum class ShownWindow {
    ProbabilityPlot,
    DeviationPlot,  // takes at least two animals
    TotalCurvePlot,
    Summary,  // states the run's MRL and percentile, so a run on other settings is refused
};

// A plot or the summary shows only the results of a run on the data, factor and tmax now in
// memory, and only once the run computed a spread (sstot above 0, more than two animals).
std::optional<UserMessage> show_window_refusal(const AppState& state, ShownWindow window);

// The summary's copy states every figure with the run's MRL and percentile: only the results of
// the data and every setting in memory may be copied.
std::optional<UserMessage> copy_summary_refusal(const AppState& state);

// The raw and corrected data windows need a data set of at least two animals.
std::optional<UserMessage> data_window_refusal(const AppState& state);

}  // namespace dalcor
