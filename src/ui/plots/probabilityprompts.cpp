/*
 * Joins the probability scale and plot, which know nothing of message boxes, to the window's
 * prompts.
 */
#include "ui/plots/probabilityprompts.h"

#include "ui/framework/prompts.h"
#include "ui/framework/windowmessages.h"

namespace dalcor {

namespace {

void show_error(Prompts& prompts) {
    prompts.message(QString(messages::kPlotError), program_title(), MessageIcon::None,
                    MessageButtons::Ok);
}

}  // namespace

double probability_scale_position(double p, Prompts& prompts) {
    if (const std::optional<double> position = probability_scale_position(p)) {
        return *position;
    }
    // After the box the last entry of the scale stands in, so the caller gets a position in either
    // case.
    show_error(prompts);
    return PROBABILITY_SCALE.back().position;
}

void draw_probability_plot(Canvas& canvas, const AppState& state, Prompts& prompts) {
    // The drawing reports an error by calling back, and the box appears while it is still under
    // way.
    draw_probability_plot(canvas, state, [&prompts] { show_error(prompts); });
}

}  // namespace dalcor
