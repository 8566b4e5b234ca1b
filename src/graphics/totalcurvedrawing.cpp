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
    TotalCurve(Canvas& canvas, const AppState& state) : c_(canvas), state_(state) {}

    void draw() {
        const AnalysisSettings& settings = state_.settings;
        frame_.width = kWidth;
        frame_.height = kHeight;
        frame_.left = kLeft;
        frame_.top = kTop;
        frame_.x_min = 0;
        frame_.x_per_unit = kWidth / settings.tmax;
        frame_.y_per_decade = kHeight / kDecades;
        // The axis always spans five decades ending at 10^log_cmax, so labels, data, curves and
        // the MRL line share one placement whatever log_cmax is.
        axes_ = {kLeft,
                 kTop,
                 kWidth,
                 kHeight,
                 frame_.x_per_unit,
                 frame_.y_per_decade,
                 static_cast<double>(settings.log_cmax) - kDecades};

        plot::axes(c_, kLeft, kTop, axes_.bottom(), kWidth, palette_colour(1));
        if (settings.mrl > 0) {
            plot::mrl_line(c_, axes_, log10_of(settings.mrl), palette_colour(1));
        }
        draw_decades();
        plot::time_labels(c_, kLeft, axes_.bottom(), kWidth, settings.tmax);
        if (state_.results.input.present) {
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
        const AnalysisResults& r = state_.results;
        const double tmax = state_.settings.tmax;
        const double mrl = state_.settings.mrl;
        plot::draw_curve(c_, frame_, axes_, tmax, mrl, curve_rules(false),
                         [&r](double t) { return plot::regression_concentration(r, t); });
        const double n = r.input.ntot;
        const double z = state_.settings.z_value;
        plot::draw_curve(c_, frame_, axes_, tmax, mrl, curve_rules(true),
                         [&](double t) { return drawn_tolerance_limit(r, n, z, t); });
    }

    void draw_data() {
        const AnalysedInput& input = state_.results.input;
        for (int g = 1; g <= input.gtot && g <= kMaxGroups; ++g) {
            for (int a = 1; a <= input.group_size[g] && a <= kMaxAnimals; ++a) {
                const double c = state_.results.corr_conc[a][g];
                if (c > 0) {
                    plot::data_mark(c_, axes_.x_of(input.group_time[g]), y_of(c), kDataRadius);
                }
            }
        }
    }

    void draw_texts() {
        const PlotTexts& texts = state_.texts;
        plot::put_text(c_, kXTextPosition.x(), kXTextPosition.y(),
                       QString::fromStdString(texts.x_text));
        plot::put_text(c_, kYTextPosition.x(), kYTextPosition.y(),
                       QString::fromStdString(texts.y_text));
        plot::put_text(c_, kCentreTextPosition.x(), kCentreTextPosition.y(),
                       QString::fromStdString(texts.centre_text));
    }

    Canvas& c_;
    const AppState& state_;
    PlotFrame frame_;
    plot::LogTimeAxes axes_;
};

}  // namespace

void draw_total_curve(Canvas& canvas, const AppState& state) {
    TotalCurve(canvas, state).draw();
}

void draw_marker(Canvas& canvas, PlotFrame& frame) {
    plot::draw_marker(canvas, frame);
}

}  // namespace dalcor
