/*
 * Turns a study's analysis into plain figures for two pictures. For the decision picture, a first
 * pass over the tissues gathers each curve's outcome and the latest time that must fit; the shared
 * time axis follows from that, and only then can a second pass sample the upper limits as ratios
 * to the MRL. For the influence picture, each left-out row becomes a bar holding its change
 * against the reference periods, and the bars are filtered, ranked and cut.
 */
#include "analysis/study/picturefigures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "analysis/regulatory/exacttolerancelimit.h"
#include "analysis/withdrawaltime.h"
#include "data/study/datarules.h"

namespace dalcor::study {

namespace {

// The least of 1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6, 8 times a power of ten that is at least t.
double round_time_above(double t) {
    if (!(t > 0) || !std::isfinite(t)) {
        return 1;
    }
    // The unit puts t between 10 and 100 units: t = 38.5 gives unit 1, and 40 is the first
    // multiple to reach it.
    const double unit = std::pow(10.0, std::floor(std::log10(t)) - 1);
    for (const int m : {10, 12, 15, 20, 25, 30, 40, 50, 60, 80, 100}) {
        // The tolerance keeps a t that exceeds a round value only by rounding error from jumping
        // to the next multiple.
        if (m * unit >= t * (1 - 1e-12)) {
            return m * unit;
        }
    }
    return 100 * unit;
}

// An even grid can step over the sampling times and the found times, so these are added as points
// of their own.
std::vector<double> curve_times(double end, const DecisionCurve& curve, double tmax) {
    std::vector<double> times;
    times.reserve(kDecisionCurvePoints + 6);
    for (int k = 0; k <= kDecisionCurvePoints; ++k) {
        times.push_back(end * k / kDecisionCurvePoints);
    }
    for (const double t : curve.sampling_times) {
        if (t >= 0 && t <= end) {
            times.push_back(t);
        }
    }
    // The grid time found and the one before it, where the scan saw the limit still above.
    const double step = regulatory::grid_step(tmax);
    for (const auto& found : {curve.withdrawal_time, curve.exact_withdrawal_time}) {
        if (found && *found <= end) {
            times.push_back(*found);
            if (*found - step >= 0) {
                times.push_back(*found - step);
            }
        }
    }
    // unique drops only adjacent equal values, hence the sort first; times that differ by rounding
    // both stay.
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

std::optional<int> difference(const std::optional<int>& to, const std::optional<int>& from) {
    if (!to || !from) {
        return std::nullopt;
    }
    return *to - *from;
}

// The larger of the two moves without its sign; a missing move counts as 0, so moves of -7 and 3
// give 7.
int size_of(const InfluenceBar& bar) {
    return std::max(std::abs(bar.move.value_or(0)), std::abs(bar.exact_move.value_or(0)));
}

}  // namespace

DecisionFigures decision_figures(const Study& study, const StudyAnalysis& analysis) {
    DecisionFigures figures;
    figures.unit = study.time_unit;
    figures.deciding = analysis.deciding_tissue;
    figures.withdrawal_period = analysis.withdrawal_period;
    figures.exact_withdrawal_period = analysis.exact_withdrawal_period;

    double end = 0;
    for (const TissueAnalysis& a : analysis.tissues) {
        const Tissue& tissue = study.tissues.at(a.index);
        DecisionCurve curve;
        curve.tissue = a.index;
        curve.name = tissue.name;
        curve.mrl = tissue.mrl;
        curve.reason = a.reason.empty() ? a.refusal : a.reason;
        // The second pass dereferences the analysis of every curve marked computed, so both
        // conditions are needed.
        curve.computed = a.computed() && a.analysis.has_value();
        for (const PreparedGroup& group : a.prepared.groups) {
            curve.sampling_times.push_back(group.time);
            figures.sampling_times.push_back(group.time);
            end = std::max(end, group.time);
        }
        if (curve.computed) {
            curve.withdrawal_time = a.figures.withdrawal_time;
            curve.exact_withdrawal_time = a.figures.exact_withdrawal_time;
            curve.withdrawal_period = a.figures.withdrawal_period_days;
            curve.exact_withdrawal_period = a.figures.exact_withdrawal_period_days;
            for (const auto& found : {curve.withdrawal_time, curve.exact_withdrawal_time}) {
                if (found) {
                    end = std::max(end, *found);
                }
            }
            // Without a withdrawal time by the formula, the axis reaches at least to tmax, even if
            // the exact method found one.
            if (!curve.withdrawal_time && tissue.tmax > 0 && std::isfinite(tissue.tmax)) {
                end = std::max(end, tissue.tmax);
            }
        }
        figures.curves.push_back(std::move(curve));
    }
    std::sort(figures.sampling_times.begin(), figures.sampling_times.end());
    figures.sampling_times.erase(
        std::unique(figures.sampling_times.begin(), figures.sampling_times.end()),
        figures.sampling_times.end());
    // A tenth is added before rounding: a latest time of 35 gives 38.5 and an axis to 40. With no
    // times at all the axis ends at 1.
    figures.time_end = round_time_above(end * 1.1);

    const double z = z_of(study.percentile);
    for (DecisionCurve& curve : figures.curves) {
        if (!curve.computed) {
            continue;
        }
        // The study index also serves as the position in analysis.tissues, so both lists must keep
        // the same order.
        const TissueAnalysis& a = analysis.tissues.at(curve.tissue);
        const Tissue& tissue = study.tissues.at(curve.tissue);
        const LineFit fit = fitted_line(*a.analysis);
        curve.times = curve_times(figures.time_end, curve, tissue.tmax);
        // When this is false exact_ratio stays empty; otherwise it has one entry for each of the
        // curve's times.
        const bool exact = a.figures.coverage > 0 && fit.n > 2 && fit.sxy > 0 && fit.sxx > 0;
        const regulatory::ToleranceModel model =
            regulatory::tolerance_model(fit, a.figures.coverage, tissue.mrl);
        curve.formula_ratio.reserve(curve.times.size());
        for (const double t : curve.times) {
            // The limit is on the log scale; after exp and division, 1 means the limit equals the
            // MRL and 0.5 half of it.
            curve.formula_ratio.push_back(std::exp(scanned_upper_log_limit(fit, z, t)) /
                                          tissue.mrl);
            if (exact) {
                curve.exact_ratio.push_back(std::exp(regulatory::exact_upper_log_limit(model, t)) /
                                            tissue.mrl);
            }
        }
    }
    return figures;
}

InfluenceFigures influence_figures(const Study& study, std::size_t tissue,
                                   const Sensitivity& sensitivity) {
    InfluenceFigures figures;
    figures.tissue = study.tissues.at(tissue).name;
    figures.unit = study.time_unit;
    figures.withdrawal_period = sensitivity.periods.withdrawal_period;
    figures.exact_withdrawal_period = sensitivity.periods.exact_withdrawal_period;
    // Counted before filtering and cutting, so it can exceed the number of bars.
    figures.left_out_count = sensitivity.influence.size();
    std::vector<InfluenceBar> bars;
    for (const LeftOut& row : sensitivity.influence) {
        InfluenceBar bar;
        bar.label = row.animal ? *row.animal
                               : "time " + time_point_text(row.time.value_or(0), study.time_unit);
        bar.withdrawal_period = row.periods.withdrawal_period;
        bar.exact_withdrawal_period = row.periods.exact_withdrawal_period;
        // Positive when leaving the row out lengthens the period: 28 becoming 35 gives 7. Empty if
        // either period is missing.
        bar.move = difference(bar.withdrawal_period, figures.withdrawal_period);
        bar.exact_move = difference(bar.exact_withdrawal_period, figures.exact_withdrawal_period);
        // Set in both directions: a period that disappears without the row, or one that exists
        // only without it. Such a change has no move to measure.
        bar.period_lost =
            bar.withdrawal_period.has_value() != figures.withdrawal_period.has_value() ||
            bar.exact_withdrawal_period.has_value() != figures.exact_withdrawal_period.has_value();
        if (bar.period_lost || size_of(bar) > 0) {
            bars.push_back(std::move(bar));
        }
    }
    // Bars with period_lost come first, then the larger moves; -5 and 5 tie, and ties keep the
    // order of the sensitivity rows.
    std::stable_sort(bars.begin(), bars.end(), [](const InfluenceBar& a, const InfluenceBar& b) {
        if (a.period_lost != b.period_lost) {
            return a.period_lost;
        }
        return size_of(a) > size_of(b);
    });
    // Cutting after the sort drops the lowest-ranked bars.
    if (bars.size() > kInfluenceBars) {
        bars.resize(kInfluenceBars);
    }
    figures.bars = std::move(bars);
    for (const RulePeriods& r : sensitivity.below_limit) {
        figures.rules.push_back({r.rule, r.periods.withdrawal_period,
                                 r.periods.exact_withdrawal_period, r.own, r.periods.note});
    }
    return figures;
}

}  // namespace dalcor::study
