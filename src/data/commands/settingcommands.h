#pragma once

#include <optional>
#include <string>

#include "data/commands/recordchange.h"

// The commands that change the analysis settings: the Results window's "Set" menu and
// percentile options, and the plots' scales. Each `*_refusal` is the check of its command, so
// that an input box can ask again until an answer passes it.
namespace dalcor {

std::optional<UserMessage> factor_refusal(double factor);
std::optional<UserMessage> mrl_refusal(double mrl);
// The "tmax" and "x-max" commands: above 0 and at most kMaxTmax.
std::optional<UserMessage> tmax_entry_refusal(double tmax);
// The Results window's "Cmax": above 0 and below kMaxLogCmax + 1, taken to its whole part.
std::optional<UserMessage> log_cmax_refusal(std::optional<double> typed);
// The total curve's "y-max ": its whole part above 0 and at most kMaxLogCmax.
std::optional<UserMessage> plot_log_cmax_refusal(std::optional<double> typed);

// A new factor: the data analysed change, so results and plots of the last run go stale, and
// the graph drops its fitted curves.
CommandOutcome set_factor(AppState& state, double factor);
// The "MRL" command clears `analysed` the moment it starts, even when its input is cancelled.
CommandOutcome start_mrl_entry(AppState& state);
CommandOutcome set_mrl(AppState& state, double mrl);
CommandOutcome set_tmax(AppState& state, double tmax);
CommandOutcome set_log_cmax(AppState& state, double typed);
CommandOutcome set_plot_log_cmax(AppState& state, double typed);
CommandOutcome set_dev_xmax(AppState& state, double dev_xmax);
// "95%" or "99%".
CommandOutcome set_percentile(AppState& state, Percentile percentile);

}  // namespace dalcor
