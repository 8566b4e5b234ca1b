/*
 * Writes flags, the percentile and plot texts straight into the AppState it is given and hands
 * back no RecordChange, so the caller itself has to know what to show afterwards.
 */
#include "data/commands/sessioncommands.h"

namespace dalcor {

void open_start_window(AppState& state) {
    apply_start_values(state);
}

bool toggle_disclaimer(AppState& state) {
    DisclaimerShown& shown = state.flags.disclaimer_shown;
    shown = shown == DisclaimerShown::Yes ? DisclaimerShown::No : DisclaimerShown::Yes;
    return shown == DisclaimerShown::Yes;
}

void continue_to_results(AppState& state) {
    state.settings.percentile = Percentile::P95;
}

void set_plot_text(AppState& state, std::string PlotTexts::*text, const std::string& value) {
    state.texts.*text = value;
}

}  // namespace dalcor
