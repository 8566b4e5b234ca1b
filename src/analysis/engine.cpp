#include "analysis/engine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <span>

#include "analysis/bartlett.h"
#include "analysis/cochran.h"
#include "analysis/definedvalue.h"
#include "analysis/lackoffit.h"
#include "analysis/residualspread.h"
#include "analysis/shapirowilk.h"
#include "analysis/shapirowilktables.h"
#include "analysis/withdrawaltime.h"
#include "data/messages.h"

namespace dalcor {

namespace {

bool all_finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Whether the ln concentrations of one time point have no variance: all equal, or a computed
// variance within what rounding their mean leaves. Equal values give a mean that may differ from
// them in the last bits (5 values of 0.7 x 3.7 leave a variance of 1.9E-32), and on that noise
// Bartlett's statistic would be 244 or undefined as the factor happens to round. The mean of
// `size` values of magnitude M is off by at most size * DBL_EPSILON * M; the floor of 1 in M
// stands for the precision of ln c itself, some 1E-15 for concentrations of 15 digits. A
// standard deviation within 8 times that bound is taken as 0, far below any real spread (for
// 15 animals near c = 1 the bound is 3E-14 in ln c).
bool without_variance(std::span<const double> y, double variance) {
    if (std::all_of(y.begin(), y.end(), [&y](double v) { return v == y.front(); })) {
        return true;
    }
    double magnitude = 1;
    for (double v : y) {
        magnitude = std::max(magnitude, std::fabs(v));
    }
    const double bound = 8 * static_cast<double>(y.size()) * DBL_EPSILON * magnitude;
    return std::sqrt(variance) <= bound;
}

// What the arithmetic cannot take, checked before anything is computed.
std::optional<std::string> unanalysable(const DepletionData& data, const EngineSettings& settings) {
    // With two groups the lack of fit would have groups - 2 = 0 degrees of freedom to divide by.
    if (data.groups.size() < 3) {
        return messages::kMinimalThreeGroups;
    }
    for (const TimeGroup& group : data.groups) {
        // A group's variance divides by its size less one, so a single animal is not enough.
        if (group.conc.size() < 2) {
            return messages::kGroupTooSmall;
        }
    }
    for (const TimeGroup& group : data.groups) {
        for (double c : group.conc) {
            // Written as a negation so that NaN is refused too; the logarithm needs a value above
            // zero.
            if (!(settings.factor * c > 0)) {
                return messages::kConcentrationNotPositive;
            }
        }
    }
    const double first_time = data.groups.front().time;
    if (std::all_of(data.groups.begin(), data.groups.end(),
                    [first_time](const TimeGroup& g) { return g.time == first_time; })) {
        return messages::kIdenticalTimes;
    }
    if (auto message = tmax_refusal(settings.tmax)) {
        return message->text;
    }
    return std::nullopt;
}

// The least-squares line of ln(factor * c) on time; mean_y is the mean of the ln values.
Regression fit_line(const DepletionData& data, double factor, double& mean_y) {
    Regression r;
    for (const TimeGroup& group : data.groups) {
        for (double c : group.conc) {
            r.times.push_back(group.time);
            r.corr_conc.push_back(factor * c);
            r.ln_conc.push_back(std::log(r.corr_conc.back()));
        }
    }
    const int n = static_cast<int>(r.times.size());
    for (int j = 0; j < n; ++j) {
        const double t = r.times[j];
        const double y = r.ln_conc[j];
        r.sum_ty += t * y;
        r.sum_t += t;
        r.sum_y += y;
        r.sum_tt += t * t;
        r.sum_yy += y * y;
    }
    r.mean_t = r.sum_t / n;
    mean_y = r.sum_y / n;

    const double d = r.sum_tt * n - r.sum_t * r.sum_t;
    double covariation = r.sum_ty * n - r.sum_y * r.sum_t;
    r.slope = covariation / d;
    r.icpt = (r.sum_y * r.sum_tt - r.sum_ty * r.sum_t) / d;
    // Equal concentrations have a slope of exactly 0, which the sums leave as rounding noise of
    // either sign: a line that neither rises nor falls, through the mean.
    if (cancels_to_rounding(covariation, std::fabs(r.sum_ty * n) + std::fabs(r.sum_y * r.sum_t),
                            n)) {
        covariation = 0;
        r.slope = 0;
        r.icpt = mean_y;
    }
    // All ln concentrations equal leave no variation to correlate with. Points on a line may
    // round past it (-1.0000000000000033 for some factors): a correlation lies in [-1, 1].
    const double variation = r.sum_yy * n - r.sum_y * r.sum_y;
    const double spread = variation * d;
    r.corr = spread > 0 && !cancels_to_rounding(variation, r.sum_yy * n + r.sum_y * r.sum_y, n)
                 ? defined_value(std::clamp(covariation / std::sqrt(spread), -1.0, 1.0))
                 : std::nullopt;
    return r;
}

// Input that passed the first checks can still overflow in the products and sums, so the results
// are looked at again here.
std::optional<std::string> regression_trouble(const Regression& r) {
    for (std::size_t j = 0; j < r.times.size(); ++j) {
        if (!all_finite({r.times[j], r.corr_conc[j], r.ln_conc[j]})) {
            return messages::kDataCannotBeAnalysed;
        }
    }
    if (!all_finite({r.sum_t, r.sum_y, r.sum_tt, r.sum_yy, r.sum_ty, r.mean_t})) {
        return messages::kDataCannotBeAnalysed;
    }
    const auto n = static_cast<double>(r.times.size());
    // Times that differ by very little can cancel to zero here even though they are not identical.
    // This comes before the slope and intercept, which were divided by the same difference.
    if (!(r.sum_tt * n - r.sum_t * r.sum_t > 0)) {
        return messages::kIdenticalTimes;
    }
    if (!all_finite({r.slope, r.icpt})) {
        return messages::kDataCannotBeAnalysed;
    }
    return std::nullopt;
}

// Sums of squares, mean squares, group variances, the test statistics and the standardised
// residuals, each summed in the order the Results window's figures have always been.
void analyse_variance(const DepletionData& data, double mean_y, Analysis& a) {
    const Regression& r = a.regression;
    const int n = static_cast<int>(r.times.size());
    const int groups = static_cast<int>(data.groups.size());
    const std::vector<double>& y = r.ln_conc;

    a.fitted.reserve(n);
    for (const TimeGroup& group : data.groups) {
        a.fitted.insert(a.fitted.end(), group.conc.size(), r.icpt + r.slope * group.time);
    }
    a.groups.resize(groups);

    for (int g = 0, j = 0; g < groups; ++g) {
        const int size = static_cast<int>(data.groups[g].conc.size());
        const double dev = a.fitted[j] - mean_y;
        a.ssreg += size * (dev * dev);
        j += size;
    }

    for (int g = 0, j = 0; g < groups; ++g) {
        GroupFigures& figures = a.groups[g];
        const int size = static_cast<int>(data.groups[g].conc.size());
        for (int k = 0; k < size; ++k, ++j) {
            figures.mean_y += y[j];
            figures.mean_t += data.groups[g].time;
            figures.mean_fit += a.fitted[j];
        }
        figures.mean_y /= size;
        figures.mean_t /= size;
        figures.mean_fit /= size;
    }

    for (int g = 0; g < groups; ++g) {
        const double dev = a.groups[g].mean_y - a.groups[g].mean_fit;
        a.sslof += static_cast<int>(data.groups[g].conc.size()) * (dev * dev);
    }

    for (int g = 0, j = 0; g < groups; ++g) {
        const int size = static_cast<int>(data.groups[g].conc.size());
        double ss = 0;
        for (int k = 0; k < size; ++k, ++j) {
            const double dev = y[j] - a.groups[g].mean_y;
            ss += dev * dev;
        }
        a.groups[g].variance = ss / (size - 1);
        if (without_variance(std::span(y).subspan(j - size, size), a.groups[g].variance)) {
            a.groups[g].variance = 0;
        }
        if (a.groups[g].variance > a.max_group_var) {
            a.max_group_var = a.groups[g].variance;
        }
    }

    // A time point without variance adds nothing to the pure error, not its mean's rounding.
    for (int g = 0, j = 0; g < groups; ++g) {
        const std::size_t size = data.groups[g].conc.size();
        if (a.groups[g].variance == 0) {
            j += static_cast<int>(size);
            continue;
        }
        for (std::size_t k = 0; k < size; ++k, ++j) {
            const double dev = y[j] - a.groups[g].mean_y;
            a.sspe += dev * dev;
        }
    }

    for (int j = 0; j < n; ++j) {
        const double dev = y[j] - mean_y;
        a.sstot += dev * dev;
    }

    double sum_var = 0;
    double sum_log_var = 0;
    bool log_var_defined = true;
    for (int g = 0; g < groups; ++g) {
        const int df = static_cast<int>(data.groups[g].conc.size()) - 1;
        const double variance = a.groups[g].variance;
        sum_var += variance;
        a.pooled_ss += variance * df;
        // A group whose values are all equal has no logarithm of its variance.
        if (variance > 0) {
            sum_log_var += std::log(variance) * df;
        } else {
            log_var_defined = false;
        }
        a.sum_inv_df += 1.0 / df;
    }

    a.msreg = a.ssreg / 1;
    a.mslof = defined_value(a.sslof / (groups - 2));
    a.mspe = defined_value(a.sspe / (n - groups));

    a.sxy = std::sqrt((a.sslof + a.sspe) / (n - 2));
    a.sxx = r.sum_tt - r.sum_t * r.sum_t / n;

    a.f_lof = a.mslof && a.mspe ? defined_ratio(*a.mslof, *a.mspe) : std::nullopt;
    a.cochran_c = defined_ratio(a.max_group_var, sum_var);

    const int nu = n - groups;
    if (log_var_defined && a.pooled_ss > 0) {
        const double numerator = nu * std::log(a.pooled_ss / nu) - sum_log_var;
        const double correction = 1 + (a.sum_inv_df - 1.0 / nu) * 1 / ((groups - 1) * 3);
        a.bartlett = defined_ratio(numerator, correction);
    }

    // Residuals that are rounding noise have no lack of fit and no group variances to compare:
    // each ratio would be one of noise to noise.
    a.residuals_negligible = residuals_negligible(fitted_line(a), r.times, r.ln_conc);
    if (a.residuals_negligible) {
        a.f_lof = std::nullopt;
        a.cochran_c = std::nullopt;
        a.bartlett = std::nullopt;
    }

    // Points all on the fitted line leave no scale for the residuals.
    a.residuals_defined = a.sxy > 0;
    a.std_resid.resize(n);
    for (int j = 0; j < n && a.residuals_defined; ++j) {
        a.std_resid[j] = (y[j] - a.fitted[j]) / a.sxy;
        a.residuals_defined = std::isfinite(a.std_resid[j]);
    }
    if (!a.residuals_defined) {
        std::fill(a.std_resid.begin(), a.std_resid.end(), 0.0);
    }
}

// The table verdicts, the ranked residuals with their plotting positions (Blom) and W.
void classify(const DepletionData& data, Analysis& a) {
    const int n = static_cast<int>(a.regression.times.size());
    const int groups = static_cast<int>(data.groups.size());
    a.f_text = lack_of_fit_class(a.f_lof, groups, n);
    a.cochran_n = cochran_table_size(n, groups);
    a.cochran_text = cochran_class(a.cochran_c, groups, a.cochran_n);
    std::size_t smallest = data.groups.front().conc.size();
    for (const TimeGroup& group : data.groups) {
        smallest = std::min(smallest, group.conc.size());
    }
    a.bartlett_text = bartlett_class(a.bartlett, groups, static_cast<int>(smallest));

    // Sorted as a copy, because std_resid has to stay in the order of the observations.
    a.sorted_resid = a.std_resid;
    std::sort(a.sorted_resid.begin(), a.sorted_resid.end());
    a.plot_pos.resize(n);
    for (int i = 1; i <= n; ++i) {
        // With n = 105 the middle rank, 53, gets 100 * 52.625 / 105.25 = 50, and the first about
        // 0.59.
        a.plot_pos[i - 1] = 100 * (i - 0.375) / (n + 0.25);
    }
    a.sw_w = shapiro_wilk_w(a.sorted_resid, !a.residuals_defined || a.residuals_negligible);
    a.sw_above_table = n > kSwMaxN;
    a.sw_text = shapiro_wilk_class(a.sw_w, n);
}

// Looks only at figures that must be numbers. The optional statistics are left out: an undefined
// one is a valid result with its own text, not a reason to refuse the analysis.
std::optional<std::string> variance_trouble(const Analysis& a) {
    if (!(a.sxx > 0)) {
        return messages::kIdenticalTimes;
    }
    for (const GroupFigures& g : a.groups) {
        if (!all_finite({g.mean_y, g.mean_fit, g.mean_t, g.variance})) {
            return messages::kDataCannotBeAnalysed;
        }
    }
    for (std::size_t j = 0; j < a.fitted.size(); ++j) {
        if (!all_finite({a.fitted[j], a.std_resid[j]})) {
            return messages::kDataCannotBeAnalysed;
        }
    }
    if (!all_finite({a.sstot, a.sspe, a.ssreg, a.sslof, a.msreg, a.sxy, a.sxx, a.max_group_var,
                     a.pooled_ss, a.sum_inv_df})) {
        return messages::kDataCannotBeAnalysed;
    }
    return std::nullopt;
}

regulatory::RegulatoryFigures regulatory_figures_of(const DepletionData& data,
                                                    const EngineSettings& settings,
                                                    const Analysis& a) {
    regulatory::CompletedRun run;
    run.groups = static_cast<int>(data.groups.size());
    for (const TimeGroup& group : data.groups) {
        run.equal_group_sizes =
            run.equal_group_sizes && group.conc.size() == data.groups.front().conc.size();
    }
    run.percentile = settings.percentile;
    run.mrl = settings.mrl;
    run.fit = fitted_line(a);
    run.times = a.regression.times;
    run.ln_conc = a.regression.ln_conc;
    run.sorted_resid = a.sorted_resid;
    run.residuals_defined = a.residuals_defined;
    run.withdrawal_time = a.withdrawal_time;
    run.f_lof = a.f_lof;
    run.f_text = a.f_text;
    run.cochran_c = a.cochran_c;
    run.cochran_n = a.cochran_n;
    run.cochran_text = a.cochran_text;
    run.bartlett = a.bartlett;
    run.bartlett_text = a.bartlett_text;
    run.groups_without_variance = static_cast<int>(std::count_if(
        a.groups.begin(), a.groups.end(), [](const GroupFigures& g) { return g.variance == 0; }));
    run.sw_w = a.sw_w;
    run.sw_text = a.sw_text;
    return regulatory::regulatory_figures(run, settings.tmax);
}

}  // namespace

AnalysisOutcome analyse(const DepletionData& data, const EngineSettings& settings) {
    if (auto text = unanalysable(data, settings)) {
        return unexpected_value(AnalysisRefusal{*text, std::nullopt});
    }
    Analysis a;
    double mean_y = 0;
    a.regression = fit_line(data, settings.factor, mean_y);
    if (auto text = regression_trouble(a.regression)) {
        return unexpected_value(AnalysisRefusal{*text, std::nullopt});
    }
    if (a.regression.slope > 0) {
        return unexpected_value(AnalysisRefusal{messages::kPositiveSlope, std::move(a.regression)});
    }
    analyse_variance(data, mean_y, a);
    a.withdrawal_time = withdrawal_time_on_grid(fitted_line(a), z_of(settings.percentile),
                                                settings.mrl, settings.tmax);
    classify(data, a);
    if (auto text = variance_trouble(a)) {
        return unexpected_value(AnalysisRefusal{*text, std::nullopt});
    }
    if (settings.regulatory) {
        a.regulatory = regulatory_figures_of(data, settings, a);
    }
    return a;
}

// Before analyse_variance() has stored sxx and sxy, the last two values are not yet meaningful.
LineFit fitted_line(const Analysis& a) {
    const Regression& r = a.regression;
    return LineFit{static_cast<int>(r.times.size()),
                   r.sum_t,
                   r.sum_tt,
                   r.mean_t,
                   r.slope,
                   r.icpt,
                   a.sxx,
                   a.sxy};
}

}  // namespace dalcor
