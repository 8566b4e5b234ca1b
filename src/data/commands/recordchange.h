#pragma once

#include <optional>
#include <string>

#include "data/expected.h"
#include "data/messages.h"
#include "data/records.h"
#include "data/usermessage.h"

// What a record command did. A command either refuses (the message to show; the records are as
// they were) or changes the records and says what the windows must do about it. The rules for
// when results go stale and which plots close are written here once; windows only ask, show
// and refresh.
namespace dalcor {

struct RecordChange {
    bool results_stale = false;      // the result boxes now show another basis: grey them
    bool close_stale_plots = false;  // plot windows whose run no longer matches must close
    bool redraw_graph = false;       // clear and redraw the Results graph
    bool counts_changed = false;     // NTOT: and GTOT: (and the raw data grid's shape)
    bool new_data_dropped = false;   // the data set being typed in is gone
    bool new_data_accepted = false;  // the data set being typed in was accepted
    bool settings_replaced = false;  // MRL, factor and percentile all set anew: show them
};

// The change a command made, or the message that refuses it.
using CommandOutcome = Expected<RecordChange, UserMessage>;

Unexpected<UserMessage> refuse_with(std::string text,
                                    std::string title = messages::kProgramMessageTitle);

// What the windows show after `outcome`: a refused command changed nothing.
inline RecordChange change_of(const CommandOutcome& outcome) {
    return outcome ? *outcome : RecordChange{};
}

// What a change touches, from the least to the most that goes stale with it.
enum class Touches {
    Axes,      // log Cmax, the deviation plot's x-axis: only the pictures change
    Tmax,      // the end of the withdrawal-time search: results stale, the run compares it itself
    Settings,  // MRL, percentile: results stale, "Analyse" recomputes
    Data,      // the data set or the factor: as Settings, and the plots of the last run close
};

// The one rule: applies what a change that touches `what` does to the flags, and returns the
// change the windows must show.
RecordChange invalidate(AppState& state, Touches what);

}  // namespace dalcor
