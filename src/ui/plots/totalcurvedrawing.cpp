/*
 * Plots concentration against time on a logarithmic axis five decades high, and supplies the small
 * drawing steps it is built from. draw_total_curve wraps the surface and the state in a
 * short-lived TotalCurve, whose draw() first fills state.frame with the scales and then paints
 * axes, labels, curves, data and texts. The scales must be set before x_of or y_of is used. Both
 * curves run through draw_curve, which shares the current point and the pending marker with
 * draw_marker through that frame.
 */
#include "ui/plots/totalcurvedrawing.h"

#include <cmath>

#include "analysis/tolerancecurve.h"
#include "data/numbertext.h"
#include "ui/framework/colours.h"
#include "ui/plots/drawingsurface.h"

namespace dalcor {

namespace plot {

void put_text(DrawingSurface& surface, double x, double y, const QString& text) {
    surface.point(x, y);
    surface.print_text(text);
}

void put_number(DrawingSurface& surface, double x, double y, double value) {
    put_text(surface, x, y, QString::fromStdString(number_text(value)));
}

void tick(DrawingSurface& surface, double x1, double y1, double x2, double y2,
          std::optional<QColor> colour) {
    surface.point(x1, y1);
    surface.line(x1, y1, x2, y2, colour);
}

void data_mark(DrawingSurface& surface, double x, double y, double radius) {
    surface.circle(x, y, radius, palette_colour(4));
}

void axes(DrawingSurface& surface, double left, double top, double bottom, double width,
          std::optional<QColor> origin_tick_colour) {
    const QColor blue = palette_colour(1);
    surface.line(left, top, left, bottom, blue);
    surface.line(left, bottom, left + width, bottom, blue);
    // Ten equal steps need eleven ticks, so i runs to 10 inclusive. With left 1000 and width 7500
    // they stand at 1000, 1750 and so on up to 8500.
    for (int i = 0; i <= 10; ++i) {
        const double x = left + i * width / 10;
        tick(surface, x, bottom, x, bottom + width / 100, blue);
    }
    tick(surface, left - width / 50, bottom, left, bottom, origin_tick_colour);
}

void time_labels(DrawingSurface& surface, double left, double bottom, double width, double xmax) {
    for (int k = 0; k <= 10; ++k) {
        // For a width of 7500 the label starts 167 left of its tick and 300 below the axis, clear
        // of the tick's own length of 75.
        put_number(surface, left - width / 45 + k * width / 10, bottom + width / 25, xmax * k / 10);
    }
}

}  // namespace plot

namespace {

// The frame of the total curve plot, in twips of the client area.
constexpr double kWidth = 1.5 * 5000;
constexpr double kHeight = 1.5 * 3200;
constexpr double kLeft = 1000;
constexpr double kTop = 300;
constexpr int kDecades = 5;

// Guards the curve loops against a step that cannot advance t; a normal curve has 401 points.
constexpr int kMaxCurvePoints = 1000;

// Gives minus infinity for 0, which ends a curve in draw_curve; draw_mrl_line and draw_data let
// only values above 0 through to it.
double log10_of(double c) {
    return std::log(c) / std::log(10.0);
}

class TotalCurve {
  public:
    // frame_ refers to state.frame itself, so the scales and the last curve point outlast this
    // object.
    TotalCurve(DrawingSurface& surface, AppState& state)
        : s_(surface), state_(state), frame_(state.frame) {}

