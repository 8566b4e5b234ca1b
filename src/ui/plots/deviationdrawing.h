#pragma once

#include "data/records.h"

// The deviation plot: the standardised residual of every animal of the last run against its
// sampling time, on a fixed range of -5 to 5 with a dotted grid at every unit.
namespace dalcor {

class DrawingSurface;

// Draws the whole deviation plot over what the surface holds (callers clear it first), in twips,
// with the time axis ending at AnalysisSettings.dev_xmax.
void draw_deviation_plot(DrawingSurface& surface, const AppState& state);

}  // namespace dalcor
