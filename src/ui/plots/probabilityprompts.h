#pragma once

#include "data/records.h"
#include "graphics/probabilitydrawing.h"

// The probability scale and plot as the window uses them: a plotting position above the top of
// the scale shows the box "error" and is placed at 15.68.
namespace dalcor {

class Prompts;

double probability_scale_position(double p, Prompts& prompts);
void draw_probability_plot(Canvas& canvas, const AppState& state, Prompts& prompts);

}  // namespace dalcor
