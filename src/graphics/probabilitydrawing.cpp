/*
 * Turns residuals into x and cumulative percentages into y inside one fixed frame of drawing
 * units. Percentages first go through a lookup table, so their spacing on the axis is uneven
 * although y_of itself is linear. Grid, reference line and data marks share the same mappings and
 * residual range, which keeps them aligned. The frame ignores the canvas size, so
 * fit_probability_scale has to set the user scale before drawing.
 */
#include "graphics/probabilitydrawing.h"

#include <algorithm>
#include <cmath>

#include "graphics/canvas.h"
#include "graphics/colours.h"
#include "graphics/plotprimitives.h"

namespace dalcor {

namespace {

// The frame, in drawing units.
constexpr double kWidth = 1.5 * 7000;
constexpr double kHeight = 1.5 * 3200;
constexpr double kLeft = 1000;
constexpr double kTop = 30;
constexpr double kBottom = kTop + kHeight;
constexpr double kScaleUnit = kHeight / 20;

// The residual axis spans -range to range: 5 on the window's axes, further on axes fitted to
// residuals that reach beyond.
int residual_range(const PlotInput& input) {
    // The range must be positive, because x_of divides by it.
    return input.frame == PlotFrameChoice::FittedToData ? input.scales.dev_range : 5;
}

double x_of(double residual, int range) {
    // Zero sits mid-axis at 6250. With a range of 5 one unit is 1050 wide, so -5 falls on 1000 and
    // 5 on 11500. Residuals outside the range are not clipped.
    return kLeft + kWidth / 2 + kWidth / (2 * range) * residual;
}

double y_of(double position) {
    return kBottom - kScaleUnit * position;
}

struct GridLine {
    double percent;
    double position;
    double label_offset;
};

// The order in which the percentage grid is drawn.
constexpr std::array<GridLine, 7> kGrid = {{{50, 7.83, kWidth / 20},
                                            {99.9, 14.34, kWidth / 15},
                                            {99, 12.73, kWidth / 20},
                                            {90, 10.53, kWidth / 20},
                                            {10, 5.13, kWidth / 20},
                                            {1, 2.92, kWidth / 20},
                                            {0.1, 1.30, kWidth / 20}}};

}  // namespace

std::optional<double> probability_scale_position(double p) {
    // Starting at 1 keeps k - 1 valid. As an example, 75 lies halfway between the rows for 70 and
    // 80 and gives 8.94 + 0.66 / 2 = 9.27. Values at or below 0.01, negative ones included, give
    // 0.
    for (std::size_t k = 1; k < PROBABILITY_SCALE.size(); ++k) {
        const ProbabilityScaleRow& row = PROBABILITY_SCALE[k];
        if (row.percent >= p) {
            if (row.percent == p) {
                return row.position;
            }
            const ProbabilityScaleRow& below = PROBABILITY_SCALE[k - 1];
            return below.position + (row.position - below.position) * (p - below.percent) /
                                        (row.percent - below.percent);
        }
    }
    return std::nullopt;
}

void draw_probability_plot(Canvas& s, const PlotInput& input,
                           const BeyondScaleReport& beyond_scale) {
    const QColor blue = palette_colour(1);
    plot::axes(s, kLeft, kTop + 1.5 * 700, kBottom, kWidth);

    s.set_dotted(true);
    for (const GridLine& grid : kGrid) {
        const double y = y_of(grid.position);
        s.line(kLeft - kWidth / 50, y, kLeft + kWidth, y);
        plot::put_number(s, kLeft - grid.label_offset, y, grid.percent);
    }
    const int range = residual_range(input);
    if (range == 5) {
        for (int k = 0; k <= 10; ++k) {
            const double x = kLeft + k * kWidth / 10;
            plot::put_number(s, kLeft - kWidth / 45 + k * kWidth / 10, kBottom + 180, k - 5);
            s.line(x, kBottom, x, y_of(14.34), blue);
        }
    } else {
        // Rounding up limits the labels to eleven, with 0 among them: range 12 gives step 3 and
        // labels -12 to 12, range 7 gives step 2 and labels -6 to 6.
        const int step = static_cast<int>(std::ceil(range / 5.0));
        for (int v = -range; v <= range; ++v) {
            if (v % step == 0) {
                const double x = x_of(v, range);
                plot::put_number(s, x - kWidth / 45, kBottom + 180, v);
                s.line(x, kBottom, x, y_of(14.34), blue);
            }
        }
    }
    s.set_dotted(false);

    // The line normally distributed residuals follow: through 0 at 50 percent.
    s.line(x_of(-2.96, range), y_of(1.30), x_of(2.96, range), y_of(14.34), blue);

    if (input.analysed && input.residuals_defined) {
        // The lists are paired by index, so both must be in the same order; surplus entries of the
        // longer one are ignored.
        const std::size_t n = std::min(input.sorted_resid.size(), input.plot_pos.size());
        for (std::size_t i = 0; i < n; ++i) {
            const double x = x_of(input.sorted_resid[i], range);
            std::optional<double> position = probability_scale_position(input.plot_pos[i]);
            // The callback runs once per such point, not once per plot.
            if (!position) {
                if (beyond_scale) {
                    beyond_scale();
                }
                position = PROBABILITY_SCALE.back().position;
            }
            const double y = y_of(*position);
            plot::data_mark(s, x, y, 45);
        }
    }

    plot::put_text(s, 9600, 5500, QStringLiteral("( DEV/SYX )"));
    plot::put_text(s, 1100, 400, QStringLiteral("CUM.FREQ. DISTR. (PROBABILITY SCALE)"));
    plot::put_text(s, 1100, 1150, QStringLiteral("( % )"));
}

void draw_probability_plot(Canvas& canvas, const AppState& state,
                           const BeyondScaleReport& beyond_scale) {
    draw_probability_plot(canvas, plot_input(state), beyond_scale);
}

QRectF probability_view(QSizeF pixels) {
    const QRectF& drawing = kProbabilityDrawing;
    // The negated form also catches NaN, before the sizes are used as divisors.
    if (!(pixels.width() > 0) || !(pixels.height() > 0)) {
        return drawing;
    }
    // The larger ratio wins so that both directions fit: 1150 by 1100 pixels give 10 and 5, hence
    // a view of 11500 by 11000 with the spare height split above and below.
    const double units_per_pixel =
        std::max(drawing.width() / pixels.width(), drawing.height() / pixels.height());
    QRectF view(0, 0, pixels.width() * units_per_pixel, pixels.height() * units_per_pixel);
    view.moveCenter(drawing.center());
    return view;
}

void fit_probability_scale(Canvas& canvas) {
    const QRectF view = probability_view(canvas.size());
    canvas.set_user_scale(view.left(), view.top(), view.width(), view.height());
}

}  // namespace dalcor
