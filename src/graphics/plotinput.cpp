/*
 * Gathers what the plots read into one PlotInput, either from the program's records or from an
 * engine analysis with its data. Both ways leave the analysed flag false and return early when
 * there is no usable run, so that the frames can still be drawn. Fitting to the data is a separate
 * later step: it works on a copy of a filled input and replaces its axis titles and scales. It
 * needs the groups, the line, the MRL and any LOQ already in place, because the scales are derived
 * from them.
 */
#include "graphics/plotinput.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/engine.h"
#include "analysis/tolerancecurve.h"

namespace dalcor {

namespace {

// An analysis belongs to the data when it holds one value an animal in each per-animal vector.
bool analysis_of(const Analysis& analysis, const DepletionData& data) {
    // The counts are what lets plot_input index the engine's vectors without a check of its own.
    // Equal counts do not show that the values come from this data, so the caller must pass the
    // two that belong together.
    std::size_t animals = 0;
    for (const TimeGroup& group : data.groups) {
        animals += group.conc.size();
    }
    return analysis.regression.corr_conc.size() == animals && analysis.fitted.size() == animals &&
           analysis.std_resid.size() == animals && analysis.sorted_resid.size() == animals &&
           analysis.plot_pos.size() == animals;
}

// The withdrawal-time scan: how far past the last sampling time it looks, in steps of what.
constexpr double kWithdrawalSearchFactor = 20;
// One step is a two-hundredth of the last sampling time: for 30 the scan runs to 600 in steps of
// 0.15. The time found can therefore lie up to one step after the crossing.
constexpr int kWithdrawalSearchSteps = 4000;

// The first time after 0 at which the tolerance limit lies at or below the MRL, within
// kWithdrawalSearchFactor times the last sampling time; none beyond it.
std::optional<double> withdrawal_time(const PlotInput& in, double last_time) {
    // Written as negations so that a NaN is turned away as well.
    if (!in.analysed || !(in.mrl > 0) || !(last_time > 0)) {
        return std::nullopt;
    }
    const double end = kWithdrawalSearchFactor * last_time;
    for (int k = 1; k <= kWithdrawalSearchSteps; ++k) {
        const double t = end * k / kWithdrawalSearchSteps;
        const double c = drawn_tolerance_limit(in.line, z_of(in.percentile), t);
        if (std::isfinite(c) && c <= in.mrl) {
            return t;
        }
    }
    return std::nullopt;
}

// The decade at or below a positive c, and the one at or above it.
int decade_below(double c) {
    int k = static_cast<int>(std::floor(std::log10(c)));
    // The logarithm of a value just below a power of ten may round up to the whole number, which
    // would put the decade above the value. The power is therefore compared with c itself;
    // decade_at_or_above does the same the other way. For 50 the two give 1 and 2.
    if (std::pow(10.0, k) > c) {
        --k;
    }
    return k;
}

int decade_at_or_above(double c) {
    int k = static_cast<int>(std::ceil(std::log10(c)));
    if (std::pow(10.0, k) < c) {
        ++k;
    }
    return k;
}

}  // namespace

double round_time_above(double t) {
    // The unit is a tenth of the decade of t, so the multiples from 10 to 100 cover that decade.
    // For 37 the unit is 1 and the result 40; for 0.7 it is 0.01 and the result 0.8. t must be
    // above 0 for the logarithm.
    const int exponent = static_cast<int>(std::floor(std::log10(t))) - 1;
    const double unit = exponent >= 0 ? std::pow(10.0, exponent) : 1 / std::pow(10.0, -exponent);
    for (const int m : {10, 12, 15, 20, 25, 30, 40, 50, 60, 80, 100}) {
        if (m * unit >= t) {
            return m * unit;
        }
    }
    return 100 * unit;
}

PlotInput fitted_to_data(PlotInput in, const QString& unit) {
    in.frame = PlotFrameChoice::FittedToData;
    in.concentration_title = unit.isEmpty() ? QStringLiteral("concentration")
                                            : QStringLiteral("concentration (%1)").arg(unit);
    in.time_title = in.time_unit ? plot_time_axis_label(*in.time_unit) : QStringLiteral("time");

    double last_time = 0;
    double lowest = std::numeric_limits<double>::infinity();
    double highest = 0;
    double largest_residual = 0;
    // A logarithmic axis has no place for 0 or less, so such values do not count. If none counts,
    // highest stays 0 and the concentration scale is left as it came.
    const auto take = [&](double c) {
        if (c > 0 && std::isfinite(c)) {
            lowest = std::min(lowest, c);
            highest = std::max(highest, c);
        }
    };
    take(in.mrl);
    if (in.loq) {
        take(*in.loq);
    }
    for (const PlotGroup& group : in.groups) {
        if (std::isfinite(group.time)) {
            last_time = std::max(last_time, group.time);
        }
        for (const double c : group.corr_conc) {
            take(c);
        }
        for (const double r : group.std_resid) {
            if (std::isfinite(r)) {
                largest_residual = std::max(largest_residual, std::abs(r));
            }
        }
    }
    // The search range depends on the last sampling time, so this must follow the loop over the
    // groups.
    const std::optional<double> withdrawal = withdrawal_time(in, last_time);
    const double time_end = std::max(last_time, withdrawal.value_or(0));
    // Without a positive time the axis ends at 1, because round_time_above cannot take 0. A last
    // sampling at 30 and a withdrawal time of 37.2 give 40.
    in.scales.tmax = round_time_above(time_end > 0 ? time_end : 1.0);
    in.scales.dev_xmax = in.scales.tmax;
    if (in.analysed) {
        // Both curves start at t = 0, the tolerance limit above the regression line.
        take(std::exp(in.line.icpt));
        take(drawn_tolerance_limit(in.line, z_of(in.percentile), 0));
    }
    if (highest > 0) {
        const int bottom = decade_below(lowest);
        // The axis spans at least one decade even when all values equal one power of ten. Values
        // from 3 to 450 give a bottom of 0 and a top of 3, hence three decades.
        const int top = std::max(decade_at_or_above(highest), bottom + 1);
        in.scales.log_cmax = top;
        in.scales.decades = top - bottom;
    }
    // The cap at 1000 comes before the conversion, so a huge residual cannot overflow the int. A
    // largest residual of 6.2 gives 7, and anything up to 5 keeps 5.
    in.scales.dev_range =
        std::max(5, static_cast<int>(std::ceil(std::min(largest_residual, 1000.0))));
    return in;
}

PlotInput plot_input(const AppState& state) {
    const AnalysisSettings& settings = state.settings;
    PlotInput in;
    in.factor = settings.factor;
    in.mrl = settings.mrl;
    in.percentile = settings.percentile;
    // Only the first three scales are in the settings; the decades and the deviation range keep
    // their defaults of 5.
    in.scales = {settings.tmax, settings.log_cmax, settings.dev_xmax};
    in.texts = state.texts;

    const AnalysisResults& r = state.results;
    const AnalysedInput& analysed = r.input;
    in.analysed = analysed.present;
    if (!in.analysed) {
        return in;
    }
    in.residuals_defined = r.residuals_defined;
    // The values are matched by position, so their order must follow LineFit.
    in.line = {analysed.ntot, r.sum_t, r.sum_tt, r.mean_t, r.slope, r.icpt, r.sxx, r.sxy};
    // The records hold at most 7 groups of 15 animals, whatever their counts claim.
    for (int g = 1; g <= std::min(analysed.gtot, kMaxGroups); ++g) {
        PlotGroup group;
        group.time = analysed.group_time[g];
        // The records count from 1 and are indexed by animal first, then group.
        for (int a = 1; a <= std::min(analysed.group_size[g], kMaxAnimals); ++a) {
            group.corr_conc.push_back(r.corr_conc[a][g]);
            group.fitted.push_back(r.fitted[a][g]);
            group.std_resid.push_back(r.std_resid[a][g]);
        }
        in.groups.push_back(std::move(group));
    }
    for (int i = 1; i <= std::min(analysed.ntot, kMaxObservations); ++i) {
        in.sorted_resid.push_back(r.sorted_resid[i]);
        in.plot_pos.push_back(r.plot_pos[i]);
    }
    return in;
}

PlotInput plot_input_without_run(const EngineSettings& settings, const PlotScales& scales,
                                 std::optional<study::TimeUnit> time_unit) {
    PlotInput in;
    in.factor = settings.factor;
    in.mrl = settings.mrl;
    in.percentile = settings.percentile;
    in.scales = scales;
    in.time_unit = time_unit;
    return in;
}

PlotInput plot_input(const Analysis& analysis, const DepletionData& data,
                     const EngineSettings& settings, const PlotScales& scales,
                     std::optional<study::TimeUnit> time_unit) {
    PlotInput in = plot_input_without_run(settings, scales, time_unit);
    if (!analysis_of(analysis, data)) {
        return in;
    }
    in.analysed = true;
    in.residuals_defined = analysis.residuals_defined;
    in.line = fitted_line(analysis);
    // The engine's per-animal vectors run group after group in the order of the data.
    std::size_t j = 0;
    // j runs on from group to group: after a first group of 3 animals, a second of 4 takes entries
    // 3 to 6.
    for (const TimeGroup& data_group : data.groups) {
        PlotGroup group;
        group.time = data_group.time;
        for (std::size_t a = 0; a < data_group.conc.size(); ++a, ++j) {
            group.corr_conc.push_back(analysis.regression.corr_conc[j]);
            group.fitted.push_back(analysis.fitted[j]);
            group.std_resid.push_back(analysis.std_resid[j]);
        }
        in.groups.push_back(std::move(group));
    }
    in.sorted_resid = analysis.sorted_resid;
    in.plot_pos = analysis.plot_pos;
    return in;
}

QString plot_time_axis_label(study::TimeUnit unit) {
    return QStringLiteral("time (%1)").arg(QString::fromLatin1(study::unit_name(unit)));
}

}  // namespace dalcor
