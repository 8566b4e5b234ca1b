/*
 * Re-analyses one tissue many times, each time with one thing changed, and records how far its two
 * withdrawal periods move from those of the unchanged run. The base analysis supplies the animals
 * and time points; a row and a set of options are built for each, the rows are filled on several
 * threads, and the shifts are then worked out and sorted on the calling thread. Beside them stand
 * the periods under other data rules, the outlier figures, and the censored likelihood line next
 * to the substituted least-squares line. The study is only read, so the threads can share it.
 */
#include "analysis/study/sensitivity.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "analysis/sensitivity/leastsquares.h"
#include "analysis/study/studyanalysis.h"
#include "analysis/study/usablecores.h"

namespace dalcor::study {

namespace {

// Asks for no records, so a run ends once its figures and reason are known; the Results window's
// records would be wasted on the many repeats made here.
Periods periods_of(const Study& study, std::size_t tissue, const PrepareOptions& options) {
    const TissueAnalysis a = analyse_tissue(study, tissue, options, false);
    return Periods{a.figures.withdrawal_period_days, a.figures.exact_withdrawal_period_days,
                   a.reason};
}

// Calls work(i) for every i below count, on as many threads as the process has cores (each
// analysis is a pure function of its own arguments); where a thread cannot be started, the
// calling thread does its share. The first exception of any thread (too little memory) stops the
// others after the analysis in hand and is thrown again here, once they have all ended.
template <typename Work>
void each_in_parallel(std::size_t count, Work work) {
    // One thread, plus one more for every full eight items, the caller included: 7 items stay on
    // the calling thread, 20 allow at most 3 threads. usable_cores() is at least 1, so threads - 1
    // below cannot wrap around.
    const std::size_t threads = std::min<std::size_t>(usable_cores(), count / 8 + 1);
    std::atomic<std::size_t> next{0};
    std::mutex failure_lock;
    std::exception_ptr failure;
    // An exception that leaves a thread's function ends the process, so each is caught inside.
    const auto run = [&]() noexcept {
        try {
            // The atomic counter hands an index to one thread only, so no item is worked on twice.
            for (std::size_t i = next++; i < count; i = next++) {
                work(i);
            }
        } catch (...) {
            next = count;
            const std::lock_guard<std::mutex> hold(failure_lock);
            if (!failure) {
                failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    try {
        helpers.reserve(threads - 1);
    } catch (const std::bad_alloc&) {
        // no helpers: the calling thread does it all
    }
    // A failed reserve leaves the capacity at 0 and this loop is skipped; with the room there,
    // emplace_back does not reallocate.
    while (helpers.size() < helpers.capacity() && helpers.size() + 1 < threads) {
        try {
            helpers.emplace_back(run);
        } catch (const std::system_error&) {
            break;
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    run();
    // The joins come before the rethrow: the helpers refer to this function's locals, and
    // destroying a joinable thread ends the process. After them, failure can be read without the
    // lock.
    for (std::thread& helper : helpers) {
        helper.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Compares formula period with formula period and exact with exact, then keeps the larger move.
// From 7 and 9 to 8 and 12 the moves are 1 and 3, so the result is 3 units; from 7 and 9 to 7 and
// none it is a vanished period, which ranks above any number of units.
PeriodMove shift_of(const Periods& base, const Periods& other) {
    const auto move = [](const std::optional<int>& from, const std::optional<int>& to) {
        if (from.has_value() != to.has_value()) {
            return PeriodMove{true, 0};
        }
        // Both periods are present or both are missing here; two missing ones count as no move.
        return PeriodMove{false, from ? std::abs(*to - *from) : 0};
    };
    return std::max(move(base.withdrawal_period, other.withdrawal_period),
                    move(base.exact_withdrawal_period, other.exact_withdrawal_period));
}

std::vector<RulePeriods> below_limit(const Study& study, std::size_t index) {
    const Tissue& tissue = study.tissues[index];
    std::vector<RulePeriods> rows;
    // The tissue's own treatment of time points is held fixed in the first three rows, so that
    // only the rule for values differs between them.
    const TimePointRule own_points =
        tissue.drop_censored_time_points ? TimePointRule::AllCensored : TimePointRule::Keep;
    for (BelowLimitRule rule :
         {BelowLimitRule::Half, BelowLimitRule::Limit, BelowLimitRule::Drop}) {
        PrepareOptions options;
        options.rule = rule;
        options.time_points = own_points;
        rows.push_back(
            {rule_name(rule), periods_of(study, index, options), rule == tissue.below_limit});
    }
    PrepareOptions points;
    points.time_points = TimePointRule::MostCensored;
    rows.push_back({"drop_time_points", periods_of(study, index, points), false});
    return rows;
}

double corrected_log(double factor, double value) {
    return std::log(factor * value);
}

LineWithTime least_squares(const std::vector<CensoredPoint>& points, double z, double mrl) {
    LineWithTime out;
    const auto line = least_squares_line(
        points, [](const CensoredPoint& p) { return p.time; },
        [](const CensoredPoint& p) { return p.y; });
    // With fewer than three points the line stays at zeros without a percentile time: sigma
    // divides by N - 2, which is 0 for two points.
    if (!line || line->n < 3) {
        return out;
    }
    out.intercept = line->intercept;
    out.slope = line->slope;
    out.sigma = std::sqrt(line->sse / static_cast<double>(line->n - 2));
    out.percentile_time = percentile_line_time(out.intercept, out.slope, out.sigma, z, mrl);
    return out;
}

std::optional<CensoredComparison> censored_comparison(const Study& study, std::size_t index) {
    const Tissue& tissue = study.tissues[index];
    // Censored animals kept (at half their limit, which the fit does not use) so that each
    // enters the likelihood at its limit.
    PrepareOptions keep;
    keep.rule = BelowLimitRule::Half;
    keep.time_points = TimePointRule::Keep;
    std::vector<CensoredPoint> censored;
    for (const auto& group : prepare_tissue(tissue, study.time_unit, keep).groups) {
        for (const auto& a : group.animals) {
            censored.push_back({group.time,
                                corrected_log(tissue.factor, a.censored ? a.limit : a.value),
                                a.censored});
        }
    }
    // No outcome at all ends the comparison. An outcome without a fitted line is still returned,
    // with ml_percentile_time empty and the substituted line beside it.
    auto fit = fit_censored_line(censored);
    if (!fit) {
        return std::nullopt;
    }
    const double z = z_of(study.percentile);
    std::vector<CensoredPoint> substituted;
    // Prepared again with the default options, so the tissue's own rules decide which animals
    // remain and at what value; each then counts as measured.
    for (const auto& group : prepare_tissue(tissue, study.time_unit).groups) {
        for (const auto& a : group.animals) {
            substituted.push_back({group.time, corrected_log(tissue.factor, a.value), false});
        }
    }
    CensoredComparison comparison;
    comparison.maximum_likelihood = *fit;
    if (fit->fit) {
        comparison.ml_percentile_time = percentile_line_time(fit->fit->intercept, fit->fit->slope,
                                                             fit->fit->sigma, z, tissue.mrl);
    }
    comparison.substituted = least_squares(substituted, z, tissue.mrl);
    return comparison;
}

}  // namespace

Sensitivity analyse_sensitivity(const Study& study, std::size_t index) {
    // at() throws for an index past the last tissue; below_limit and censored_comparison then use
    // the index unchecked.
    const Tissue& tissue = study.tissues.at(index);
    Sensitivity s;
    const TissueAnalysis base = analyse_tissue(study, index);
    s.periods = Periods{base.figures.withdrawal_period_days,
                        base.figures.exact_withdrawal_period_days, base.reason};
    s.below_limit = below_limit(study, index);

    std::vector<OutlierPoint> points;
    std::vector<PrepareOptions> left_out;
    // influence and left_out must grow in step, since row i is later filled from options i. Only
    // animals still present after the tissue's own rules and exclusions get a row.
    for (const auto& group : base.prepared.groups) {
        for (const auto& animal : group.animals) {
            s.influence.push_back({animal.animal, std::nullopt, {}, {}});
            left_out.emplace_back().leave_out_animal = animal.animal;
            points.push_back({group.time, corrected_log(tissue.factor, animal.value)});
        }
    }
    for (const auto& group : base.prepared.groups) {
        s.influence.push_back({std::nullopt, group.time, {}, {}});
        left_out.emplace_back().leave_out_time = group.time;
    }
    // All rows exist before the threads start, so the vector is not resized meanwhile and each
    // item writes to its own row alone.
    each_in_parallel(left_out.size(), [&](std::size_t i) {
        s.influence[i].periods = periods_of(study, index, left_out[i]);
    });
    for (LeftOut& row : s.influence) {
        row.shift = shift_of(s.periods, row.periods);
        if (row.shift.moves()) {
            s.deciding.push_back(row);
        }
    }
    // Stable, so that equal moves keep the order of influence, animals before time points.
    std::stable_sort(s.deciding.begin(), s.deciding.end(),
                     [](const LeftOut& a, const LeftOut& b) { return a.shift > b.shift; });

    const auto figures = outlier_figures(points);
    // k walks the animals in the order in which points was filled, so figures[k] belongs to the
    // animal at hand; empty figures give no rows.
    std::size_t k = 0;
    for (const auto& group : base.prepared.groups) {
        for (const auto& animal : group.animals) {
            if (k < figures.size()) {
                s.outliers.push_back({animal.animal, group.time, figures[k]});
            }
            ++k;
        }
    }
    s.censored_fit = censored_comparison(study, index);
    s.exclusions = tissue.exclusions;
    PrepareOptions all;
    all.apply_exclusions = false;
    s.without_exclusions = periods_of(study, index, all);
    return s;
}

}  // namespace dalcor::study
