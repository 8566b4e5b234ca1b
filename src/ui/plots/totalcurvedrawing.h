#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <optional>

#include "data/records.h"

// The total curve plot: corrected concentrations on a logarithmic axis against time, the
// regression curve, the upper tolerance-limit curve, the MRL line and a marker where each curve
// first reaches the MRL. The small drawing steps below are shared by all three plot windows.
namespace dalcor {

class DrawingSurface;

namespace plot {

// A text put at (x, y): one point in the foreground colour, then the text from there.
void put_text(DrawingSurface& surface, double x, double y, const QString& text);
// A number put in its general text form (" .1", " 50", "-5").
void put_number(DrawingSurface& surface, double x, double y, double value);
// One point in the foreground colour at the start, then a line to the end.
void tick(DrawingSurface& surface, double x1, double y1, double x2, double y2,
          std::optional<QColor> colour = std::nullopt);
// An unfilled circle in dark red (colour 4).
void data_mark(DrawingSurface& surface, double x, double y, double radius);
// The y-axis from (left, top) down to `bottom`, the x-axis of `width` from there, eleven ticks of
// width / 100 below the x-axis, all in dark blue, and a tick of width / 50 left of the origin in
// `origin_tick_colour` (the foreground colour when none is given).
void axes(DrawingSurface& surface, double left, double top, double bottom, double width,
          std::optional<QColor> origin_tick_colour = std::nullopt);
// The numbers 0, xmax / 10, ... xmax under the eleven ticks of such an x-axis.
void time_labels(DrawingSurface& surface, double left, double bottom, double width, double xmax);

// The colour of the centre point of the probability and deviation plots' data marks.
inline const QColor kMarkCentre(3, 0, 0);

}  // namespace plot

// Where the three free texts of the total curve plot stand.
inline constexpr QPointF kXTextPosition{7500, 4700};
inline constexpr QPointF kYTextPosition{1100, 400};
inline constexpr QPointF kCentreTextPosition{5500, 1400};

// Draws the whole total curve plot over what the surface holds (callers clear it first) from
// what the last run analysed and the current settings; fills state.frame while it draws.
void draw_total_curve(DrawingSurface& surface, AppState& state);

// The marker of the curve being drawn: while one is pending, a dotted dark red line from the
// last curve point straight down to the x-axis. Lines are solid afterwards in every case.
void draw_marker(DrawingSurface& surface, PlotFrame& frame);

}  // namespace dalcor
