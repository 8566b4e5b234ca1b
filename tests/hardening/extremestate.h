#pragma once

#include <QString>
#include <string_view>
#include <vector>

#include "analysis/run.h"
#include "data/records.h"
#include "support/workedexample.h"

// Shared ground of the no-hang tests: a loaded study and the checks that nothing shown is a
// value that is not a number.
namespace dalcor::test {

// True when a text shows "nan" or "inf" in any case.
bool shows_non_finite(std::string_view text);
bool shows_non_finite(const QString& text);

// Every text the run shows is finite, and a run that stops says why.
void expect_outcome_shows_numbers(const RunOutcome& outcome);

// Draws the preview graph, the total curve, the probability and the deviation plot from the
// state as it is, and returns every text they drew. Each drawing must stay small: a loop that
// ran away shows as a drawing of millions of primitives long before it shows as a hang.
std::vector<QString> draw_every_graph(AppState& state);

}  // namespace dalcor::test
