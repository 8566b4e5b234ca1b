/*
 * Fits ln concentration against time by least squares and splits the variation into its
 * analysis-of-variance parts. Input and output go through the shared AppState, in arrays indexed
 * from 1. The fit first stores the per-animal values and the sums, then the fitted values, and
 * only then calls compute_anova, which reads all of these. A rising line returns its message
 * before that, so the fitted values and variance figures are not updated by that run.
 */
#include "analysis/regression.h"

#include <cmath>

#include "analysis/definedvalue.h"
#include "analysis/residualspread.h"
#include "data/messages.h"

namespace dalcor {

std::optional<UserMessage> fit_log_linear_regression(AppState& state) {
    const DataSet& data = state.data;
    AnalysisResults& r = state.results;
    const int n = data.ntot;
    const int groups = data.gtot;

    // j numbers the animals across groups, and compute_anova walks the same order to put the
    // logarithms back into cells. After a first group of 3, animal 2 of group 2 is j = 5.
    int j = 0;
    for (int g = 1; g <= groups; ++g) {
        for (int a = 1; a <= data.group_size[g]; ++a) {
            ++j;
            r.obs[1][j] = data.group_time[g];
            r.corr_conc[a][g] = state.settings.factor * data.conc[a][g];
            r.obs[2][j] = r.corr_conc[a][g];
            r.obs[3][j] = std::log(r.corr_conc[a][g]);
        }
    }

    r.sum_ty = 0;
    r.sum_t = 0;
    r.sum_y = 0;
    r.sum_tt = 0;
    r.sum_yy = 0;
    for (j = 1; j <= n; ++j) {
        const double t = r.obs[1][j];
        const double y = r.obs[3][j];
        r.sum_ty += t * y;
        r.sum_t += t;
        r.sum_y += y;
        r.sum_tt += t * t;
        r.sum_yy += y * y;
    }

    r.mean_t = r.sum_t / n;
    const double mean_y = r.sum_y / n;

    // This is n times the squared deviations of the times: 1, 2 and 3 give 14 * 3 - 36 = 6. It is
    // 0 when all times are equal, and the divisions below would then fail.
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
    // All ln concentrations equal leave no variation to correlate with.
    const double variation = r.sum_yy * n - r.sum_y * r.sum_y;
    const double spread = variation * d;
    r.corr = spread > 0 && !cancels_to_rounding(variation, r.sum_yy * n + r.sum_y * r.sum_y, n)
                 ? defined_value(covariation / std::sqrt(spread))
                 : std::nullopt;

    // The sums, slope, intercept and correlation are already stored here. A slope of exactly 0 is
    // not refused.
    if (r.slope > 0) {
        return UserMessage{messages::kPositiveSlope};
    }

    for (int g = 1; g <= groups; ++g) {
        for (int a = 1; a <= data.group_size[g]; ++a) {
            r.fitted[a][g] = r.icpt + r.slope * data.group_time[g];
        }
    }
    compute_anova(state, mean_y);
    return std::nullopt;
}

void compute_anova(AppState& state, double mean_y) {
    const DataSet& data = state.data;
    AnalysisResults& r = state.results;
    const int n = data.ntot;
    const int groups = data.gtot;
    // The regression took each ln concentration once, in group order: the loops below read it
    // five times, and log is the costly part.
    CellArray<double> ln_conc;
    for (int g = 1, j = 0; g <= groups; ++g) {
        for (int a = 1; a <= data.group_size[g]; ++a) {
            ln_conc[a][g] = r.obs[3][++j];
        }
    }
    const auto y = [&ln_conc](int a, int g) { return ln_conc[a][g]; };

    r.ssreg = 0;
    r.sslof = 0;
    r.sspe = 0;
    r.sstot = 0;
    r.sxy = 0;
    r.sxx = 0;
    r.pooled_ss = 0;
    r.sum_inv_df = 0;
    r.max_group_var = 0;
    // Clears the entries beyond the present groups too, so that a smaller data set keeps no
    // variance from a larger one.
    for (int g = 1; g <= kMaxGroups; ++g) {
        r.group_var[g] = 0;
    }
    double sum_var = 0;
    double sum_log_var = 0;
    bool log_var_defined = true;

    for (int g = 1; g <= groups; ++g) {
        // Animals of a group share one time and so one fitted value; the first stands for all,
        // weighted by the group size.
        const double dev = r.fitted[1][g] - mean_y;
        r.ssreg += data.group_size[g] * (dev * dev);
    }

    for (int g = 1; g <= groups; ++g) {
        const int size = data.group_size[g];
        r.group_mean_y[g] = 0;
        r.group_mean_t[g] = 0;
        r.group_mean_fit[g] = 0;
        for (int a = 1; a <= size; ++a) {
            r.group_mean_y[g] += y(a, g);
            r.group_mean_t[g] += data.group_time[g];
            r.group_mean_fit[g] += r.fitted[a][g];
        }
        r.group_mean_y[g] /= size;
        r.group_mean_t[g] /= size;
        r.group_mean_fit[g] /= size;
    }

    for (int g = 1; g <= groups; ++g) {
        const double dev = r.group_mean_y[g] - r.group_mean_fit[g];
        // A group of 4 whose mean lies 0.5 off the line adds 4 * 0.25 = 1.
        r.sslof += data.group_size[g] * (dev * dev);
    }

    for (int g = 1; g <= groups; ++g) {
        for (int a = 1; a <= data.group_size[g]; ++a) {
            const double dev = y(a, g) - r.group_mean_y[g];
            r.sspe += dev * dev;
        }
    }

    for (int g = 1; g <= groups; ++g) {
        for (int a = 1; a <= data.group_size[g]; ++a) {
            const double dev = y(a, g) - mean_y;
            r.sstot += dev * dev;
        }
    }

    for (int g = 1; g <= groups; ++g) {
        double ss = 0;
        for (int a = 1; a <= data.group_size[g]; ++a) {
            const double dev = y(a, g) - r.group_mean_y[g];
            ss += dev * dev;
        }
        // A group needs at least 2 animals, since a single one would give 0 / 0.
        r.group_var[g] = ss / (data.group_size[g] - 1);
        if (r.group_var[g] > r.max_group_var) {
            r.max_group_var = r.group_var[g];
        }
    }

    for (int g = 1; g <= groups; ++g) {
        const int df = data.group_size[g] - 1;
        sum_var += r.group_var[g];
        r.pooled_ss += r.group_var[g] * df;
        // A group whose values are all equal has no logarithm of its variance.
        if (r.group_var[g] > 0) {
            sum_log_var += std::log(r.group_var[g]) * df;
        } else {
            log_var_defined = false;
        }
        r.sum_inv_df += 1.0 / df;
    }

    r.msreg = r.ssreg / 1;
    // Five groups with 20 animals have 3 and 15 degrees of freedom here. With two groups the first
    // divisor is 0, so the quotient is not finite when defined_value receives it.
    r.mslof = defined_value(r.sslof / (groups - 2));
    r.mspe = defined_value(r.sspe / (n - groups));

    // The residual sum of squares is the lack-of-fit part plus the pure error, and their degrees
    // of freedom add up to n - 2. The root makes this a standard deviation, the scale of the
    // residuals below.
    r.sxy = std::sqrt((r.sslof + r.sspe) / (n - 2));
    r.sxx = r.sum_tt - r.sum_t * r.sum_t / n;

    r.f_lof = r.mslof && r.mspe ? defined_ratio(*r.mslof, *r.mspe) : std::nullopt;
    // Group variances of 1, 1 and 2 give C = 2 / 4 = 0.5.
    r.cochran_c = defined_ratio(r.max_group_var, sum_var);

    const int nu = n - groups;
    r.bartlett = std::nullopt;
    if (log_var_defined && r.pooled_ss > 0) {
        const double numerator = nu * std::log(r.pooled_ss / nu) - sum_log_var;
        // Three groups of 5 have sum_inv_df = 0.75 and nu = 12, so the divisor is 1 + (0.75 -
        // 0.0833) / 6, about 1.111.
        const double correction = 1 + (r.sum_inv_df - 1.0 / nu) * 1 / ((groups - 1) * 3);
        r.bartlett = defined_ratio(numerator, correction);
    }

    // Residuals that are rounding noise have no lack of fit and no group variances to compare:
    // each ratio would be one of noise to noise.
    if (residuals_negligible(state)) {
        r.f_lof = std::nullopt;
        r.cochran_c = std::nullopt;
        r.bartlett = std::nullopt;
    }

    // Points all on the fitted line leave no scale for the residuals.
    r.residuals_defined = r.sxy > 0;
    // One quotient that is not finite withdraws the residuals of every animal: the break leaves
    // the inner loop, the flag ends the outer one, and the block below overwrites those already
    // stored.
    for (int g = 1; g <= groups && r.residuals_defined; ++g) {
        for (int a = 1; a <= data.group_size[g]; ++a) {
            r.std_resid[a][g] = (y(a, g) - r.fitted[a][g]) / r.sxy;
            if (!std::isfinite(r.std_resid[a][g])) {
                r.residuals_defined = false;
                break;
            }
        }
    }
    if (!r.residuals_defined) {
        for (int g = 1; g <= groups; ++g) {
            for (int a = 1; a <= data.group_size[g]; ++a) {
                r.std_resid[a][g] = 0;
            }
        }
    }
}

}  // namespace dalcor
