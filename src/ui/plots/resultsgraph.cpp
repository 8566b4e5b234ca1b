/*
 * Draws the small preview graph of concentration, on a logarithmic axis, against time.
 * draw_results_graph() is the entry: it stores the scales in state_.frame and bottom_decade_, and
 * x_of() and y_of() turn times and logarithms into positions with them, so the scales must be set
 * before anything is placed by value. The curves also use the frame to pass their latest point to
 * draw_marker(). The surface is not cleared here.
 */
#include "ui/plots/resultsgraph.h"

#include <cmath>
#include <cstdlib>

#include "analysis/tolerancecurve.h"
#include "data/numbertext.h"
#include "ui/framework/colours.h"
#include "ui/plots/drawingsurface.h"

namespace dalcor {

namespace {

// The plot area is 4500 wide and 2880 high: x runs from 800 to 5300 and y from 350 at the top to
// 3230 at the time axis.
constexpr double kWidth = 0.9 * 5000;
constexpr double kHeight = 0.9 * 3200;
constexpr double kLeft = 800;
constexpr double kTop = 350;
// The concentration axis always spans five decades, from 10^(log_cmax - 5) at the time axis to
// 10^log_cmax at the top, so that labels, points, curves and the MRL line agree for every
// log_cmax.
constexpr int kDecades = 5;
constexpr double kDataRadius = 30;
constexpr int kCurveSteps = 400;

}  // namespace

// Sign and digits are set apart so that the zero padding stays behind the sign: -2 gives "1E-02"
// and 3 gives "1E+03".
QString decade_label(long long exponent) {
    return QStringLiteral("1E%1%2")
        .arg(exponent < 0 ? QChar('-') : QChar('+'))
        .arg(std::abs(exponent), 2, 10, QChar('0'));
}

// With tmax 20 a unit of time is 4500 / 20 = 225 wide, so t = 10 lies at 800 + 2250 = 3050.
double ResultsGraph::x_of(double t) const {
    return kLeft + state_.frame.x_per_unit * t;
}

// y grows downwards, so the height is subtracted from the time axis. With log_cmax 2 the bottom
// decade is -3 and a decade is 576 high: a concentration of 1 (logarithm 0) lies at 3230 - 3 * 576
// = 1502.
double ResultsGraph::y_of(double log_conc) const {
    return (kTop + kHeight) - state_.frame.y_per_decade * (log_conc - bottom_decade_);
}

void ResultsGraph::draw_results_graph() {
    PlotFrame& frame = state_.frame;
    frame.width = kWidth;
    frame.height = kHeight;
    frame.left = kLeft;
    frame.top = kTop;
    surface_.set_dotted(false);

    // Needs only the fixed measures, so it can run before the scales are set.
    draw_axes_and_ticks();

    const AnalysisSettings& settings = state_.settings;
    // From here to y_per_decade the scales are set that the MRL line, labels, curves and points
    // below rely on.
    bottom_decade_ = static_cast<double>(settings.log_cmax) - kDecades;
    frame.x_min = 0;
    frame.x_per_unit = kWidth / settings.tmax;
    frame.y_per_decade = kHeight / kDecades;

    surface_.point(kLeft - kWidth / 50, kTop + kHeight);
    surface_.line_to(kLeft, kTop + kHeight, kDarkBlue);

    // An MRL of 0 or below has no logarithm and gets no line.
    if (settings.mrl > 0) {
        const double y = y_of(std::log10(settings.mrl));
        surface_.set_dotted(true);
        surface_.line(kLeft, y, kLeft + kWidth, y, kDarkCyan);
        surface_.set_dotted(false);
    }

    draw_decades();
    draw_time_labels();
    // The curves need a fit, the data points do not, so the points are drawn in either case. They
    // come after the curves and lie on top of them.
    if (state_.flags.draw_fit == DrawFit::Curves) {
        draw_regression_curve();
        draw_tolerance_curve();
    }
    draw_data_points();
    draw_texts();

    surface_.point(4500, 200, kLightGrey);
    surface_.print_text(QStringLiteral("PREVIEW"));
}

void ResultsGraph::draw_axes_and_ticks() {
    const double bottom = kTop + kHeight;
    surface_.line(kLeft, kTop, kLeft, bottom, kDarkBlue);
    surface_.line(kLeft, bottom, kLeft + kWidth, bottom, kDarkBlue);
    // Eleven ticks divide the axis into tenths, 450 apart, whatever tmax is; draw_time_labels()
    // uses the same tenths.
    for (int k = 0; k <= 10; ++k) {
        const double x = kLeft + k * kWidth / 10;
        surface_.point(x, bottom);
        surface_.line_to(x, bottom + kWidth / 100, kDarkBlue);
    }
}

void ResultsGraph::draw_decades() {
    const double bottom = kTop + kHeight;
    const double per_decade = state_.frame.y_per_decade;
    // The labels start at the bottom decade: log_cmax 2 gives 1E-03 at the time axis up to 1E+02
    // at the top.
    const long long first_exponent = static_cast<long long>(state_.settings.log_cmax) - kDecades;
    for (int k = 0; k <= kDecades; ++k) {
        const double yk = bottom - k * per_decade;
        surface_.point(kLeft - kWidth / 50, yk);
        surface_.line_to(kLeft, yk, kDarkBlue);
        surface_.point(kLeft - 700, yk - kHeight / 50, kLightGrey);
        surface_.print_text(decade_label(first_exponent + k));
        // The ticks of step k belong to the decade below it, so k = 0 has none: they would fall
        // under the time axis.
        if (k > 0) {
            for (const double f : {0.2, 0.5}) {
                // For k = 1 the factors 0.2 and 0.5 give 2 and 5 times the bottom value, at 0.30
                // and 0.70 of the first decade.
                const double yf = bottom - per_decade * std::log10(f * std::pow(10.0, k));
                surface_.point(kLeft - kWidth / 100, yf);
                surface_.line_to(kLeft, yf, kDarkBlue);
            }
        }
    }
}

void ResultsGraph::draw_time_labels() {
    const double tmax = state_.settings.tmax;
    for (int k = 0; k <= 10; ++k) {
        surface_.point(kLeft - kWidth / 45 + k * kWidth / 10, kTop + kHeight + kWidth / 25,
                       kLightGrey);
        // The label is computed from tmax: with tmax 20 the labels read 0, 2, 4 and so on up to
        // 20.
        surface_.print_text(QString::fromStdString(print_number_text(tmax * k / 10)));
    }
}

// Drops a dotted line from the point in cur_x and cur_y to the time axis, at most once for each
// curve. The curve sets marker_pending to 1 before its walk; the first call clears it, so the
// later points below the MRL add no more lines.
void ResultsGraph::draw_marker() {
    PlotFrame& frame = state_.frame;
    if (frame.marker_pending == 0) {
        return;
    }
    surface_.set_dotted(true);
    surface_.line(frame.cur_x, frame.cur_y, frame.cur_x, kTop + kHeight, kDarkRed);
    surface_.set_dotted(false);
    frame.marker_pending = 0;
}

namespace {

// Visits t = 0, step, 2 step, ... up to tmax, accumulated by repeated addition, until the visit
// returns false. A tmax that gives no usable step draws nothing.
template <typename Visit>
void walk_curve(double tmax, Visit visit) {
    const double step = tmax / kCurveSteps;
    // Written as a negation so that NaN is refused along with 0 and negative steps.
    if (!(step > 0) || !std::isfinite(step)) {
        return;
    }
    int points = 0;
    // A full walk makes about 401 visits, and the count is only an upper bound. Rounding in the
    // repeated sum can decide whether the last visit at tmax takes place.
    for (double t = 0; t <= tmax && points <= 2 * kCurveSteps; t += step, ++points) {
        if (!visit(t)) {
            return;
        }
    }
}

}  // namespace

void ResultsGraph::draw_regression_curve() {
    const AnalysisResults& r = state_.results;
    PlotFrame& frame = state_.frame;
    const double mrl = state_.settings.mrl;
    frame.marker_pending = 1;
    walk_curve(state_.settings.tmax, [&](double t) {
        // The fit is in natural logarithms and the axis in decades, so the value is raised to a
        // concentration first: icpt 4.605 and slope -0.2303 give about 10 at t = 10, which is 1 on
        // the axis.
        const double c = std::exp(r.icpt) * std::exp(r.slope * t);
        const double lc = std::log10(c);
        // The curve ends where it would leave the plot at the bottom. An MRL below the bottom
        // decade is therefore not reached, and no marker is drawn.
        if (std::isnan(lc) || lc < bottom_decade_) {
            return false;
        }
        // cur_x and cur_y still hold the previous point, so the marker stands at the last step
        // before the curve is at or below the MRL. With tmax 20 a step is 0.05: above the MRL at
        // 10.00 and below it at 10.05 puts the marker at 10.00. At t = 0 this curve has stored no
        // point yet, hence the test.
        if (t > 0 && c <= mrl) {
            draw_marker();
        }
        frame.cur_x = x_of(t);
        frame.cur_y = y_of(lc);
        surface_.point(frame.cur_x, frame.cur_y);
        return true;
    });
}

void ResultsGraph::draw_tolerance_curve() {
    const AnalysisResults& r = state_.results;
    PlotFrame& frame = state_.frame;
    const double mrl = state_.settings.mrl;
    const double n = state_.data.ntot;
    const double z = state_.settings.z_value;
    // Set again, since the regression curve may have used up its marker.
    frame.marker_pending = 1;
    walk_curve(state_.settings.tmax, [&](double t) {
        const double c = drawn_tolerance_limit(r, n, z, t);
        const double lc = std::log10(c);
        if (std::isnan(lc) || lc < bottom_decade_) {
            return false;
        }
        if (c <= mrl) {
            // Already at or below the MRL at t = 0: the marker stands at the curve's own first
            // point rather than at the end of the regression curve.
            if (t == 0) {
                frame.cur_x = x_of(t);
                frame.cur_y = y_of(lc);
            }
            draw_marker();
        }
        // Stored after the MRL test, which needs the previous point.
        frame.cur_x = x_of(t);
        frame.cur_y = y_of(lc);
        surface_.point(frame.cur_x, frame.cur_y);
        return true;
    });
}

void ResultsGraph::draw_data_points() {
    const DataSet& data = state_.data;
    const double factor = state_.settings.factor;
    // Groups and animals count from 1, and conc takes the animal first. The limits keep the loops
    // in range even if a stored count is larger.
    for (int g = 1; g <= data.gtot && g <= kMaxGroups; ++g) {
        for (int a = 1; a <= data.group_size[g] && a <= kMaxAnimals; ++a) {
            // The factor applies before the logarithm: 5 with factor 2 is drawn at 10.
            const double c = data.conc[a][g] * factor;
            // A concentration of 0 or below has no logarithm: such a point is left out.
            if (!(c > 0)) {
                // NaN fails the test above too and is skipped as well.
                continue;
            }
            surface_.circle(x_of(data.group_time[g]), y_of(std::log10(c)), kDataRadius, kDarkRed);
        }
    }
}

void ResultsGraph::draw_texts() {
    const PlotTexts& texts = state_.texts;
    // The three texts stand at fixed places that do not follow the scales, so a change of tmax or
    // log_cmax leaves them where they are.
    surface_.point(7500, 4700);
    surface_.print_text(QString::fromStdString(texts.x_text));
    surface_.point(1100, 400);
    surface_.print_text(QString::fromStdString(texts.y_text));
    surface_.point(5500, 1400);
    surface_.print_text(QString::fromStdString(texts.centre_text));
}

}  // namespace dalcor
