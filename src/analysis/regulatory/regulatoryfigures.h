#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "analysis/linefit.h"

#include "data/records.h"

// The figures an assessor derives from a completed run: the withdrawal period in whole days,
// the withdrawal time by the exact (noncentral t) tolerance limit, exact p-values of the four
// tests and a Shapiro-Wilk test for any number of animals. Every figure that cannot be given is
// none, with a note that says why; none of them is ever NaN.
namespace dalcor::regulatory {

// Notes that say why a figure is missing or how it was found.
inline constexpr const char* kNoCompletedRun = "no completed analysis run";
inline constexpr const char* kNoTimeUpToTmax = "no time up to tmax has its limit below the MRL";
inline constexpr const char* kTmaxOutOfRange = "tmax outside the range of the time grid";
inline constexpr const char* kResidualsNegligible =
    "residual standard deviation negligible: the residuals hold no information";
inline constexpr const char* kStatisticUndefined = "statistic undefined";
inline constexpr const char* kSwBeyondTable =
    "table covers at most 50 animals; exact p-value from Royston's approximation";
inline constexpr const char* kRoystonBeyondRange =
    "Royston's approximation is made for 3 to 5000 animals";
inline constexpr const char* kCochranUnequalSizes =
    "group sizes differ: p-value for the mean group size, approximate";
inline constexpr const char* kCochranUpperBound = "C not above 1/2: the p-value is an upper bound";
// Time points whose values are all equal.
inline constexpr const char* kGroupWithoutVariance =
    "the values of a time point are all equal: a group variance of 0 has no logarithm";
inline constexpr const char* kNoGroupVariance =
    "the values of every time point are all equal: no group variance to compare";

// One test as the summary shows it: the run's statistic, its degrees of freedom as the Results
// window writes them, the table class the run gave, and the exact p-value.
struct TestFigures {
    std::optional<double> statistic;
    int df1 = 0;
    int df2 = 0;  // 0 where the test has one number of degrees of freedom
    std::string table_class;
    std::optional<double> p;
    std::string note;  // empty when there is nothing to add
};

struct RegulatoryFigures {
    bool available = false;  // false: no completed run; every figure is none
    double coverage = 0;     // P, 0.95 or 0.99 (0 when unknown)
    double confidence = 0.95;

    // The program's withdrawal time (its own formula) and its period in days.
    std::optional<double> withdrawal_time;
    std::optional<int> withdrawal_period_days;

    // The same by the exact tolerance limit.
    std::optional<double> exact_withdrawal_time;
    std::optional<int> exact_withdrawal_period_days;
    std::string exact_note;

    // Lack of fit: F on (G - 2, N - G). Cochran: C with G and nu = cochran_n - 1, as the Results
    // window shows them. Bartlett: chi-square on G - 1. Shapiro-Wilk: W of the run's table
    // method (none above 50 animals) on N.
    TestFigures lack_of_fit;
    TestFigures cochran;
    TestFigures bartlett;
    TestFigures shapiro_wilk_table;
    bool cochran_approximate = false;  // group sizes differ
    bool cochran_upper_bound = false;  // C not above 1/2

    // Royston's W and p-value on the standardised residuals, for any N from 3 to 105.
    std::optional<double> shapiro_wilk_w;
    std::optional<double> shapiro_wilk_p;
    std::string shapiro_wilk_note;
};

// What the figures read of a completed run (not rising, every statistic computed).
struct CompletedRun {
    int groups = 0;
    bool equal_group_sizes = true;
    Percentile percentile = Percentile::P95;
    double mrl = 0;
    LineFit fit;
    std::span<const double> times;    // per animal, as fitted
    std::span<const double> ln_conc;  // per animal, as fitted
    std::span<const double> sorted_resid;
    bool residuals_defined = false;
    std::optional<double> withdrawal_time;  // the program's, none up to tmax
    std::optional<double> f_lof;
    std::string_view f_text;
    std::optional<double> cochran_c;
    int cochran_n = 0;
    std::string_view cochran_text;
    std::optional<double> bartlett;
    std::string_view bartlett_text;
    int groups_without_variance = 0;  // time points whose values are all equal
    std::optional<double> sw_w;
    std::string_view sw_text;
};

// The figures of a completed run with the tmax of its withdrawal-time scan.
RegulatoryFigures regulatory_figures(const CompletedRun& run, double tmax);

// The figures for the run whose results are given, with the tmax of its withdrawal-time scan.
// The caller makes sure the run still matches the data and settings shown (as the plots do);
// the figures come from results.input and the results alone.
RegulatoryFigures compute_regulatory_figures(const AnalysisResults& results, double tmax);

// The same for the run in the state, with the state's tmax.
RegulatoryFigures compute_regulatory_figures(const AppState& state);

}  // namespace dalcor::regulatory
