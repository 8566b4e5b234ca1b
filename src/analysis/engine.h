#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/linefit.h"
#include "analysis/regulatory/regulatoryfigures.h"
#include "data/depletiondata.h"
#include "data/expected.h"
#include "data/records.h"

// The analysis of one tissue as a pure function: the measurements and the settings in, every
// figure out. No state outside its arguments, so that any number of analyses (tissues, rules for
// values below the limit, animals or groups left out) may run at once on several threads.
// Any number of groups and animals; a verdict whose published table does not reach the shape is
// "perform manually", as for any statistic the data leave undefined.
namespace dalcor {

struct EngineSettings {
    double factor = 1;                        // multiplies every concentration before the logarithm
    double mrl = 0;                           // no withdrawal time for an MRL not above 0
    Percentile percentile = Percentile::P95;  // that the tolerance limit covers
    double tmax = 0;                          // the end of the withdrawal-time scans
    bool regulatory = true;  // also the exact tolerance limit, exact p-values and Royston's W
};

// Per-animal vectors hold one entry an animal, group after group in the order given.
struct Regression {
    std::vector<double> times;
    std::vector<double> corr_conc;  // concentration times the factor
    std::vector<double> ln_conc;
    double sum_t = 0, sum_y = 0, sum_tt = 0, sum_yy = 0, sum_ty = 0;
    double mean_t = 0;
    double slope = 0, icpt = 0;
    std::optional<double> corr;
};

struct GroupFigures {
    double mean_y = 0;
    double mean_fit = 0;
    double mean_t = 0;
    double variance = 0;
};

struct Analysis {
    Regression regression;
    std::vector<double> fitted;  // per animal
    std::vector<GroupFigures> groups;
    double max_group_var = 0;
    double sstot = 0, sspe = 0, ssreg = 0, sslof = 0;
    double msreg = 0;
    std::optional<double> mslof, mspe;
    double sxy = 0;
    double sxx = 0;
    std::optional<double> f_lof;
    std::optional<double> cochran_c;
    double pooled_ss = 0, sum_inv_df = 0;
    std::optional<double> bartlett;
    // False when sxy is 0: the standardised residuals are undefined and held as 0s.
    bool residuals_defined = false;
    bool residuals_negligible = false;      // rounding noise only
    std::vector<double> std_resid;          // per animal
    std::optional<double> withdrawal_time;  // none up to tmax
    std::string f_text;
    int cochran_n = 0;  // the group size Cochran's table is read for
    std::string cochran_text;
    std::string bartlett_text;
    std::vector<double> sorted_resid;  // ascending
    std::vector<double> plot_pos;      // in percent, for sorted_resid
    std::optional<double> sw_w;        // undefined above the 50 animals of the table too
    bool sw_above_table = false;       // more animals than the table of coefficients holds
    std::string sw_text;
    regulatory::RegulatoryFigures regulatory;  // with EngineSettings::regulatory
};

// Why the data cannot be analysed, in the program's message text. A rising line keeps its
// regression, which the windows still show.
struct AnalysisRefusal {
    std::string message;
    std::optional<Regression> rising;
};

using AnalysisOutcome = Expected<Analysis, AnalysisRefusal>;

AnalysisOutcome analyse(const DepletionData& data, const EngineSettings& settings);

// The fitted line of an analysis, as the withdrawal-time scan, the exact limit and the drawn
// tolerance curve (drawn_tolerance_limit) read it.
LineFit fitted_line(const Analysis& analysis);

}  // namespace dalcor