    void draw() {
        const AnalysisSettings& settings = state_.settings;
        // A fresh frame drops the point and marker state of the previous drawing. With tmax = 50,
        // x_per_unit becomes 7500 / 50 = 150 twips, so t = 20 lies at x = 4000.
        frame_ = PlotFrame{};
        frame_.width = kWidth;
        frame_.height = kHeight;
        frame_.left = kLeft;
        frame_.top = kTop;
        frame_.x_min = 0;
        frame_.x_per_unit = kWidth / settings.tmax;
        frame_.y_per_decade = kHeight / kDecades;
        // The axis always spans five decades ending at 10^log_cmax, so labels, data, curves and
        // the MRL line share one placement whatever log_cmax is.
        bottom_ = static_cast<double>(settings.log_cmax) - kDecades;

        draw_axes();
        draw_mrl_line();
        draw_decades();
        draw_time_labels();
        // Curves and data need the results of a run; without them the axes, labels, MRL line and
        // texts are still drawn.
        if (state_.results.input.present) {
            draw_regression_curve();
            draw_tolerance_curve();
            draw_data();
        }
        draw_texts();
    }

  private:
    double bottom_edge() const { return kTop + kHeight; }
    double x_of(double t) const { return kLeft + frame_.x_per_unit * t; }
    // With log_cmax = 3, bottom_ is -2 and a decade is 960 twips: c = 10 lies at 5100 - 960 * (1 +
    // 2) = 2220, and c = 1000 exactly at the top, 300.
    double y_of(double c) const {
        return bottom_edge() - frame_.y_per_decade * (log10_of(c) - bottom_);
    }

    void draw_axes() { plot::axes(s_, kLeft, kTop, bottom_edge(), kWidth, palette_colour(1)); }

    void draw_mrl_line() {
        const double mrl = state_.settings.mrl;
        // Written as a negation so that NaN is turned away along with 0 and negative values, none
        // of which has a place on a logarithmic axis.
        if (!(mrl > 0)) {
            return;
        }
        s_.set_dotted(true);
        s_.line(kLeft, y_of(mrl), kLeft + kWidth, y_of(mrl), palette_colour(1));
        // Dotting is a lasting state of the surface, so it is taken back before the decade ticks
        // are drawn.
        s_.set_dotted(false);
    }

    void draw_decades() {
        const QColor blue = palette_colour(1);
        const double b = bottom_edge();
        const double sy = frame_.y_per_decade;
        // With log_cmax = 3, k = 1 labels 0.1 at y = 4140 and k = 5 labels 1000 at the top. The
        // loop starts at 1, so the concentration at the x-axis itself gets no number.
        for (int k = 1; k <= kDecades; ++k) {
            const double yk = b - k * sy;
            const double value = std::pow(10.0, k + bottom_);
            plot::tick(s_, kLeft - kWidth / 50, yk, kLeft, yk, blue);
            plot::put_number(s_, kLeft - 900, yk - kHeight / 50, value);
            for (const double f : {0.2, 0.5}) {
                // log10_of(f) is negative, so these half-length ticks lie below the decade's own:
                // for k = 1 above, 0.02 falls at about 4811 and 0.05 at about 4429.
                const double y = b - sy * (k + log10_of(f));
                plot::tick(s_, kLeft - kWidth / 100, y, kLeft, y, blue);
                plot::put_number(s_, kLeft - 900, y - kHeight / 50, f * value);
            }
        }
    }

    void draw_time_labels() {
        plot::time_labels(s_, kLeft, bottom_edge(), kWidth, state_.settings.tmax);
    }

