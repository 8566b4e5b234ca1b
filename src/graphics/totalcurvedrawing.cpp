#include "graphics/totalcurvedrawing.h"

#include <cmath>

#include "analysis/tolerancecurve.h"
#include "data/numbertext.h"
#include "graphics/canvas.h"
#include "graphics/chartparts.h"
#include "graphics/colours.h"
#include "graphics/plotprimitives.h"

namespace dalcor {

namespace {

// The frame of the total curve plot, in twips of the client area.
constexpr double kWidth = 1.5 * 5000;
constexpr double kHeight = 1.5 * 3200;
constexpr double kLeft = 1000;
constexpr double kTop = 300;
constexpr double kDataRadius = 30;
// A value below a limit, in a frame fitted to the data: a triangle pointing down.
constexpr double kBelowLimitSize = 90;
// The fitted frame's band under the time labels, for the time axis's title and the legend.
constexpr double kTitleRow = 5620;
// The MRL and the LOQ are named at the left end of their lines, where the depleting data and
// curves lie high above them.
constexpr double kLineNameInset = 60;
// The most decades whose ticks at 2 and 5 are labelled too.
constexpr int kMostDecadesWithMinorLabels = 5;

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
        const int decades = scales.decades;
        frame_.width = kWidth;
        frame_.height = kHeight;
        frame_.left = kLeft;
        frame_.top = kTop;
        frame_.x_min = 0;
        frame_.x_per_unit = kWidth / scales.tmax;
        frame_.y_per_decade = kHeight / decades;
        // The axis spans its decades ending at 10^log_cmax (five in the window's frame), so
        // labels, data, curves and the MRL line share one placement whatever log_cmax is.
        axes_ = {kLeft,
                 kTop,
                 kWidth,
                 kHeight,
                 frame_.x_per_unit,
                 frame_.y_per_decade,
                 static_cast<double>(scales.log_cmax) - decades};

        plot::axes(c_, kLeft, kTop, axes_.bottom(), kWidth, palette_colour(1));
        if (in_.mrl > 0) {
            plot::mrl_line(c_, axes_, log10_of(in_.mrl), palette_colour(1));
        }
        draw_decades();
        plot::time_labels(c_, kLeft, axes_.bottom(), kWidth, scales.tmax);
        if (fitted()) {
            draw_loq();
        }
        if (in_.analysed) {
            draw_curves();
            draw_data();
        }
        draw_texts();
        if (fitted()) {
            draw_titles();
        }
    }

  private:
    double y_of(double c) const { return axes_.y_of_log(log10_of(c)); }
    bool fitted() const { return in_.frame == PlotFrameChoice::FittedToData; }

    bool below_limit(const PlotGroup& group, std::size_t a) const {
        return fitted() && a < group.below_limit.size() && group.below_limit[a];
    }

    bool any_below_limit() const {
        for (const PlotGroup& group : in_.groups) {
            for (std::size_t a = 0; a < group.corr_conc.size(); ++a) {
                if (below_limit(group, a) && group.corr_conc[a] > 0) {
                    return true;
                }
            }
        }
        return false;
    }

    // The LOQ as a dashed line across the frame, named above it.
    void draw_loq() {
        if (!in_.loq || !(*in_.loq > 0)) {
            return;
        }
        const double y = y_of(*in_.loq);
        chart::polyline(c_, {{kLeft, y}, {kLeft + kWidth, y}}, palette_colour(2), 150, 90);
        const QString name = QStringLiteral("LOQ");
        const QSizeF size = chart::text_size(c_, name);
        plot::put_text(c_, kLeft + kLineNameInset, y - size.height() - 30, name);
    }

    void draw_titles() {
        plot::put_text(c_, 100, 0, in_.concentration_title);
        const QSizeF size = chart::text_size(c_, in_.time_title);
        plot::put_text(c_, kLeft + kWidth - size.width(), kTitleRow, in_.time_title);
        if (in_.mrl > 0) {
            const QString name = QStringLiteral("MRL");
            const QSizeF mrl_size = chart::text_size(c_, name);
            plot::put_text(c_, kLeft + kLineNameInset, y_of(in_.mrl) - mrl_size.height() - 30,
                           name);
        }
        if (any_below_limit()) {
            const double y = kTitleRow + chart::text_size(c_, in_.time_title).height() / 2;
            chart::draw_mark(c_, chart::Mark::TriangleDown, kLeft, y, kBelowLimitSize,
                             palette_colour(4));
            plot::put_text(c_, kLeft + kBelowLimitSize, kTitleRow,
                           QStringLiteral("below a limit (drawn at the value its rule gives)"));
        }
    }

    void draw_decades() {
        const double bottom = axes_.bottom_decade;
        const int decades = in_.scales.decades;
        plot::DecadeStyle style;
        // A fitted frame labels its bottom decade too: the labels span the data.
        style.first = fitted() ? 0 : 1;
        style.label_offset = 900;
        style.label = [bottom](int k) { return number_label(std::pow(10.0, k + bottom)); };
        if (!fitted() || decades <= kMostDecadesWithMinorLabels) {
            style.minor_label = [bottom](int k, double f) {
                return number_label(f * std::pow(10.0, k + bottom));
            };
        }
        style.minor_height = [](int k, double f) { return k + log10_of(f); };
        plot::decades(c_, axes_, decades, style);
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
            for (std::size_t a = 0; a < group.corr_conc.size(); ++a) {
                const double c = group.corr_conc[a];
                if (!(c > 0)) {
                    continue;
                }
                if (below_limit(group, a)) {
                    chart::draw_mark(c_, chart::Mark::TriangleDown, axes_.x_of(group.time), y_of(c),
                                     kBelowLimitSize, palette_colour(4));
                } else {
                    plot::data_mark(c_, axes_.x_of(group.time), y_of(c), kDataRadius);
                }
            }
        }
    }

    // The free texts; a fitted frame leaves out the empty ones, whose anchor points would stand
    // among the data.
    void draw_texts() {
        const PlotTexts& texts = in_.texts;
        const auto text = [this](QPointF at, const std::string& written) {
            if (!fitted() || !written.empty()) {
                plot::put_text(c_, at.x(), at.y(), QString::fromStdString(written));
            }
        };
        text(kXTextPosition, texts.x_text);
        text(kYTextPosition, texts.y_text);
        text(kCentreTextPosition, texts.centre_text);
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
    // The temporary input lives until the call returns, which is long enough for the references
    // held while drawing.
    draw_total_curve(canvas, plot_input(state));
}

void draw_marker(Canvas& canvas, PlotFrame& frame) {
    plot::draw_marker(canvas, frame);
}

}  // namespace dalcor
