/*
 * Adds and deletes animals and groups in the stored data set, keeping `ntot`, `gtot`,
 * `group_size`, `group_time` and `conc` in step. Groups and animals count from 1, and `conc` is
 * indexed by animal first, then group. Each edit finishes its checks before its first write, so a
 * refusal leaves the data as they were; a finished edit ends in shape_changed, which invalidates
 * the results and reports new counts.
 */
#include "data/commands/shapecommands.h"

#include <algorithm>
#include <cmath>
#include "data/messages.h"

namespace dalcor {

namespace {

int groups_in_grid(const DataSet& data) {
    return std::clamp(data.gtot, 0, kMaxGroups);
}

int animals_in_grid(const DataSet& data, int g) {
    return std::clamp(data.group_size[g], 0, kMaxAnimals);
}

Unexpected<UserMessage> refused_by(const std::optional<UserMessage>& why) {
    return unexpected_value(*why);
}

// Common end of the edits: besides clearing `source`, it invalidates as Data, so the plots of the
// last run close, which begin_shape_edit alone does not ask for.
CommandOutcome shape_changed(AppState& state) {
    state.data.source.reset();
    RecordChange change = invalidate(state, Touches::Data);
    change.counts_changed = true;
    return change;
}

// The number of the group an animal is deleted from: the nearest whole number, a half to the
// even neighbour.
int group_to_delete_from(double group) {
    return static_cast<int>(std::nearbyint(group));
}

}  // namespace

CommandOutcome begin_shape_edit(AppState& state) {
    if (state.data.ntot < 2) {
        return refuse_with(messages::kSelectADataFile);
    }
    return invalidate(state, Touches::Settings);
}

CommandOutcome add_animal(AppState& state, double group) {
    DataSet& data = state.data;
    const double g_value = std::floor(group);
    if (!(g_value >= 1 && g_value <= groups_in_grid(data))) {
        return refuse_with(messages::kGroupDoesntExist);
    }
    const int g = static_cast<int>(g_value);
    if (data.group_size[g] >= kMaxAnimals) {
        return refuse_with(messages::kMaximumAnimals);
    }
    data.group_size[g] += 1;
    data.ntot += 1;
    // Indexed by the size just increased, so it is the new last animal that starts at 0: a group
    // of 4 gets row 5.
    data.conc[data.group_size[g]][g] = 0;
    return shape_changed(state);
}

std::optional<UserMessage> add_group_refusal(const AppState& state) {
    if (state.data.gtot >= kMaxGroups) {
        return UserMessage{messages::kMaximumGroupsReached};
    }
    return std::nullopt;
}

CommandOutcome add_group(AppState& state, double animals) {
    if (auto why = add_group_refusal(state)) {
        return refused_by(why);
    }
    if (!(animals >= 2)) {
        return refuse_with(messages::kMinimalTwoAnimals);
    }
    if (animals > kMaxAnimals) {
        return refuse_with(messages::kMaximumAnimals);
    }
    DataSet& data = state.data;
    // The whole part counts: 2.9 adds 2 animals. The checks above ran on the unrounded number, so
    // 1.9 was refused.
    const int n = static_cast<int>(std::floor(animals));
    data.ntot += n;
    data.gtot += 1;
    data.group_size[data.gtot] = n;
    for (int a = 1; a <= n; ++a) {
        data.conc[a][data.gtot] = 0;
    }
    data.group_time[data.gtot] = 0;
    return shape_changed(state);
}

std::optional<UserMessage> delete_animal_group_refusal(const AppState& state, double group) {
    if (!(group >= 1 && group <= groups_in_grid(state.data))) {
        return UserMessage{messages::kGroupDoesNotExist};
    }
    if (state.data.group_size[group_to_delete_from(group)] <= 2) {
        return UserMessage{messages::kGroupHasTooFewAnimals};
    }
    return std::nullopt;
}

CommandOutcome delete_animal(AppState& state, double group, double animal) {
    if (auto why = delete_animal_group_refusal(state, group)) {
        return refused_by(why);
    }
    DataSet& data = state.data;
    const int g = group_to_delete_from(group);
    const double a_value = std::floor(animal);
    if (!(a_value >= 1 && a_value <= animals_in_grid(data, g))) {
        return refuse_with(messages::kAnimalDoesNotExist);
    }
    const int a = static_cast<int>(a_value);
    // Closes the gap by moving later animals up one row: deleting animal 2 of 4 copies 3 to 2 and
    // 4 to 3. Row 4 keeps its old value but lies beyond the reduced size.
    for (int i = a; i < data.group_size[g]; ++i) {
        data.conc[i][g] = data.conc[i + 1][g];
    }
    data.group_size[g] -= 1;
    data.ntot -= 1;
    return shape_changed(state);
}

std::optional<UserMessage> delete_group_refusal(const AppState& state) {
    if (state.data.gtot <= 3) {
        return UserMessage{messages::kTooFewGroups};
    }
    return std::nullopt;
}

CommandOutcome delete_group(AppState& state, double group) {
    if (auto why = delete_group_refusal(state)) {
        return refused_by(why);
    }
    DataSet& data = state.data;
    if (!(group >= 1 && group <= groups_in_grid(data))) {
        return refuse_with(messages::kGroupDoesNotExist);
    }
    const int g = static_cast<int>(std::floor(group));
    const int gtot = groups_in_grid(data);
    // Subtracted first, because the loop overwrites `group_size[g]` with the next group's size.
    data.ntot -= data.group_size[g];
    // Shifts sizes, times and concentrations together: deleting group 2 of 5 moves 3, 4 and 5 to
    // 2, 3 and 4, after which slot 5 is emptied and gtot becomes 4.
    for (int i = g; i < gtot; ++i) {
        for (int a = 1; a <= animals_in_grid(data, i + 1); ++a) {
            data.conc[a][i] = data.conc[a][i + 1];
        }
        data.group_size[i] = data.group_size[i + 1];
        data.group_time[i] = data.group_time[i + 1];
    }
    data.group_size[gtot] = 0;
    data.gtot = gtot - 1;
    return shape_changed(state);
}

}  // namespace dalcor
