#pragma once

#include "data/commands/recordchange.h"

// The raw data window's "add data" and "delete data" commands. They change the stored shape at
// once. Each starts with begin_shape_edit; the checks that come before an input box are
// separate, so that the window asks only what the command still needs.
namespace dalcor {

// Refused without a data set; otherwise the results of the last run go stale at once, even
// when the command is then cancelled.
CommandOutcome begin_shape_edit(AppState& state);

// `group` is the leading number of the answer.
CommandOutcome add_animal(AppState& state, double group);

std::optional<UserMessage> add_group_refusal(const AppState& state);
CommandOutcome add_group(AppState& state, double animals);

// Whether an animal may be deleted from `group`, before its number is asked.
std::optional<UserMessage> delete_animal_group_refusal(const AppState& state, double group);
CommandOutcome delete_animal(AppState& state, double group, double animal);

std::optional<UserMessage> delete_group_refusal(const AppState& state);
CommandOutcome delete_group(AppState& state, double group);

}  // namespace dalcor
