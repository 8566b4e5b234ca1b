/*
 * Converts between the application's 1-based records and the engine's 0-based vectors, in both
 * directions. Two functions build the engine's input from the data set and settings; the store
 * functions copy its output into AnalysisResults. The DepletionData given to them must be the one
 * the engine ran on, since its group sizes alone decide which cell a value lands in.
 */
#include "analysis/resultsadapter.h"

#include <algorithm>

namespace dalcor {

namespace {

// Writes one value an animal, given group after group, into its cell [a][g].
void store_cells(const std::vector<double>& values, const DepletionData& data,
                 CellArray<double>& cells) {
    // The index runs on across groups: with groups of 3 and 2 animals, values[3] is the first
    // animal of the second group and goes to cells[1][2]. There must be a value for every animal.
    std::size_t j = 0;
    for (std::size_t g = 0; g < data.groups.size(); ++g) {
        for (std::size_t a = 0; a < data.groups[g].conc.size(); ++a) {
            cells[a + 1][g + 1] = values[j++];
        }
    }
}

// Element 0 and everything past the last value keep their old contents, so readers must stop at
// the number of animals.
void store_observations(const std::vector<double>& values, ObservationArray<double>& to) {
    std::copy(values.begin(), values.end(), to.begin() + 1);
}

}  // namespace

DepletionData depletion_data_of(const DataSet& data) {
    DepletionData depletion;
    // Clamped before the cast, because a negative count would turn into a huge unsigned size.
    depletion.groups.resize(std::size_t(std::clamp(data.gtot, 0, kMaxGroups)));
    for (std::size_t g = 0; g < depletion.groups.size(); ++g) {
        TimeGroup& group = depletion.groups[g];
        group.time = data.group_time[g + 1];
        const int size = std::clamp(data.group_size[g + 1], 0, kMaxAnimals);
        for (int a = 1; a <= size; ++a) {
            group.conc.push_back(data.conc[a][g + 1]);
        }
    }
    return depletion;
}

EngineSettings engine_settings_of(const AnalysisSettings& settings) {
    EngineSettings engine;
    engine.factor = settings.factor;
    engine.mrl = settings.mrl;
    engine.percentile = settings.percentile;
    engine.tmax = settings.tmax;
    return engine;
}

// Writes only the regression's members and leaves the rest of the results as they were;
// store_analysis calls it first and then fills in the others.
void store_regression(const Regression& r, const DepletionData& data, AnalysisResults& to) {
    store_observations(r.times, to.obs[1]);
    store_observations(r.corr_conc, to.obs[2]);
    store_observations(r.ln_conc, to.obs[3]);
    store_cells(r.corr_conc, data, to.corr_conc);
    to.sum_t = r.sum_t;
    to.sum_y = r.sum_y;
    to.sum_tt = r.sum_tt;
    to.sum_yy = r.sum_yy;
    to.sum_ty = r.sum_ty;
    to.mean_t = r.mean_t;
    to.slope = r.slope;
    to.icpt = r.icpt;
    to.corr = r.corr;
}

void store_analysis(const Analysis& a, const DepletionData& data, AnalysisResults& to) {
    store_regression(a.regression, data, to);
    store_cells(a.fitted, data, to.fitted);
    // Cleared for all groups, not just those of this run: after a run with 5 groups, one with 4
    // would otherwise keep the old variance in group_var[5].
    for (int g = 1; g <= kMaxGroups; ++g) {
        to.group_var[g] = 0;
    }
    for (std::size_t g = 0; g < a.groups.size(); ++g) {
        to.group_mean_y[g + 1] = a.groups[g].mean_y;
        to.group_mean_fit[g + 1] = a.groups[g].mean_fit;
        to.group_mean_t[g + 1] = a.groups[g].mean_t;
        to.group_var[g + 1] = a.groups[g].variance;
    }
    to.max_group_var = a.max_group_var;
    to.sstot = a.sstot;
    to.sspe = a.sspe;
    to.ssreg = a.ssreg;
    to.sslof = a.sslof;
    to.msreg = a.msreg;
    to.mslof = a.mslof;
    to.mspe = a.mspe;
    to.sxy = a.sxy;
    to.sxx = a.sxx;
    to.f_lof = a.f_lof;
    to.cochran_c = a.cochran_c;
    to.pooled_ss = a.pooled_ss;
    to.sum_inv_df = a.sum_inv_df;
    to.bartlett = a.bartlett;
    to.residuals_defined = a.residuals_defined;
    store_cells(a.std_resid, data, to.std_resid);
    to.withdrawal_time = a.withdrawal_time;
    to.f_text = a.f_text;
    to.cochran_n = a.cochran_n;
    to.cochran_text = a.cochran_text;
    to.bartlett_text = a.bartlett_text;
    // These two are in order of rank, not of animal, so they go into flat arrays where entry i of
    // one belongs to entry i of the other.
    store_observations(a.sorted_resid, to.sorted_resid);
    store_observations(a.plot_pos, to.plot_pos);
    to.sw_w = a.sw_w;
    to.sw_above_table = a.sw_above_table;
    to.sw_text = a.sw_text;
}

}  // namespace dalcor
