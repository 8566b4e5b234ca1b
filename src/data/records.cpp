/*
 * Sets the fields of AppState back to fixed starting values and decides whether stored results
 * still belong to the data in memory. record_analysed_input copies a run's input into
 * results.input, and results_match later compares that copy with the live data and settings. An
 * edit therefore makes results stale without any flag being set, and undoing the edit makes them
 * match again.
 */
#include "data/records.h"

#include "data/numbertext.h"

namespace dalcor {

void apply_start_values(AppState& state) {
    state.flags.disclaimer_shown = DisclaimerShown::No;
    state.flags.start_state = true;
    state.flags.file_loaded = FileLoaded::Never;
    state.flags.new_data = false;
    state.settings.tmax = 50;
    state.settings.factor = 1.0;
}

// Leaves gtot, ntot and the concentrations as they are; only the group sizes go to 0.
void reset_for_new_file(AppState& state) {
    for (int g = 1; g <= kMaxGroups; ++g) {
        state.data.group_size[g] = 0;
    }
    state.settings.dev_xmax = 50;
    state.settings.log_cmax = 3;
    state.settings.tmax = 50;
    state.settings.factor = 1.0;
    state.flags.analysed = false;
    state.flags.new_data = true;
}

void reset_for_open_file(AppState& state) {
    state.flags.new_data = false;
    for (int g = 1; g <= kMaxGroups; ++g) {
        state.data.group_size[g] = 0;
    }
    state.data.gtot = 0;
    state.data.ntot = 0;
    state.settings.dev_xmax = 50;
    state.settings.log_cmax = 3;
    state.settings.tmax = 50;
    state.settings.factor = 1.0;
    state.flags.analysed = false;
}

void record_analysed_input(AppState& state) {
    const DataSet& data = state.data;
    AnalysedInput& input = state.results.input;
    // Starting from an empty record sets cells left by an earlier, larger run back to 0.
    input = AnalysedInput{};
    input.present = true;
    input.ntot = data.ntot;
    input.gtot = data.gtot;
    for (int g = 1; g <= data.gtot && g <= kMaxGroups; ++g) {
        input.group_size[g] = data.group_size[g];
        input.group_time[g] = data.group_time[g];
        for (int a = 1; a <= data.group_size[g] && a <= kMaxAnimals; ++a) {
            input.conc[a][g] = data.conc[a][g];
        }
    }
    input.factor = state.settings.factor;
    input.mrl = state.settings.mrl;
    input.percentile = state.settings.percentile;
    input.tmax = state.settings.tmax;
}

bool results_match_data(const AppState& state, bool with_settings) {
    return results_match(state, with_settings ? ResultBasis::Everything : ResultBasis::Data);
}

// Values are compared exactly, without tolerance, so a NaN on either side never matches.
bool results_match(const AppState& state, ResultBasis basis) {
    const AnalysedInput& input = state.results.input;
    const DataSet& data = state.data;
    if (!input.present || input.ntot != data.ntot || input.gtot != data.gtot ||
        input.factor != state.settings.factor) {
        return false;
    }
    if (basis != ResultBasis::Data && input.tmax != state.settings.tmax) {
        return false;
    }
    if (basis == ResultBasis::Everything &&
        (input.mrl != state.settings.mrl || input.percentile != state.settings.percentile)) {
        return false;
    }
    // Must come before the loop, which uses g as an index into arrays of kMaxGroups + 1 entries.
    if (data.gtot < 0 || data.gtot > kMaxGroups) {
        return false;
    }
    for (int g = 1; g <= data.gtot; ++g) {
        if (input.group_size[g] != data.group_size[g] ||
            input.group_time[g] != data.group_time[g]) {
            return false;
        }
        if (data.group_size[g] < 0 || data.group_size[g] > kMaxAnimals) {
            return false;
        }
        for (int a = 1; a <= data.group_size[g]; ++a) {
            if (input.conc[a][g] != data.conc[a][g]) {
                return false;
            }
        }
    }
    return true;
}

// A time of 12 reads " 12" with number_text's leading blank; no time found reads "-1".
std::string withdrawal_time_text(const AnalysisResults& results) {
    return number_text(shown_withdrawal_time(results));
}

// Sizes 4, 4 and 5 need ntot 13. No groups with ntot 0 also passes.
bool shape_is_consistent(const DataSet& data) {
    if (data.gtot < 0 || data.gtot > kMaxGroups) {
        return false;
    }
    int sum = 0;
    for (int g = 1; g <= data.gtot; ++g) {
        if (data.group_size[g] < 2 || data.group_size[g] > kMaxAnimals) {
            return false;
        }
        sum += data.group_size[g];
    }
    return sum == data.ntot;
}

}  // namespace dalcor
