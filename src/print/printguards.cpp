/*
 * Returns the first ground for refusal that applies, or nothing; report_refusal() asks for a
 * finished run with data before it compares the stored results with what is in memory.
 */
#include "print/printguards.h"
#include "data/messages.h"

namespace dalcor {

std::optional<UserMessage> listing_refusal(const AppState& state) {
    if (state.data.ntot < 2) {
        return UserMessage{messages::kSelectADataFile};
    }
    return std::nullopt;
}

std::optional<UserMessage> report_refusal(const AppState& state) {
    if (!state.results.run_done || state.data.ntot < 1) {
        return UserMessage{messages::kNoReportAvailable};
    }
    if (!results_match_data(state, true)) {
        return UserMessage{messages::kAnalyseTheDataFile};
    }
    return std::nullopt;
}

}  // namespace dalcor
