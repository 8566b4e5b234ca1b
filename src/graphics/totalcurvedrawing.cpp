#include "graphics/totalcurvedrawing.h"

#include <cmath>

#include "analysis/tolerancecurve.h"
#include "data/numbertext.h"
#include "graphics/canvas.h"
#include "graphics/colours.h"
#include "graphics/plotprimitives.h"

namespace dalcor {

namespace {

// The frame of the total curve plot, in twips of the client area.
constexpr double kWidth = 1.5 * 5000;
constexpr double kHeight = 1.5 * 3200;
constexpr double kLeft = 1000;
constexpr double kTop = 300;
constexpr int kDecades = 5;
constexpr double kDataRadius = 30;

// Guards the curve loops against a step that cannot advance t; a normal curve has 401 points.
constexpr int kMaxCurvePoints = 1000;

// The plot takes logarithms as ln c / ln 10.
double log10_of(double c) {
    return std::log(c) / std::log(10.0);
}

QString number_label(double value) {
    return QString::fromStdString(number_text(value));
}

plot::CurveRules curve_rules(bool marker_at_start) {
    return {kMaxCurvePoints, marker_at_start, plot::UnusableConcentration::Skipped, &log10_of};
}

class TotalCurve {
  public:
    TotalCurve(Canvas& canvas, const PlotInput& input) : c_(canvas), in_(input) {}

    void draw() {
        const PlotScales& scales = in_.scales;
        frame_.width = kWidth;
        frame_.height = kHeight;
        frame_.left = kLeft;
        frame_.top = kTop;
        frame_.x_min = 0;
        frame_.x_per_unit = kWidth / scales.tmax;
        frame_.y_per_decade = kHeight / kDecades;
        // The axis always spans five decades ending at 10^log_cmax, so labels, data, curves and
        // the MRL line share one placement whatever log_cmax is.
        axes_ = {kLeft,
                 kTop,
                 kWidth,
                 kHeight,
                 frame_.x_per_unit,
                 frame_.y_per_decade,
                 static_cast<double>(scales.log_cmax) - kDecades};

        plot::axes(c_, kLeft, kTop, axes_.bottom(), kWidth, palette_colour(1));
        if (in_.mrl > 0) {
            plot::mrl_line(c_, axes_, log10_of(in_.mrl), palette_colour(1));
        }
        draw_decades();
        plot::time_labels(c_, kLeft, axes_.bottom(), kWidth, scales.tmax);
        if (in_.analysed) {
            draw_curves();
            draw_data();
        }
        draw_texts();
    }

  private:
    double y_of(double c) const { return axes_.y_of_log(log10_of(c)); }

    void draw_decades() {
        const double bottom = axes_.bottom_decade;
        plot::DecadeStyle style;
        style.first = 1;
        style.label_offset = 900;
        style.label = [bottom](int k) { return number_label(std::pow(10.0, k + bottom)); };
        style.minor_label = [bottom](int k, double f) {
            return number_label(f * std::pow(10.0, k + bottom));
        };
        style.minor_height = [](int k, double f) { return k + log10_of(f); };
        plot::decades(c_, axes_, kDecades, style);
    }

    void draw_curves() {
        const LineFit& line = in_.line;
        const double tmax = in_.scales.tmax;
        const double mrl = in_.mrl;
        plot::draw_curve(c_, frame_, axes_, tmax, mrl, curve_rules(false),
                         [&line](double t) { return plot::regression_concentration(line, t); });
        const double z = z_of(in_.percentile);
        plot::draw_curve(c_, frame_, axes_, tmax, mrl, curve_rules(true),
                         [&](double t) { return drawn_tolerance_limit(line, z, t); });
    }

    void draw_data() {
        for (const PlotGroup& group : in_.groups) {
            for (const double c : group.corr_conc) {
                if (c > 0) {
                    plot::data_mark(c_, axes_.x_of(group.time), y_of(c), kDataRadius);
                }
            }
        }
    }

    void draw_texts() {
        const PlotTexts& texts = in_.texts;
        plot::put_text(c_, kXTextPosition.x(), kXTextPosition.y(),
                       QString::fromStdString(texts.x_text));
        plot::put_text(c_, kYTextPosition.x(), kYTextPosition.y(),
                       QString::fromStdString(texts.y_text));
        plot::put_text(c_, kCentreTextPosition.x(), kCentreTextPosition.y(),
                       QString::fromStdString(texts.centre_text));
    }

    Canvas& c_;
    const PlotInput& in_;
    PlotFrame frame_;
    plot::LogTimeAxes axes_;
};

}  // namespace

void draw_total_curve(Canvas& canvas, const PlotInput& input) {
    TotalCurve(canvas, input).draw();
}

void draw_total_curve(Canvas& canvas, const AppState& state) {
    draw_total_curve(canvas, plot_input(state));
}

void draw_marker(Canvas& canvas, PlotFrame& frame) {
    plot::draw_marker(canvas, frame);
}

}  // namespace dalcor
