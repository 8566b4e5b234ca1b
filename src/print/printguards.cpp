#include "print/printguards.h"

namespace dalcor {

std::optional<UserMessage> listing_refusal(const AppState& state) {
    if (state.data.ntot < 2) {
        return UserMessage{"select a data file!!!"};
    }
    return std::nullopt;
}

std::optional<UserMessage> report_refusal(const AppState& state) {
    if (!state.results.run_done || state.data.ntot < 1) {
        return UserMessage{"no report available!!!"};
    }
    if (!results_match_data(state, true)) {
        return UserMessage{"analyse the data file!!!"};
    }
    return std::nullopt;
}

}  // namespace dalcor
