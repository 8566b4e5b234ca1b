/*
 * Decides whether a result or data window may open, by testing how many animals there are and
 * whether the last run still matches the state; an empty optional means yes.
 */
#include "data/commands/showcommands.h"

#include "data/messages.h"

namespace dalcor {

std::optional<UserMessage> show_window_refusal(const AppState& state, ShownWindow window) {
    // With one animal the deviation plot asks for a data file; the other windows get past the
    // count test and are refused below with the message to analyse, as more than two animals are
    // needed there.
    const int min_ntot = window == ShownWindow::DeviationPlot ? 2 : 1;
    if (!has_data(state.data) || state.data.ntot < min_ntot) {
        return UserMessage{messages::kSelectADataFile};
    }
    // A current run on other settings would show through the summary's MRL and percentile.
    if (window == ShownWindow::Summary && results_match(state, ResultBasis::Data) &&
        !results_match(state, ResultBasis::Everything)) {
        return UserMessage{messages::kAnalyseTheDataFile};
    }
    if (results_match(state, ResultBasis::DataAndTmax) && state.results.sstot > 0 &&
        state.data.ntot > 2) {
        return std::nullopt;
    }
    return UserMessage{messages::kAnalyseTheDataFile};
}

std::optional<UserMessage> copy_summary_refusal(const AppState& state) {
    if (results_match(state, ResultBasis::Everything)) {
        return std::nullopt;
    }
    return UserMessage{messages::kAnalyseTheDataFile};
}

std::optional<UserMessage> data_window_refusal(const AppState& state) {
    if (state.data.ntot < 2) {
        return UserMessage{messages::kSelectADataFile};
    }
    return std::nullopt;
}

}  // namespace dalcor
