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

// Where the residual of animal a of group g lies; false when the run has none.
bool residual_point(const AppState& state, int g, int a, double& x, double& y) {
    const AnalysisResults& r = state.results;
    if (!r.input.present || !r.residuals_defined || g < 1 || g > r.input.gtot || g > kMaxGroups ||
        a < 1 || a > r.input.group_size[g] || a > kMaxAnimals) {
        return false;
    }
    x = kLeft + kWidth / state.settings.dev_xmax * r.input.group_time[g];
    y = kTop + kHeight / 2 - kPerDeviation * r.std_resid[a][g];
    return true;
}

}  // namespace

QColor marked_animal_colour() {
    return palette_colour(12);
}

void draw_deviation_plot(Canvas& s, const AppState& state, const DeviationOptions& options) {
    plot::axes(s, kLeft, kTop, kBottom, kWidth);

    s.set_dotted(true);
    for (int k = 0; k <= 10; ++k) {
        const double y = kTop + k * kHeight / 10;
        s.point(kLeft - kWidth / 50, y);
        s.line_to(kLeft + kWidth, y);
        plot::put_number(s, kLeft - kWidth / 20, y, 5 - k);
    }
    s.set_dotted(false);

    const double xmax = state.settings.dev_xmax;
    plot::time_labels(s, kLeft, kBottom, kWidth, xmax);

    const AnalysisResults& r = state.results;
    for (int g = 1; g <= r.input.gtot && g <= kMaxGroups; ++g) {
        for (int a = 1; a <= r.input.group_size[g] && a <= kMaxAnimals; ++a) {
            double x = 0, y = 0;
            if (residual_point(state, g, a, x, y)) {
                s.point(x, y, plot::kMarkCentre);
                plot::data_mark(s, x, y, 30);
            }
        }
    }
    for (const MarkedAnimal& marked : options.marked) {
        double x = 0, y = 0;
        if (residual_point(state, marked.group, marked.animal, x, y)) {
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

}  // namespace dalcor
