#include "graphics/deviationdrawing.h"

#include "graphics/canvas.h"
#include "graphics/colours.h"
#include "graphics/plotprimitives.h"

namespace dalcor {

namespace {

constexpr double kWidth = 1.5 * 5000;
constexpr double kHeight = 1.5 * 3200;
constexpr double kLeft = 1000;
constexpr double kTop = 300;
constexpr double kBottom = kTop + kHeight;
constexpr double kPerDeviation = kHeight / 10;

// Where the residual of animal a of group g (from 1) lies; false when the run has none.
bool residual_point(const PlotInput& input, int g, int a, double& x, double& y) {
    if (!input.analysed || !input.residuals_defined || g < 1 ||
        g > static_cast<int>(input.groups.size())) {
        return false;
    }
    const PlotGroup& group = input.groups[g - 1];
    if (a < 1 || a > static_cast<int>(group.std_resid.size())) {
        return false;
    }
    x = kLeft + kWidth / input.scales.dev_xmax * group.time;
    y = kTop + kHeight / 2 - kPerDeviation * group.std_resid[a - 1];
    return true;
}

}  // namespace

QColor marked_animal_colour() {
    return palette_colour(12);
}

void draw_deviation_plot(Canvas& s, const PlotInput& input, const DeviationOptions& options) {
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

    for (int g = 1; g <= static_cast<int>(input.groups.size()); ++g) {
        for (int a = 1; a <= static_cast<int>(input.groups[g - 1].std_resid.size()); ++a) {
            double x = 0, y = 0;
            if (residual_point(input, g, a, x, y)) {
                plot::data_mark(s, x, y, 30);
            }
        }
    }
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

    plot::put_text(s, 7600, 4700, QStringLiteral("time"));
    plot::put_text(s, 1100, 400, QStringLiteral("x standard-deviation"));
}

void draw_deviation_plot(Canvas& canvas, const AppState& state, const DeviationOptions& options) {
    draw_deviation_plot(canvas, plot_input(state), options);
}

}  // namespace dalcor
