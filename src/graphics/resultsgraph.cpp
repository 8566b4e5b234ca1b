#include "graphics/resultsgraph.h"

#include <cmath>
#include <cstdlib>

#include "analysis/tolerancecurve.h"
#include "data/numbertext.h"
#include "graphics/canvas.h"
#include "graphics/colours.h"
#include "graphics/plotprimitives.h"

namespace dalcor {

namespace {

constexpr double kWidth = 0.9 * 5000;
constexpr double kHeight = 0.9 * 3200;
constexpr double kLeft = 800;
constexpr double kTop = 350;
// The concentration axis always spans five decades, from 10^(log_cmax - 5) at the time axis to
// 10^log_cmax at the top, so that labels, points, curves and the MRL line agree for every
// log_cmax.
constexpr int kDecades = 5;
constexpr double kDataRadius = 30;
// A normal curve has 401 points; twice as many steps are allowed before the walk gives up.
constexpr int kMaxCurvePoints = 801;

double common_log(double c) {
    return std::log10(c);
}

plot::CurveRules curve_rules(bool marker_at_start) {
    return {kMaxCurvePoints, marker_at_start, plot::UnusableConcentration::EndsCurve, &common_log};
}

plot::LogTimeAxes axes_of(const PlotFrame& frame, const AnalysisSettings& settings) {
    return {kLeft,
            kTop,
            kWidth,
            kHeight,
            frame.x_per_unit,
            frame.y_per_decade,
            static_cast<double>(settings.log_cmax) - kDecades};
}

}  // namespace

QString decade_label(long long exponent) {
    return QStringLiteral("1E%1%2")
        .arg(exponent < 0 ? QChar('-') : QChar('+'))
        .arg(std::abs(exponent), 2, 10, QChar('0'));
}

void ResultsGraph::draw_results_graph() {
    PlotFrame& frame = frame_;
    frame = PlotFrame{};
    frame.width = kWidth;
    frame.height = kHeight;
    frame.left = kLeft;
    frame.top = kTop;
    canvas_.set_dotted(false);

    const AnalysisSettings& settings = state_.settings;
    frame.x_min = 0;
    frame.x_per_unit = kWidth / settings.tmax;
    frame.y_per_decade = kHeight / kDecades;
    const plot::LogTimeAxes axes = axes_of(frame_, state_.settings);

    plot::axes(canvas_, kLeft, kTop, axes.bottom(), kWidth, kDarkBlue);
    if (settings.mrl > 0) {
        plot::mrl_line(canvas_, axes, std::log10(settings.mrl), kDarkCyan);
    }

    const long long first_exponent = static_cast<long long>(settings.log_cmax) - kDecades;
    plot::DecadeStyle style;
    style.first = 0;
    style.label_offset = 700;
    style.label_colour = kLightGrey;
    style.label = [first_exponent](int k) { return decade_label(first_exponent + k); };
    style.minor_height = [](int k, double f) { return std::log10(f * std::pow(10.0, k)); };
    plot::decades(canvas_, axes, kDecades, style);

    plot::time_labels(canvas_, kLeft, axes.bottom(), kWidth, settings.tmax,
                      {kLightGrey, &print_number_text});
    if (state_.flags.draw_fit == DrawFit::Curves) {
        draw_regression_curve();
        draw_tolerance_curve();
    }
    draw_data_points();
    draw_texts();

    plot::put_text(canvas_, 4500, 200, QStringLiteral("PREVIEW"), kLightGrey);
}

void ResultsGraph::draw_marker() {
    plot::draw_marker(canvas_, frame_);
}

void ResultsGraph::draw_regression_curve() {
    const AnalysisResults& r = state_.results;
    plot::draw_curve(canvas_, frame_, axes_of(frame_, state_.settings), state_.settings.tmax,
                     state_.settings.mrl, curve_rules(false),
                     [&r](double t) { return plot::regression_concentration(r, t); });
}

void ResultsGraph::draw_tolerance_curve() {
    const AnalysisResults& r = state_.results;
    const double n = state_.data.ntot;
    const double z = z_of(state_.settings.percentile);
    // Already at or below the MRL at t = 0, the curve's marker stands at its own first point
    // rather than at the end of the regression curve.
    plot::draw_curve(canvas_, frame_, axes_of(frame_, state_.settings), state_.settings.tmax,
                     state_.settings.mrl, curve_rules(true),
                     [&](double t) { return drawn_tolerance_limit(r, n, z, t); });
}

void ResultsGraph::draw_data_points() {
    const DataSet& data = state_.data;
    const double factor = state_.settings.factor;
    const plot::LogTimeAxes axes = axes_of(frame_, state_.settings);
    for (int g = 1; g <= data.gtot && g <= kMaxGroups; ++g) {
        for (int a = 1; a <= data.group_size[g] && a <= kMaxAnimals; ++a) {
            const double c = data.conc[a][g] * factor;
            // A concentration of 0 or below has no logarithm: such a point is left out.
            if (!(c > 0)) {
                continue;
            }
            plot::data_mark(canvas_, axes.x_of(data.group_time[g]), axes.y_of_log(std::log10(c)),
                            kDataRadius);
        }
    }
}

void ResultsGraph::draw_texts() {
    const PlotTexts& texts = state_.texts;
    plot::put_text(canvas_, 7500, 4700, QString::fromStdString(texts.x_text));
    plot::put_text(canvas_, 1100, 400, QString::fromStdString(texts.y_text));
    plot::put_text(canvas_, 5500, 1400, QString::fromStdString(texts.centre_text));
}

}  // namespace dalcor
