#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/sensitivity/censoredfit.h"
#include "analysis/sensitivity/outliers.h"
#include "data/study/study.h"

// What a tissue's withdrawal period rests on: the period under each rule for values below the
// limit, with each animal and each time point left out in turn, the outlying animals, the
// censored maximum-likelihood line beside the substituted one, and the assessor's exclusions.
// Nothing here changes the data; every figure is a fresh analysis of what is named.
namespace dalcor::study {

struct Periods {
    std::optional<int> withdrawal_period;
    std::optional<int> exact_withdrawal_period;
    std::string note;  // why a period is missing; empty when both are there

    bool operator==(const Periods&) const = default;
};

// "half", "limit", "drop" (animals below the limit left out) and "drop_time_points" (time
// points with more than half of their animals below the limit left out).
struct RulePeriods {
    std::string rule;
    Periods periods;
    bool own = false;  // the tissue's own rule
};

// How far leaving something out moves the tissue's periods. A period that appears or vanishes
// has no size of move and counts as the largest; otherwise the larger of the two periods' moves
// in whole units. Ordered by that size.
struct PeriodMove {
    bool appears_or_vanishes = false;
    int units = 0;

    bool moves() const { return appears_or_vanishes || units >= 1; }
    auto operator<=>(const PeriodMove&) const = default;
};

struct LeftOut {
    std::optional<std::string> animal;
    std::optional<double> time;
    Periods periods;
    PeriodMove shift;
};

struct OutlierRow {
    std::string animal;
    double time = 0;
    OutlierFigure figure;
};

struct LineWithTime {
    double intercept = 0;
    double slope = 0;
    double sigma = 0;
    std::optional<double> percentile_time;  // the percentile line reaches the MRL
};

struct CensoredComparison {
    CensoredFitOutcome maximum_likelihood;
    std::optional<double> ml_percentile_time;
    LineWithTime substituted;  // least squares under the tissue's rule; sigma on N - 2
};

struct Sensitivity {
    Periods periods;  // of the tissue as analysed
    std::vector<RulePeriods> below_limit;
    std::vector<LeftOut> influence;    // every animal, then every time point
    std::vector<LeftOut> deciding;     // those that move a period by a unit or more, largest first
    std::vector<OutlierRow> outliers;  // every animal; empty when the figures are undefined
    std::optional<CensoredComparison> censored_fit;  // none without censored values
    std::vector<Exclusion> exclusions;
    Periods without_exclusions;
};

Sensitivity analyse_sensitivity(const Study& study, std::size_t tissue);

}  // namespace dalcor::study
