#pragma once

#include <string>

#include "data/records.h"

// The commands of the start window and the free texts of the total curve plot: they touch no
// result, so they need no invalidation.
namespace dalcor {

// The start window opens: the start values of the flags, tmax and the factor.
void open_start_window(AppState& state);
// "Disclaimer": negates the flag; true when the disclaimer is now to be shown.
bool toggle_disclaimer(AppState& state);
// "Continue": the percentile starts at 95%.
void continue_to_results(AppState& state);
// One of the three texts written on the plots.
void set_plot_text(AppState& state, std::string PlotTexts::*text, const std::string& value);

}  // namespace dalcor
