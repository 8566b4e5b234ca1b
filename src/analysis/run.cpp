#include "analysis/run.h"

#include <cmath>

#include "analysis/bartlett.h"
#include "analysis/cochran.h"
#include "analysis/definedvalue.h"
#include "analysis/lackoffit.h"
#include "analysis/regression.h"
#include "analysis/residualranking.h"
#include "analysis/resultsadapter.h"
#include "analysis/shapirowilk.h"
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

// Data the guards let through but the arithmetic cannot take: a file may hold any counts and
// values, so the run checks what the data dialogs check for typed data, and tmax, before it
// changes anything.
std::optional<std::string> unanalysable(const AppState& state) {
    const DataSet& data = state.data;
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
    for (int g = 1; g <= data.gtot; ++g) {
        for (int a = 1; a <= data.group_size[g]; ++a) {
            if (!(state.settings.factor * data.conc[a][g] > 0)) {
                return messages::kConcentrationNotPositive;
            }
        }
    }
    bool times_differ = false;
    for (int g = 2; g <= data.gtot; ++g) {
        times_differ = times_differ || data.group_time[g] != data.group_time[1];
    }
    if (!times_differ) {
        return messages::kIdenticalTimes;
    }
    if (auto message = tmax_refusal(state.settings.tmax)) {
        return message->text;
    }
    return std::nullopt;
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

bool all_finite(std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

// Values so large that a sum or product overflows (times near 1E+154, concentrations near the
// largest double) cannot be analysed; neither can times so close that the spread of time rounds
// away.
std::optional<std::string> regression_trouble(const AppState& state) {
    const AnalysisResults& r = state.results;
    const DataSet& data = state.data;
    for (int j = 1; j <= data.ntot; ++j) {
        if (!all_finite({r.obs[1][j], r.obs[2][j], r.obs[3][j]})) {
            return messages::kDataCannotBeAnalysed;
        }
    }
    if (!all_finite({r.sum_t, r.sum_y, r.sum_tt, r.sum_yy, r.sum_ty, r.mean_t})) {
        return messages::kDataCannotBeAnalysed;
    }
    if (!(r.sum_tt * data.ntot - r.sum_t * r.sum_t > 0)) {
        return messages::kIdenticalTimes;
    }
    if (!all_finite({r.slope, r.icpt})) {
        return messages::kDataCannotBeAnalysed;
    }
    return std::nullopt;
}

std::optional<std::string> anova_trouble(const AppState& state) {
    const AnalysisResults& r = state.results;
    const DataSet& data = state.data;
    if (!(r.sxx > 0)) {
        return messages::kIdenticalTimes;
    }
    for (int g = 1; g <= data.gtot; ++g) {
        if (!all_finite(
                {r.group_mean_y[g], r.group_mean_fit[g], r.group_mean_t[g], r.group_var[g]})) {
            return messages::kDataCannotBeAnalysed;
        }
        for (int a = 1; a <= data.group_size[g]; ++a) {
            if (!all_finite({r.fitted[a][g], r.std_resid[a][g]})) {
                return messages::kDataCannotBeAnalysed;
            }
        }
    }
    if (!all_finite({r.sstot, r.sspe, r.ssreg, r.sslof, r.msreg, r.sxy, r.sxx, r.max_group_var,
                     r.pooled_ss, r.sum_inv_df, r.withdrawal_time})) {
        return messages::kDataCannotBeAnalysed;
    }
    return std::nullopt;
}

// A run that stops at the rising line keeps only what the regression itself computed.
void take_regression(AnalysisResults& to, const AnalysisResults& from) {
    to.obs = from.obs;
    to.corr_conc = from.corr_conc;
    to.sum_t = from.sum_t;
    to.sum_y = from.sum_y;
    to.sum_tt = from.sum_tt;
    to.sum_yy = from.sum_yy;
    to.sum_ty = from.sum_ty;
    to.mean_t = from.mean_t;
    to.slope = from.slope;
    to.icpt = from.icpt;
    to.corr = from.corr;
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
        with_degrees(r.sw_w, {n}),
        r.sw_text,
    };
}

}  // namespace

