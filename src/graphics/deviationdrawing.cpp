#include "graphics/deviationdrawing.h"

#include "graphics/canvas.h"
#include "graphics/plotprimitives.h"

namespace dalcor {

namespace {

constexpr double kWidth = 1.5 * 5000;
constexpr double kHeight = 1.5 * 3200;
constexpr double kLeft = 1000;
constexpr double kTop = 300;
constexpr double kBottom = kTop + kHeight;
constexpr double kPerDeviation = kHeight / 10;

}  // namespace

void draw_deviation_plot(Canvas& s, const PlotInput& input) {
    plot::axes(s, kLeft, kTop, kBottom, kWidth);

    s.set_dotted(true);
    for (int k = 0; k <= 10; ++k) {
        const double y = kTop + k * kHeight / 10;
        s.point(kLeft - kWidth / 50, y);
        s.line_to(kLeft + kWidth, y);
        plot::put_number(s, kLeft - kWidth / 20, y, 5 - k);
    }
    s.set_dotted(false);

    const double xmax = input.scales.dev_xmax;
    plot::time_labels(s, kLeft, kBottom, kWidth, xmax);

    if (input.analysed && input.residuals_defined) {
        const double per_time = kWidth / xmax;
        for (const PlotGroup& group : input.groups) {
            for (const double resid : group.std_resid) {
                const double x = kLeft + per_time * group.time;
                const double y = kTop + kHeight / 2 - kPerDeviation * resid;
                s.point(x, y, plot::kMarkCentre);
                plot::data_mark(s, x, y, 30);
            }
        }
    }

    plot::put_text(s, 7600, 4700, QStringLiteral("time"));
    plot::put_text(s, 1100, 400, QStringLiteral("x standard-deviation"));
}

void draw_deviation_plot(Canvas& canvas, const AppState& state) {
    draw_deviation_plot(canvas, plot_input(state));
}

}  // namespace dalcor
