#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/study/sensitivity.h"
#include "analysis/study/studyanalysis.h"
#include "data/study/study.h"

// The figures the study's two pictures are drawn from, worked out here so that a drawing only
// places them: the decision picture (every tissue's upper tolerance limit over its MRL against
// time) and what moves a tissue's period (the animals and time points left out, the rules for
// values below the limit).
namespace dalcor::study {

// One tissue's limit over its MRL at the times of `times`: by the program's formula (the
// expression its withdrawal-time scan compares with the MRL) and by the exact tolerance limit.
// A ratio that cannot be computed is NaN; `exact_ratio` is empty when the tissue has no exact
// limit (an unknown percentile, residuals of rounding noise only).
struct DecisionCurve {
    std::size_t tissue = 0;  // in the study
    std::string name;
    double mrl = 0;
    bool computed = false;  // false: the engine refused the tissue, and there is no curve
    std::string reason;     // why a figure is missing; empty when both are there
    std::vector<double> times;
    std::vector<double> formula_ratio;
    std::vector<double> exact_ratio;
    std::optional<double> withdrawal_time;
    std::optional<double> exact_withdrawal_time;
    std::optional<int> withdrawal_period;
    std::optional<int> exact_withdrawal_period;
    std::vector<double> sampling_times;  // the tissue's time points after the data rules
};

struct DecisionFigures {
    TimeUnit unit = TimeUnit::Days;
    std::vector<DecisionCurve> curves;    // in the study's order
    double time_end = 0;                  // the time axis runs from 0 to here
    std::vector<double> sampling_times;   // of every tissue, ascending, each once
    std::optional<std::size_t> deciding;  // index into curves
    std::optional<int> withdrawal_period;
    std::optional<int> exact_withdrawal_period;
};

// The curves hold this many evenly spaced times, and at each crossing of the MRL the grid time
// found and the one before it, so that a curve falls below 1 exactly where the table says.
inline constexpr int kDecisionCurvePoints = 160;

DecisionFigures decision_figures(const Study& study, const StudyAnalysis& analysis);

// One animal or time point left out, and how far that moves the tissue's period.
struct InfluenceBar {
    std::string label;  // "animal g2a3", "time point 7 days"
    std::optional<int> withdrawal_period;
    std::optional<int> exact_withdrawal_period;
    // The period left out minus the tissue's own, in whole units; none when either is missing.
    std::optional<int> move;
    std::optional<int> exact_move;
    // A period that appears or vanishes when the animal or time point is left out.
    bool period_lost = false;
};

struct RuleDot {
    std::string rule;  // "half", "limit", "drop", "drop_time_points"
    std::optional<int> withdrawal_period;
    std::optional<int> exact_withdrawal_period;
    bool own = false;
    std::string note;
};

struct InfluenceFigures {
    std::string tissue;
    TimeUnit unit = TimeUnit::Days;
    std::optional<int> withdrawal_period;  // the tissue's own
    std::optional<int> exact_withdrawal_period;
    // Up to kInfluenceBars, the largest move first (a lost period before any move); those that
    // move nothing are left out.
    std::vector<InfluenceBar> bars;
    std::size_t left_out_count = 0;  // how many animals and time points were left out in all
    std::vector<RuleDot> rules;
};

inline constexpr std::size_t kInfluenceBars = 15;

InfluenceFigures influence_figures(const Study& study, std::size_t tissue,
                                   const Sensitivity& sensitivity);

}  // namespace dalcor::study
