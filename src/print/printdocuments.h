#pragma once

#include <string_view>

#include "data/records.h"
#include "print/printlayout.h"

// The two printed documents, written into a layout line by line. Neither checks whether it may
// be printed: the callers ask the guards in printguards.h first.
namespace dalcor {

// Four blanks and seventy underscores.
inline constexpr std::string_view kRuleLine =
    "    ______________________________________________________________________";

// The data listing ("print file"): the description, then per group the time, the raw and the
// corrected concentration (conc x factor with the factor in memory) of every animal.
void print_listing(const AppState& state, PrintLayout& out);

// The analysis report ("print report"): the listing with the corrected concentrations of the
// last run, then on a new page the analysis of variance, the tests and the withdrawal time.
void print_report(const AppState& state, PrintLayout& out);

}  // namespace dalcor
