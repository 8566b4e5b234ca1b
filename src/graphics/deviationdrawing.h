#pragma once

#include <QSizeF>

#include "data/records.h"
#include "graphics/plotinput.h"

// The deviation plot: the standardised residual of every animal of the last run against its
// sampling time, on a fixed range of -5 to 5 with a dotted grid at every unit.
namespace dalcor {

class Canvas;

// The plot window's client area, in twips.
inline constexpr QSizeF kDeviationPlotSize{9420, 5835};

// Draws the whole deviation plot over what the canvas holds (callers clear it first), in twips,
// with the time axis ending at the scales' dev_xmax.
void draw_deviation_plot(Canvas& canvas, const PlotInput& input);
// The same for the last run in the records, the time axis ending at AnalysisSettings.dev_xmax.
void draw_deviation_plot(Canvas& canvas, const AppState& state);

}  // namespace dalcor
