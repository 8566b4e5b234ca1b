#pragma once

#include <optional>

#include "analysis/run.h"
#include "data/records.h"

// Whether a document may be printed: nothing when it may, else the refusal to show. A refused
// command prints nothing.
namespace dalcor {

// "print file": refused without a data set of at least 2 animals.
std::optional<UserMessage> listing_refusal(const AppState& state);

// "print report": refused before any analysis (or without a data set), and when the stored
// results do not belong to the data set, factor, MRL, percentile and tmax now in memory.
std::optional<UserMessage> report_refusal(const AppState& state);

}  // namespace dalcor