RunOutcome run_analysis_by_engine(AppState& state) {
    const int n = state.data.ntot;
    if (n < 2) {
        return refused(messages::kSelectADataFile);
    }
    if (state.settings.mrl == 0) {
        return refused(messages::kSetAMrl);
    }
    if (state.data.conc[1][1] == 0) {
        return refused(messages::kSelectADataFile);
    }

    RunOutcome outcome;
    outcome.kind = RunOutcome::Kind::Refreshed;
    // Results that were computed for another tmax (or other data or settings) are never
    // refreshed as if they were current.
    const bool current = state.flags.analysed != 0 && results_match(state, ResultBasis::Everything);
    if (!current && n > 2) {
        if (auto text = window_refusal(state.data)) {
            return refused(*text);
        }
        const DepletionData data = depletion_data_of(state.data);
        EngineSettings settings = engine_settings_of(state.settings);
        settings.regulatory = false;
        const AnalysisOutcome analysis = analyse(data, settings);
        if (!analysis) {
            const Refusal& refusal = analysis.refusal();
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

    outcome.text17 = number_text(state.results.withdrawal_time);
    state.flags.analysed = 1;
    if (state.results.withdrawal_time == -1) {
        state.flags.analysed = 0;
    }
    if (outcome.kind == RunOutcome::Kind::Computed) {
        record_analysed_input(state);
    }
    return outcome;
}

RunOutcome run_analysis(AppState& state) {
    const int n = state.data.ntot;
    if (n < 2) {
        return refused(messages::kSelectADataFile);
    }
    if (state.settings.mrl == 0) {
        return refused(messages::kSetAMrl);
    }
    if (state.data.conc[1][1] == 0) {
        return refused(messages::kSelectADataFile);
    }

    RunOutcome outcome;
    outcome.kind = RunOutcome::Kind::Refreshed;
    // Results that were computed for another tmax (or other data or settings) are never
    // refreshed as if they were current.
    const bool current = state.flags.analysed != 0 && results_match(state, ResultBasis::Everything);
    if (!current && n > 2) {
        if (auto text = unanalysable(state)) {
            return refused(*text);
        }
        // The steps write the results in place; a copy of the earlier ones puts them back when
        // data overflow on the way, so that the records stay exactly as they were.
        AnalysisResults earlier = state.results;
        const std::optional<UserMessage> rising = fit_log_linear_regression(state);
        if (auto text = regression_trouble(state)) {
            state.results = std::move(earlier);
            return refused(*text);
        }
        if (rising) {
            take_regression(earlier, state.results);
            state.results = std::move(earlier);
            // The rising regression now stands beside the tests of the earlier run: no window or
            // report may take that mixture for the results of the data, not even once the
            // earlier data are typed back.
            state.results.input.present = false;
            state.results.run_done = true;
            state.flags.draw_fit = DrawFit::Curves;
            outcome.kind = RunOutcome::Kind::Aborted;
            outcome.message = rising;
            return outcome;
        }
        find_withdrawal_time(state);
        test_lack_of_fit(state);
        test_cochran(state);
        test_bartlett(state);
        rank_residuals(state);
        compute_shapiro_wilk(state);
        classify_shapiro_wilk(state);
        if (auto text = anova_trouble(state)) {
            state.results = std::move(earlier);
            return refused(*text);
        }
        state.results.run_done = true;
        state.flags.draw_fit = DrawFit::Curves;
        outcome.kind = RunOutcome::Kind::Computed;
        outcome.boxes = result_boxes(state);
    }

    outcome.text17 = number_text(state.results.withdrawal_time);
    state.flags.analysed = 1;
    if (state.results.withdrawal_time == -1) {
        state.flags.analysed = 0;
    }
    if (outcome.kind == RunOutcome::Kind::Computed) {
        record_analysed_input(state);
    }
    return outcome;
}

}  // namespace dalcor
