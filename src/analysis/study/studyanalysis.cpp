/*
 * Prepares a tissue's samples by its data rules, runs the engine on them and collects the figures,
 * the refusal and the wording for a missing period; over a whole study it takes the longest period
 * as the product's. A tissue that fits the Results window can be run a second time, through an
 * AppState, for that window's records. The remaining functions work from these finished results:
 * they compare the withdrawal time with the first and last sampling times and put the outcome into
 * words.
 */
#include "analysis/study/studyanalysis.h"

#include "analysis/run.h"
#include "data/study/datarules.h"
#include "data/study/studyqv.h"

namespace dalcor::study {

namespace {

// The order of the checks matters: a refusal explains both missing periods and so comes before the
// tmax cases, and the case of both missing comes before those of one alone.
std::string missing_reason(const Study& study, const Tissue& tissue, const TissueAnalysis& a) {
    if (!a.computed()) {
        return a.refusal;
    }
    if (!a.figures.withdrawal_period_days && !a.figures.exact_withdrawal_period_days) {
        return "no time up to tmax " + time_point_text(tissue.tmax, study.time_unit) +
               ": raise tmax";
    }
    if (!a.figures.exact_withdrawal_period_days) {
        return a.figures.exact_note;
    }
    if (!a.figures.withdrawal_period_days) {
        return "no time up to tmax " + time_point_text(tissue.tmax, study.time_unit) +
               " by the program's formula: raise tmax";
    }
    return {};
}

}  // namespace

// A refusal by the engine is not thrown: its message goes into refusal, and the figures keep their
// defaults, with both periods empty.
TissueAnalysis analyse_tissue(const Study& study, std::size_t index, const PrepareOptions& options,
                              bool with_records) {
    const Tissue& tissue = study.tissues.at(index);
    TissueAnalysis analysis;
    analysis.index = index;
    analysis.prepared = prepare_tissue(tissue, study.time_unit, options);
    EngineSettings settings;
    settings.factor = tissue.factor;
    settings.mrl = tissue.mrl;
    settings.tmax = tissue.tmax;
    settings.percentile = study.percentile;
    AnalysisOutcome outcome = analyse(analysis.prepared.data(), settings);
    if (outcome) {
        analysis.analysis = outcome.value();
        analysis.figures = outcome.value().regulatory;
    } else {
        analysis.refusal = outcome.error().message;
    }
    if (auto data = tissue_data_set(study, tissue, analysis.prepared)) {
        analysis.fits_window = true;
        // The reason has to be set on this early way out too, as callers that want only periods
        // still show it.
        if (!with_records) {
            analysis.reason = missing_reason(study, tissue, analysis);
            return analysis;
        }
        AppState& state = analysis.state;
        // The state is prepared first and the data and settings are put in last, so that nothing
        // done in between can replace what run_analysis reads. The settings are those given to the
        // engine above, which keeps the two runs alike.
        apply_start_values(state);
        reset_for_new_file(state);
        state.data = *data;
        state.settings.factor = settings.factor;
        state.settings.mrl = settings.mrl;
        state.settings.tmax = settings.tmax;
        state.settings.percentile = settings.percentile;
        run_analysis(state);
    } else {
        analysis.window_misfit = data.error();
    }
    analysis.reason = missing_reason(study, tissue, analysis);
    return analysis;
}

StudyAnalysis analyse_tissues(const Study& study) {
    StudyAnalysis analysis;
    for (std::size_t i = 0; i < study.tissues.size(); ++i) {
        analysis.tissues.push_back(analyse_tissue(study, i));
    }
    // Without this return, the starting value of 0 below would be reported as the period of a
    // study with no tissues.
    if (analysis.tissues.empty()) {
        return analysis;
    }
    // A tissue without a period leaves the product without one, and is what decides it.
    std::optional<int> longest = 0, longest_exact = 0;
    for (const TissueAnalysis& tissue : analysis.tissues) {
        const auto& period = tissue.figures.withdrawal_period_days;
        const auto& exact = tissue.figures.exact_withdrawal_period_days;
        // For periods 5, 9 and 9 the second tissue decides, as a tie does not replace it. The test
        // for no deciding tissue lets a first tissue with period 0 be chosen. A missing period is
        // chosen at once, and longest is then empty, so no later tissue takes its place.
        if (longest && (!period || !analysis.deciding_tissue || *period > *longest)) {
            analysis.deciding_tissue = tissue.index;
        }
        longest = period && longest ? std::optional(std::max(*period, *longest)) : std::nullopt;
        longest_exact =
            exact && longest_exact ? std::optional(std::max(*exact, *longest_exact)) : std::nullopt;
    }
    analysis.withdrawal_period = longest;
    analysis.exact_withdrawal_period = longest_exact;
    return analysis;
}

// ---- a withdrawal time outside the sampling times ----

Extrapolation extrapolation_of(const TissueAnalysis& analysis) {
    // The formula's time is used when both exist. The groups must be in ascending order of time,
    // as the first and last are taken as the ends of the sampling. With samples from 7 to 28, a
    // time of 28 gives None and 30 gives AfterLastSample.
    const auto& f = analysis.figures;
    const std::optional<double> time =
        f.withdrawal_time ? f.withdrawal_time : f.exact_withdrawal_time;
    const auto& groups = analysis.prepared.groups;
    if (!analysis.computed() || !time || groups.empty()) {
        return Extrapolation::None;
    }
    if (*time < groups.front().time) {
        return Extrapolation::BeforeFirstSample;
    }
    return *time > groups.back().time ? Extrapolation::AfterLastSample : Extrapolation::None;
}

Extrapolation product_extrapolation(const StudyAnalysis& analysis) {
    if (!analysis.deciding_tissue) {
        return Extrapolation::None;
    }
    for (const TissueAnalysis& tissue : analysis.tissues) {
        // Matched by the tissue's index in the study, not by its position in this vector.
        if (tissue.index == *analysis.deciding_tissue) {
            return extrapolation_of(tissue);
        }
    }
    return Extrapolation::None;
}

const char* extrapolation_name(Extrapolation extrapolation) {
    switch (extrapolation) {
        case Extrapolation::BeforeFirstSample:
            return "before_first_sample";
        case Extrapolation::AfterLastSample:
            return "after_last_sample";
        case Extrapolation::None:
            break;
    }
    return "";
}

std::string extrapolation_text(const TissueAnalysis& analysis, TimeUnit unit) {
    // The groups cannot be empty in the two cases that read them, since extrapolation_of gives
    // None for an empty list.
    switch (extrapolation_of(analysis)) {
        case Extrapolation::BeforeFirstSample:
            return "withdrawal time before the first sampling time (" +
                   time_point_text(analysis.prepared.groups.front().time, unit) + "): extrapolated";
        case Extrapolation::AfterLastSample:
            return "withdrawal time after the last sampling time (" +
                   time_point_text(analysis.prepared.groups.back().time, unit) + "): extrapolated";
        case Extrapolation::None:
            break;
    }
    return "";
}

std::string reason_text(const TissueAnalysis& analysis, TimeUnit unit) {
    const std::string extrapolated = extrapolation_text(analysis, unit);
    // When either text is empty, joining them yields the other one, so the separator appears only
    // between two texts.
    if (extrapolated.empty() || analysis.reason.empty()) {
        return analysis.reason + extrapolated;
    }
    return analysis.reason + "; " + extrapolated;
}

}  // namespace dalcor::study
