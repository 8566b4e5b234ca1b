#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "analysis/linefit.h"
#include "data/records.h"
#include "graphics/plotframe.h"

// The drawing steps the four plots share: texts and numbers put at a point, ticks, data marks,
// a frame's axes, the time labels, the MRL line, the decades of a logarithmic concentration
// axis, the withdrawal-time marker and the walk of a curve drawn as single points. Where the
// preview graph and the total curve plot differ, the difference is a parameter here.
namespace dalcor {

class Canvas;

namespace plot {

// A text put at (x, y): one point (in `point_colour`, else the foreground colour), then the text
// from there.
void put_text(Canvas& canvas, double x, double y, const QString& text,
              std::optional<QColor> point_colour = std::nullopt);
// A number put in its general text form (" .1", " 50", "-5").
void put_number(Canvas& canvas, double x, double y, double value);
// One point in the foreground colour at the start, then a line to the end.
void tick(Canvas& canvas, double x1, double y1, double x2, double y2,
          std::optional<QColor> colour = std::nullopt);
// An unfilled circle in dark red (colour 4).
void data_mark(Canvas& canvas, double x, double y, double radius);
// The y-axis from (left, top) down to `bottom`, the x-axis of `width` from there, eleven ticks of
// width / 100 below the x-axis, all in dark blue, and a tick of width / 50 left of the origin in
// `origin_tick_colour` (the foreground colour when none is given).
void axes(Canvas& canvas, double left, double top, double bottom, double width,
          std::optional<QColor> origin_tick_colour = std::nullopt);

// How the numbers under the time axis are written: the colour of the point each is put from and
// the number's text form.
struct TimeLabelStyle {
    std::optional<QColor> point_colour;
    std::string (*format)(double) = nullptr;
};
// The numbers 0, xmax / 10, ... xmax under the eleven ticks of such an x-axis, in the general
// number text form unless the style says otherwise.
void time_labels(Canvas& canvas, double left, double bottom, double width, double xmax,
                 const TimeLabelStyle& style = {});

// A frame of time (from 0) against a logarithmic concentration axis whose bottom edge is the
// decade `bottom_decade`.
struct LogTimeAxes {
    double left = 0, top = 0, width = 0, height = 0;
    double x_per_unit = 0;    // twips per time unit
    double y_per_decade = 0;  // twips per factor 10 of concentration
    double bottom_decade = 0;

    double bottom() const { return top + height; }
    double x_of(double t) const { return left + x_per_unit * t; }
    double y_of_log(double log_conc) const {
        return bottom() - y_per_decade * (log_conc - bottom_decade);
    }
};

// The dotted MRL line across the frame at the concentration whose log10 is `log_mrl`; lines
// are solid again afterwards.
void mrl_line(Canvas& canvas, const LogTimeAxes& axes, double log_mrl, const QColor& colour);

// How the decades of a concentration axis are ticked and labelled.
struct DecadeStyle {
    int first = 0;                       // the lowest decade ticked (0 is the time axis)
    double label_offset = 0;             // labels start this far left of the y-axis
    std::optional<QColor> label_colour;  // of the point a label is put from
    std::function<QString(int)> label;   // the label of decade k
    // The label of f times decade k - 1 (f = 0.2 and 0.5, below decade k); none when empty.
    std::function<QString(int, double)> minor_label;
    // The height of that minor tick above the time axis, in decades.
    std::function<double(int, double)> minor_height;
};
// For k = style.first .. last: a tick of width / 50 at decade k with its label width / 50 above
// the tick's height, and, above the bottom, ticks of width / 100 at 2 and 5 times the decade
// below, each followed by its label when the style has one.
void decades(Canvas& canvas, const LogTimeAxes& axes, int last, const DecadeStyle& style);

// The marker of the curve being drawn: while one is pending, a dotted dark red line from the
// last curve point straight down to the x-axis. Lines are solid afterwards in every case.
void draw_marker(Canvas& canvas, PlotFrame& frame);

// What a curve does with a concentration that gives no position.
enum class UnusableConcentration {
    EndsCurve,  // a logarithm that is not a number ends the curve
    Skipped,    // a concentration that is not finite is passed over
};

struct CurveRules {
    int max_points = 0;            // guards against a step that cannot advance t
    bool marker_at_start = false;  // the marker may stand at t = 0 (at the curve's first point)
    UnusableConcentration unusable = UnusableConcentration::EndsCurve;
    double (*log10)(double) = nullptr;
};

// Sets the curve's points for t = 0, step, 2 step, ... (repeated addition of tmax / 400) while
// t <= tmax, until the curve passes the bottom of the axis; calls draw_marker before the first
// point at or below the MRL. Fills frame.cur_x, cur_y and marker_pending (the drawing's own
// frame) as it goes.
void draw_curve(Canvas& canvas, PlotFrame& frame, const LogTimeAxes& axes, double tmax, double mrl,
                const CurveRules& rules, const std::function<double(double)>& concentration);

// The regression curve of the last run at time t.
double regression_concentration(const AnalysisResults& results, double t);
// The same for a fitted line.
double regression_concentration(const LineFit& line, double t);

}  // namespace plot

}  // namespace dalcor