    // Runs t from 0 by repeated addition of tmax / 400 while t <= tmax and sets the curve's
    // points until it passes the bottom of the axis. `marker_at_start` lets the marker stand at
    // t = 0, where it marks the curve's own first point.
    template <typename Concentration>
    void draw_curve(Concentration concentration, bool marker_at_start) {
        const double tmax = state_.settings.tmax;
        const double mrl = state_.settings.mrl;
        const double step = tmax / 400;
        // Armed before the checks, so each curve starts with its marker due whatever the previous
        // curve left behind.
        frame_.marker_pending = 1;
        if (!(step > 0) || !std::isfinite(tmax)) {
            return;
        }
        bool first = true;
        int points = 0;
        for (double t = 0; t <= tmax && points < kMaxCurvePoints; t += step, ++points) {
            const double c = concentration(t);
            // A point that is not finite is skipped without ending the curve; t and the count
            // still advance, as both are stepped in the loop header.
            if (!std::isfinite(c)) {
                continue;
            }
            // The first point under the axis ends the curve, even with a marker still pending. A
            // concentration of 0 ends it too.
            if (log10_of(c) < bottom_) {
                return;
            }
            // Seeds the current point, so that a marker due on the first pass has a place to
            // stand.
            if (first) {
                frame_.cur_x = x_of(t);
                frame_.cur_y = y_of(c);
                first = false;
            }
            // Must come before cur_x and cur_y move on: the marker stands at the previous point.
            // With tmax = 50 the step is 0.125, so if c first falls to the MRL at t = 12.5, the
            // line drops from t = 12.375.
            if ((marker_at_start || t > 0) && c <= mrl) {
                draw_marker(s_, frame_);
            }
            frame_.cur_x = x_of(t);
            frame_.cur_y = y_of(c);
            s_.point(frame_.cur_x, frame_.cur_y);
        }
    }

    // Slope and intercept belong to a line in the natural logarithm of the concentration, so exp
    // turns it back; on this axis the curve is straight.
    void draw_regression_curve() {
        const AnalysisResults& r = state_.results;
        draw_curve([&](double t) { return std::exp(r.icpt) * std::exp(r.slope * t); }, false);
    }

    // The z value comes from the current settings but the fit and ntot from the last run, so a
    // changed z shows at the next drawing without a new analysis.
    void draw_tolerance_curve() {
        const AnalysisResults& r = state_.results;
        const double n = r.input.ntot;
        const double z = state_.settings.z_value;
        draw_curve([&](double t) { return drawn_tolerance_limit(r, n, z, t); }, true);
    }

    // Groups and animals count from 1, and corr_conc takes the animal first, then the group. The
    // kMax limits bound both indices whatever counts the input holds. Concentrations of 0 or less
    // are left out because they have no logarithm.
    void draw_data() {
        const AnalysedInput& input = state_.results.input;
        for (int g = 1; g <= input.gtot && g <= kMaxGroups; ++g) {
            for (int a = 1; a <= input.group_size[g] && a <= kMaxAnimals; ++a) {
                const double c = state_.results.corr_conc[a][g];
                if (c > 0) {
                    plot::data_mark(s_, x_of(input.group_time[g]), y_of(c), 30);
                }
            }
        }
    }

    // TotalCurveWindow::edit_text overprints at these same positions, so both must keep using the
    // shared constants.
    void draw_texts() {
        const PlotTexts& texts = state_.texts;
        plot::put_text(s_, kXTextPosition.x(), kXTextPosition.y(),
                       QString::fromStdString(texts.x_text));
        plot::put_text(s_, kYTextPosition.x(), kYTextPosition.y(),
                       QString::fromStdString(texts.y_text));
        plot::put_text(s_, kCentreTextPosition.x(), kCentreTextPosition.y(),
                       QString::fromStdString(texts.centre_text));
    }

    DrawingSurface& s_;
    AppState& state_;
    PlotFrame& frame_;
    double bottom_ = 0;  // log10 of the concentration at the x-axis
};

}  // namespace

void draw_total_curve(DrawingSurface& surface, AppState& state) {
    TotalCurve(surface, state).draw();
}

void draw_marker(DrawingSurface& surface, PlotFrame& frame) {
    // Clearing marker_pending limits a curve to one marker, although draw_curve calls this at
    // further points under the MRL; draw_curve sets it again for the next curve.
    if (frame.marker_pending == 1) {
        surface.set_dotted(true);
        surface.line(frame.cur_x, frame.cur_y, frame.cur_x, frame.top + frame.height,
                     palette_colour(4));
        frame.marker_pending = 0;
    }
    surface.set_dotted(false);
}

}  // namespace dalcor
