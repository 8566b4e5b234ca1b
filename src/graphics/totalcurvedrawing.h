#pragma once

#include <QPointF>
#include <QSizeF>

#include "data/records.h"
#include "graphics/plotframe.h"
#include "graphics/plotinput.h"

// The total curve plot: corrected concentrations on a logarithmic axis against time, the
// regression curve, the upper tolerance-limit curve, the MRL line and a marker where each curve
// first reaches the MRL.
namespace dalcor {

class Canvas;

// The plot window's client area, in twips.
inline constexpr QSizeF kTotalCurveSize{9465, 5820};

// Where the three free texts of the total curve plot stand.
inline constexpr QPointF kXTextPosition{7500, 4700};
inline constexpr QPointF kYTextPosition{1100, 400};
inline constexpr QPointF kCentreTextPosition{5500, 1400};

// Draws the whole total curve plot over what the canvas holds (callers clear it first), in a
// frame of its own.
void draw_total_curve(Canvas& canvas, const PlotInput& input);
// The same from what the last run analysed and the current settings.
void draw_total_curve(Canvas& canvas, const AppState& state);

// The marker of the curve being drawn (see plot::draw_marker).
void draw_marker(Canvas& canvas, PlotFrame& frame);

}  // namespace dalcor
