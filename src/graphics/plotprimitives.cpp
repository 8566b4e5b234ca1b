/*
 * Breaks plot elements down into canvas points, lines, circles and texts, with sizes mostly taken
 * as fractions of the frame's width or height. Marks on a concentration axis get their height from
 * LogTimeAxes, so the MRL line and curves agree on one scale. Curve drawing shares a PlotFrame
 * with the marker drawing: the walk keeps the last drawn position there, and the marker falls from
 * that position once per curve. Dotted style is canvas state, so whoever switches it on switches
 * it off again.
 */
#include "graphics/plotprimitives.h"

#include <cmath>

#include "data/numbertext.h"
#include "graphics/canvas.h"
#include "graphics/colours.h"

namespace dalcor::plot {

namespace {

constexpr int kCurveSteps = 400;

}  // namespace

void put_text(Canvas& canvas, double x, double y, const QString& text,
              std::optional<QColor> point_colour) {
    canvas.text_anchor(x, y, point_colour);
    canvas.print_text(text);
}

void put_number(Canvas& canvas, double x, double y, double value) {
    put_text(canvas, x, y, QString::fromStdString(number_text(value)));
}

void tick(Canvas& canvas, double x1, double y1, double x2, double y2,
          std::optional<QColor> colour) {
    canvas.point(x1, y1);
    canvas.line(x1, y1, x2, y2, colour);
}

void data_mark(Canvas& canvas, double x, double y, double radius) {
    canvas.circle(x, y, radius, palette_colour(4));
}

// Each tick position is computed from its index, so no rounding error builds up towards the last
// tick at left + width.
void axes(Canvas& canvas, double left, double top, double bottom, double width,
          std::optional<QColor> origin_tick_colour) {
    const QColor blue = palette_colour(1);
    canvas.line(left, top, left, bottom, blue);
    canvas.line(left, bottom, left + width, bottom, blue);
    for (int i = 0; i <= 10; ++i) {
        const double x = left + i * width / 10;
        tick(canvas, x, bottom, x, bottom + width / 100, blue);
    }
    tick(canvas, left - width / 50, bottom, left, bottom, origin_tick_colour);
}

// Labels start a little left of their ticks to look centred: for a width of 4500 they begin 100
// left of the tick and 180 below the axis.
void time_labels(Canvas& canvas, double left, double bottom, double width, double xmax,
                 const TimeLabelStyle& style) {
    const auto format = style.format ? style.format : &number_text;
    for (int k = 0; k <= 10; ++k) {
        put_text(canvas, left - width / 45 + k * width / 10, bottom + width / 25,
                 QString::fromStdString(format(xmax * k / 10)), style.point_colour);
    }
}

void mrl_line(Canvas& canvas, const LogTimeAxes& axes, double log_mrl, const QColor& colour) {
    const double y = axes.y_of_log(log_mrl);
    canvas.set_dotted(true);
    canvas.line(axes.left, y, axes.left + axes.width, y, colour);
    canvas.set_dotted(false);
}

// The style must hold a label function, and a minor_height function once a decade other than 0 is
// reached, because both are called without a check; an empty std::function throws. With
// minor_height as log10(f * 10^k), k = 1 and f = 0.2 give log10(2), about 0.30 decades above the
// axis.
void decades(Canvas& canvas, const LogTimeAxes& axes, int last, const DecadeStyle& style) {
    const QColor blue = palette_colour(1);
    const double left = axes.left;
    const double bottom = axes.bottom();
    const double label_x = left - style.label_offset;
    const double label_rise = axes.height / 50;
    for (int k = style.first; k <= last; ++k) {
        const double yk = bottom - k * axes.y_per_decade;
        tick(canvas, left - axes.width / 50, yk, left, yk, blue);
        put_text(canvas, label_x, yk - label_rise, style.label(k), style.label_colour);
        // The minor ticks belong to the decade below k, which for k = 0 would lie under the time
        // axis.
        if (k == 0) {
            continue;
        }
        for (const double f : {0.2, 0.5}) {
            const double y = bottom - axes.y_per_decade * style.minor_height(k, f);
            tick(canvas, left - axes.width / 100, y, left, y, blue);
            if (style.minor_label) {
                put_text(canvas, label_x, y - label_rise, style.minor_label(k, f),
                         style.label_colour);
            }
        }
    }
}

void draw_marker(Canvas& canvas, PlotFrame& frame) {
    if (frame.marker_pending) {
        canvas.set_dotted(true);
        canvas.line(frame.cur_x, frame.cur_y, frame.cur_x, frame.top + frame.height,
                    palette_colour(4));
        // Clearing the flag keeps later points below the MRL from drawing further markers.
        frame.marker_pending = false;
    }
    canvas.set_dotted(false);
}

void draw_curve(Canvas& canvas, PlotFrame& frame, const LogTimeAxes& axes, double tmax, double mrl,
                const CurveRules& rules, const std::function<double(double)>& concentration) {
    // Armed before the early return, so each curve starts with its own marker whatever the
    // previous one left behind.
    frame.marker_pending = true;
    const double step = tmax / kCurveSteps;
    // The negated test also catches a tmax that is not a number, along with zero and negative
    // ones.
    if (!(step > 0) || !std::isfinite(step)) {
        return;
    }
    bool first = true;
    int points = 0;
    for (double t = 0; t <= tmax && points < rules.max_points; t += step, ++points) {
        const double c = concentration(t);
        if (rules.unusable == UnusableConcentration::Skipped && !std::isfinite(c)) {
            continue;
        }
        const double lc = rules.log10(c);
        const bool ends = rules.unusable == UnusableConcentration::EndsCurve && std::isnan(lc);
        // A concentration of 0, whose common logarithm is minus infinity, ends the curve here too.
        // If the MRL lies below the axis, the walk stops with the marker still pending.
        if (ends || lc < axes.bottom_decade) {
            return;
        }
        // Until a point is drawn the marker would stand at the curve's first point.
        if (first) {
            frame.cur_x = axes.x_of(t);
            frame.cur_y = axes.y_of_log(lc);
            first = false;
        }
        // Tested before the position moves on, so the marker stands at the previous drawn point.
        // With tmax = 40 the step is 0.1; if t = 12.3 is the first at or below the MRL, the marker
        // is at about 12.2.
        if ((rules.marker_at_start || t > 0) && c <= mrl) {
            draw_marker(canvas, frame);
        }
        frame.cur_x = axes.x_of(t);
        frame.cur_y = axes.y_of_log(lc);
        canvas.point(frame.cur_x, frame.cur_y);
    }
}

// Intercept and slope are in natural logarithms, unlike the axis, which takes log10.
double regression_concentration(const AnalysisResults& results, double t) {
    return std::exp(results.icpt) * std::exp(results.slope * t);
}

double regression_concentration(const LineFit& line, double t) {
    return std::exp(line.icpt) * std::exp(line.slope * t);
}

}  // namespace dalcor::plot
