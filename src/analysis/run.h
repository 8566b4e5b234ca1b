#pragma once

#include <array>
#include <optional>
#include <string>

#include "analysis/resultbox.h"
#include "data/messages.h"
#include "data/records.h"
#include "data/usermessage.h"

// One analysis run, shared by the Results window's "Analyse" and the command line.
namespace dalcor {

struct RunOutcome {
    enum class Kind {
        Refused,    // a guard stopped the run before anything changed
        Aborted,    // the regression rose: only the regression's fields changed
        Computed,   // a full computation
        Refreshed,  // results were current (or N = 2): only Text17 and the graph
    };
    Kind kind = Kind::Refused;
    std::optional<UserMessage> message;  // shown by the caller; at most one
    // Texts of the 16 result boxes, in kResultBoxes order; valid for Computed.
    std::array<std::string, kResultBoxCount> boxes;
    // The withdrawal-time box's final text (number_text of the withdrawal time); valid for
    // Computed and Refreshed.
    std::string text17;

    // True when the run started recomputing: the caller clears the graph picture, closes the
    // probability plot and empties the 16 boxes before showing any message.
    bool recomputing() const { return kind == Kind::Aborted || kind == Kind::Computed; }
    // True when the caller redraws the results graph at the end.
    bool redraws() const { return kind == Kind::Computed || kind == Kind::Refreshed; }

    const std::string& box(ResultBox which) const { return boxes[index_of(which)]; }
};

// Checks the guards, analyses the data in memory with the engine when results are not current
// and stores its figures in the records, sets StateFlags.analysed and draw_fit, and returns
// what the window shows.
RunOutcome run_analysis(AppState& state);

}  // namespace dalcor
