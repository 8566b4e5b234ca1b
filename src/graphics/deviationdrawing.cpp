/*
 * Draws the standardised residuals of a run against time in a frame of constant size. The input's
 * frame choice selects between two layouts: one with eleven grid lines labelled 5 to -5, and a
 * fitted one whose grid follows the scales and which adds a title row and marks for values below a
 * limit. Residuals and the circles around marked animals get their position from the same
 * function, so they cannot drift apart. Groups and animals are counted from 1 and turned into
 * vector indices only when read.
 */
#include "graphics/deviationdrawing.h"

#include <cmath>

#include "graphics/canvas.h"
#include "graphics/chartparts.h"
#include "graphics/colours.h"
#include "graphics/plotprimitives.h"

namespace dalcor {

namespace {

// The frame spans x from 1000 to 8500 and y from 300 to 5100 twips.
constexpr double kWidth = 1.5 * 5000;
constexpr double kHeight = 1.5 * 3200;
constexpr double kLeft = 1000;
constexpr double kTop = 300;
constexpr double kBottom = kTop + kHeight;
// A fitted frame's band under the time labels, for the time axis's title and the legend.
constexpr double kTitleRow = 5620;
constexpr double kBelowLimitSize = 90;

bool fitted(const PlotInput& input) {
    return input.frame == PlotFrameChoice::FittedToData;
}

// Twips per unit of standardised residual: the frame spans -dev_range to dev_range.
double per_deviation(const PlotInput& input) {
    // A range of 5 gives 4800 / 10 = 480 twips per unit; the range must not be zero.
    return kHeight / (2 * input.scales.dev_range);
}

// The flags may be fewer than the group's residuals: an animal without a flag counts as not below.
// Outside the fitted frame the answer is always false, so such values look like any other there.
bool below_limit(const PlotInput& input, int g, int a) {
    if (!fitted(input) || g < 1 || g > static_cast<int>(input.groups.size())) {
        return false;
    }
    const std::vector<bool>& below = input.groups[g - 1].below_limit;
    return a >= 1 && a <= static_cast<int>(below.size()) && below[a - 1];
}

// Where the residual of animal a of group g (from 1) lies; false when the run has none.
bool residual_point(const PlotInput& input, int g, int a, double& x, double& y) {
    // The marked animals come from the caller, so their numbers are checked here before anything
    // is read. When the answer is false, x and y are left as they were.
    if (!input.analysed || !input.residuals_defined || g < 1 ||
        g > static_cast<int>(input.groups.size())) {
        return false;
    }
    const PlotGroup& group = input.groups[g - 1];
    if (a < 1 || a > static_cast<int>(group.std_resid.size())) {
        return false;
    }
    // With dev_xmax 30 and a range of 5, a residual of 2 at time 12 lands at x = 1000 + 250 * 12 =
    // 4000 and y = 2700 - 960 = 1740. Positive residuals lie above the middle.
    x = kLeft + kWidth / input.scales.dev_xmax * group.time;
    y = kTop + kHeight / 2 - per_deviation(input) * group.std_resid[a - 1];
    return true;
}

}  // namespace

QColor marked_animal_colour() {
    return palette_colour(12);
}

void draw_deviation_plot(Canvas& s, const PlotInput& input, const DeviationOptions& options) {
    plot::axes(s, kLeft, kTop, kBottom, kWidth);

    s.set_dotted(true);
    if (!fitted(input)) {
        for (int k = 0; k <= 10; ++k) {
            // Labels and spacing are fixed here, so they agree with the residuals' positions only
            // when the scales' dev_range is 5.
            const double y = kTop + k * kHeight / 10;
            s.point(kLeft - kWidth / 50, y);
            s.line_to(kLeft + kWidth, y);
            plot::put_number(s, kLeft - kWidth / 20, y, 5 - k);
        }
    } else {
        // A line at every unit, or every few units where the residuals reach further.
        const int range = input.scales.dev_range;
        // Keeps the grid to at most eleven lines: a range of 12 gives a step of 3, with lines at
        // 12, 9 and so on down to -12. Zero is a multiple of every step and so always has its
        // line.
        const int step = range <= 5 ? 1 : static_cast<int>(std::ceil(range / 5.0));
        for (int v = range; v >= -range; --v) {
            if (v % step != 0) {
                continue;
            }
            const double y = kTop + (range - v) * per_deviation(input);
            s.point(kLeft - kWidth / 50, y);
            s.line_to(kLeft + kWidth, y);
            plot::put_number(s, kLeft - kWidth / 20, y, v);
        }
    }
    s.set_dotted(false);

    const double xmax = input.scales.dev_xmax;
    plot::time_labels(s, kLeft, kBottom, kWidth, xmax);

    for (int g = 1; g <= static_cast<int>(input.groups.size()); ++g) {
        for (int a = 1; a <= static_cast<int>(input.groups[g - 1].std_resid.size()); ++a) {
            double x = 0, y = 0;
            if (!residual_point(input, g, a, x, y)) {
                continue;
            }
            if (below_limit(input, g, a)) {
                chart::draw_mark(s, chart::Mark::TriangleDown, x, y, kBelowLimitSize,
                                 palette_colour(4));
            } else {
                plot::data_mark(s, x, y, 30);
            }
        }
    }
    // Drawn after all residuals so that the circles lie on top; an animal without a residual is
    // passed over.
    for (const MarkedAnimal& marked : options.marked) {
        double x = 0, y = 0;
        if (residual_point(input, marked.group, marked.animal, x, y)) {
            s.circle(x, y, kMarkedAnimalRadius, marked_animal_colour());
            const QColor foreground = s.foreground();
            s.set_foreground(marked_animal_colour());
            plot::put_text(s, x + kMarkedAnimalRadius, y - 2 * kMarkedAnimalRadius, marked.name,
                           marked_animal_colour());
            s.set_foreground(foreground);
        }
    }

    if (!fitted(input)) {
        plot::put_text(s, 7600, 4700, QStringLiteral("time"));
        plot::put_text(s, 1100, 400, QStringLiteral("x standard-deviation"));
        return;
    }
    plot::put_text(s, 100, 0, QStringLiteral("standardised residual (x standard-deviation)"));
    const QSizeF size = chart::text_size(s, input.time_title);
    plot::put_text(s, kLeft + kWidth - size.width(), kTitleRow, input.time_title);
    bool any_below = false;
    for (int g = 1; g <= static_cast<int>(input.groups.size()); ++g) {
        for (int a = 1; a <= static_cast<int>(input.groups[g - 1].std_resid.size()); ++a) {
            any_below = any_below || below_limit(input, g, a);
        }
    }
    // below_limit looks at the flags alone, so the run's state is tested again: without residuals
    // no triangle was drawn and the legend would explain nothing.
    if (any_below && input.analysed && input.residuals_defined) {
        chart::draw_mark(s, chart::Mark::TriangleDown, kLeft, kTitleRow + size.height() / 2,
                         kBelowLimitSize, palette_colour(4));
        plot::put_text(s, kLeft + kBelowLimitSize, kTitleRow,
                       QStringLiteral("below a limit (drawn at the value its rule gives)"));
    }
}

void draw_deviation_plot(Canvas& canvas, const AppState& state, const DeviationOptions& options) {
    draw_deviation_plot(canvas, plot_input(state), options);
}

}  // namespace dalcor
