#include "analysis/run.h"

#include <cmath>

#include "analysis/definedvalue.h"
#include "analysis/resultsadapter.h"
#include "analysis/withdrawaltime.h"
#include "data/messages.h"
#include "data/numbertext.h"

namespace dalcor {

namespace {

RunOutcome refused(std::string text) {
    RunOutcome outcome;
    outcome.kind = RunOutcome::Kind::Refused;
    outcome.message = UserMessage{std::move(text)};
    return outcome;
}

// The shapes the records hold: the engine takes any, the windows at most 7 groups of 15.
std::optional<std::string> window_refusal(const DataSet& data) {
    if (data.gtot < 3) {
        return messages::kMinimalThreeGroups;
    }
    if (data.gtot > kMaxGroups) {
        return messages::kMaximalSevenGroups;
    }
    int sum = 0;
    for (int g = 1; g <= data.gtot; ++g) {
        if (data.group_size[g] < 2) {
            return messages::kGroupTooSmall;
        }
        if (data.group_size[g] > kMaxAnimals) {
            return messages::kMaximumAnimals;
        }
        sum += data.group_size[g];
    }
    if (sum != data.ntot) {
        return messages::kWrongNumberOfAnimals;
    }
    return std::nullopt;
}

std::string four(double value) {
    return fixed_text(value, 4);
}

std::string four(const std::optional<double>& value) {
    return value ? four(*value) : std::string(kUndefinedText);
}

// The value and its degrees of freedom, "a/b" for two; only a value has them written.
std::string with_degrees(const std::optional<double>& value,
                         std::initializer_list<long long> degrees) {
    if (!value) {
        return std::string(kUndefinedText);
    }
    std::string text = four(*value);
    text.reserve(text.size() + 32);
    text += "  ( ";
    for (const long long* d = degrees.begin(); d != degrees.end(); ++d) {
        if (d != degrees.begin()) {
            text += '/';
        }
        text += whole_text(*d);
    }
    text += " )";
    return text;
}

std::array<std::string, 16> result_boxes(const AppState& state) {
    const AnalysisResults& r = state.results;
    const int n = state.data.ntot;
    const int groups = state.data.gtot;
    return {
        four(r.sstot),
        four(r.sspe),
        four(r.ssreg),
        four(r.sslof),
        four(defined_value(std::exp(r.icpt))),
        four(r.slope),
        four(r.corr),
        four(r.sxy),
        with_degrees(r.f_lof, {groups - 2, n - groups}),
        r.f_text,
        with_degrees(r.cochran_c, {groups, r.cochran_n - 1}),
        r.cochran_text,
        with_degrees(r.bartlett, {groups - 1}),
        r.bartlett_text,
        with_degrees(shown_sw_w(r), {n}),
        r.sw_text,
    };
}

}  // namespace

RunOutcome run_analysis(AppState& state) {
    const int n = state.data.ntot;
    if (n < 2) {
        return refused(messages::kSelectADataFile);
    }
    if (state.settings.mrl == 0) {
        return refused(messages::kSetAMrl);
    }
    if (!has_data(state.data)) {
        return refused(messages::kSelectADataFile);
    }

    RunOutcome outcome;
    outcome.kind = RunOutcome::Kind::Refreshed;
    // Results that were computed for another tmax (or other data or settings) are never
    // refreshed as if they were current.
    const bool current = state.flags.analysed && results_match(state, ResultBasis::Everything);
    if (!current && n > 2) {
        if (auto text = window_refusal(state.data)) {
            return refused(*text);
        }
        const DepletionData data = depletion_data_of(state.data);
        EngineSettings settings = engine_settings_of(state.settings);
        settings.regulatory = false;
        const AnalysisOutcome analysis = analyse(data, settings);
        if (!analysis) {
            const AnalysisRefusal& refusal = analysis.error();
            if (!refusal.rising) {
                return refused(refusal.message);
            }
            store_regression(*refusal.rising, data, state.results);
            // The rising regression now stands beside the tests of the earlier run: no window or
            // report may take that mixture for the results of the data, not even once the
            // earlier data are typed back.
            state.results.input.present = false;
            state.results.run_done = true;
            state.flags.draw_fit = DrawFit::Curves;
            outcome.kind = RunOutcome::Kind::Aborted;
            outcome.message = UserMessage{refusal.message};
            return outcome;
        }
        store_analysis(analysis.value(), data, state.results);
        state.results.run_done = true;
        state.flags.draw_fit = DrawFit::Curves;
        outcome.kind = RunOutcome::Kind::Computed;
        outcome.boxes = result_boxes(state);
    }

    outcome.text17 = withdrawal_time_text(state.results);
    state.flags.analysed = state.results.withdrawal_time.has_value();
    if (outcome.kind == RunOutcome::Kind::Computed) {
        record_analysed_input(state);
    }
    return outcome;
}

}  // namespace dalcor
