#include "data/commands/recordchange.h"

namespace dalcor {

Unexpected<UserMessage> refuse_with(std::string text, std::string title) {
    return unexpected_value(UserMessage{std::move(text), std::move(title)});
}

RecordChange invalidate(AppState& state, Touches what) {
    RecordChange change;
    if (what == Touches::Axes) {
        return change;
    }
    change.results_stale = true;
    // tmax leaves `analysed` as it is: the run itself recomputes when the tmax of its results
    // is not the one in memory.
    if (what == Touches::Settings || what == Touches::Data) {
        state.flags.analysed = false;
    }
    change.close_stale_plots = what == Touches::Data;
    return change;
}

}  // namespace dalcor
