/*
 * Checks a typed setting and, if it passes, writes it into the AppState and returns what the
 * windows must refresh. The setters that take a typed number run their refusal function first and
 * return before touching the state, so a refused value leaves the records as they were. Accepted
 * numbers go through apply_setting, which lets invalidate mark what goes stale and then stores the
 * value through a pointer to the member.
 */
#include "data/commands/settingcommands.h"

#include <cmath>

#include "data/limits.h"
#include "data/messages.h"
#include "data/numbertext.h"

namespace dalcor {

namespace {

std::optional<UserMessage> refusal(std::string text) {
    return UserMessage{std::move(text)};
}

// `why` must hold a message, since it is dereferenced without a test; the setters call this inside
// the `if` that found one.
Unexpected<UserMessage> refused_by(const std::optional<UserMessage>& why) {
    return unexpected_value(*why);
}

// A setting that passed its check: what it touches goes stale, the value is written and the
// graph redrawn.
template <typename Value>
CommandOutcome apply_setting(AppState& state, Touches touches, Value AnalysisSettings::*setting,
                             Value value) {
    RecordChange change = invalidate(state, touches);
    state.settings.*setting = value;
    change.redraw_graph = true;
    return change;
}

}  // namespace

std::optional<UserMessage> factor_refusal(double factor) {
    return factor > 0 ? std::nullopt : refusal(messages::kFactorNotPositive);
}

std::optional<UserMessage> mrl_refusal(double mrl) {
    return mrl > 0 ? std::nullopt : refusal(messages::kMrlNotPositive);
}

std::optional<UserMessage> tmax_entry_refusal(double tmax) {
    // The negated comparison also refuses NaN, which would pass both `tmax <= 0` and the upper
    // limit below.
    if (!(tmax > 0)) {
        return refusal(messages::kTmaxNotPositive);
    }
    if (tmax > kMaxTmax) {
        return refusal(messages::kTmaxAtMost + whole_text(static_cast<long long>(kMaxTmax)) +
                       messages::kMessageEnd);
    }
    return std::nullopt;
}

std::optional<UserMessage> log_cmax_refusal(std::optional<double> typed) {
    if (!typed || !(*typed > 0)) {
        return refusal(messages::kLogCmaxNotPositive);
    }
    // The limit is meant for the whole part that gets stored: if kMaxLogCmax were 6, then 6.9
    // would pass and be stored as 6, while 7 would be refused.
    if (!(*typed < kMaxLogCmax + 1)) {
        return refusal(messages::kLogCmaxAtMost + whole_text(kMaxLogCmax) + messages::kMessageEnd);
    }
    return std::nullopt;
}

std::optional<UserMessage> plot_log_cmax_refusal(std::optional<double> typed) {
    // A missing answer counts as 0 and 0.5 is cut to 0, so both are refused as not positive.
    const double n = typed ? std::floor(*typed) : 0;
    if (n > kMaxLogCmax) {
        return refusal(messages::kLogCmaxAtMost + whole_text(kMaxLogCmax) + messages::kMessageEnd);
    }
    if (!(n > 0)) {
        return refusal(messages::kLogCmaxNotPositive);
    }
    return std::nullopt;
}

CommandOutcome set_factor(AppState& state, double factor) {
    if (auto why = factor_refusal(factor)) {
        return refused_by(why);
    }
    const CommandOutcome outcome =
        apply_setting(state, Touches::Data, &AnalysisSettings::factor, factor);
    // invalidate does not touch draw_fit, so it is set here for the redraw to leave out the fitted
    // curves.
    state.flags.draw_fit = DrawFit::AfterChange;
    return outcome;
}

// Runs before a number is known, so no value is written and redraw_graph stays false.
CommandOutcome start_mrl_entry(AppState& state) {
    return invalidate(state, Touches::Settings);
}

CommandOutcome set_mrl(AppState& state, double mrl) {
    if (auto why = mrl_refusal(mrl)) {
        return refused_by(why);
    }
    const CommandOutcome outcome =
        apply_setting(state, Touches::Settings, &AnalysisSettings::mrl, mrl);
    state.flags.draw_fit = DrawFit::AfterChange;
    return outcome;
}

CommandOutcome set_tmax(AppState& state, double tmax) {
    if (auto why = tmax_entry_refusal(tmax)) {
        return refused_by(why);
    }
    return apply_setting(state, Touches::Tmax, &AnalysisSettings::tmax, tmax);
}

CommandOutcome set_log_cmax(AppState& state, double typed) {
    if (auto why = log_cmax_refusal(typed)) {
        return refused_by(why);
    }
    // The check above has bounded `typed`, so the cast to int cannot overflow; 3.7 is stored as 3.
    CommandOutcome outcome = apply_setting(state, Touches::Axes, &AnalysisSettings::log_cmax,
                                           static_cast<int>(std::floor(typed)));
    // Before any data set was read or accepted the graph stays as it is.
    outcome->redraw_graph = state.flags.file_loaded == FileLoaded::Once;
    return outcome;
}

CommandOutcome set_plot_log_cmax(AppState& state, double typed) {
    if (auto why = plot_log_cmax_refusal(typed)) {
        return refused_by(why);
    }
    return apply_setting(state, Touches::Axes, &AnalysisSettings::log_cmax,
                         static_cast<int>(std::floor(typed)));
}

CommandOutcome set_dev_xmax(AppState& state, double dev_xmax) {
    if (auto why = tmax_entry_refusal(dev_xmax)) {
        return refused_by(why);
    }
    return apply_setting(state, Touches::Axes, &AnalysisSettings::dev_xmax, dev_xmax);
}

// Does not use apply_setting, so the change asks for no redraw of the graph.
CommandOutcome set_percentile(AppState& state, Percentile percentile) {
    RecordChange change = invalidate(state, Touches::Settings);
    state.settings.percentile = percentile;
    return change;
}

}  // namespace dalcor
