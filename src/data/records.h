#pragma once

#include <array>
#include <optional>
#include <string>

#include "data/limits.h"
#include "data/percentile.h"

// The program-wide records. They live in one AppState that main creates and hands to every
// window by reference; each test builds a fresh one. Field names are those used throughout the
// program. All arrays are 1-based: group index g runs 1..7, animal index a 1..15.
namespace dalcor {

template <typename T>
using GroupArray = std::array<T, kMaxGroups + 1>;  // [g], g = 1..7

template <typename T>
using CellArray = std::array<GroupArray<T>, kMaxAnimals + 1>;  // [a][g]

template <typename T>
using ObservationArray = std::array<T, kMaxObservations + 1>;  // [j], j = 1..105

// The file whose bytes a data set was read from or last written to, named by the SHA-256 of those
// bytes. Reports name the data's source by it, never by DataSet.path, which after "new file" or
// a change still names the file that "save file" would write.
struct SourceFile {
    std::string path;
    std::string sha256;  // 64 lower-case hexadecimal digits
};

// What the reports and the summary write as the file of data that no file holds.
inline constexpr const char* kNotSaved = "not saved";

// The loaded or typed-in residue depletion study.
struct DataSet {
    std::string exp_no;
    std::string exp_date;
    std::string species;
    std::string tissue;
    int ntot = 0;  // total number of animals; 0 = no data set
    int gtot = 0;  // number of groups, 0..7 in use
    GroupArray<int> group_size{};
    GroupArray<double> group_time{};
    CellArray<double>
        conc{};        // conc[a][g]; never wiped, cells beyond the valid ones keep old values
    std::string path;  // full path of the data file that "save file" writes to
    // Set by a read and a save; emptied by every change of the data set, so that no report
    // presents a file as the source of data it does not hold.
    std::optional<SourceFile> source;
};

// The concentrations are never wiped, and a first concentration of 0 has always meant that no
// data set is in memory: the analysis and the plots refuse it as "no data".
inline bool has_data(const DataSet& data) {
    return data.conc[1][1] != 0;
}

// User settings that drive the analysis and the graphs. A field never given a value reads 0.
struct AnalysisSettings {
    double factor = 0;
    double mrl = 0;  // 0 = not set
    double tmax = 0;
    int log_cmax = 0;
    double dev_xmax = 0;
    Percentile percentile = Percentile::P95;
};

// The three-state flags keep the values they are stored and described with, so that -1, 0 and 1
// still mean what they always meant; the names say it in the code.
enum class DisclaimerShown : int { No = -1, Yes = 1 };
// Only Curves draws the fitted curve, the tolerance-limit curve and their markers.
enum class DrawFit : int { AfterRead = -1, AfterChange = 0, Curves = 1 };
// -1 until a data set has been read or accepted once in this run of the program.
enum class FileLoaded : int { Never = -1, Once = 1 };

struct StateFlags {
    // True while the result boxes show the results of the data and settings in memory.
    bool analysed = false;
    // True while a new data set is being typed in (from "new file" until the grid's OK or
    // Cancel).
    bool new_data = false;
    DisclaimerShown disclaimer_shown = DisclaimerShown::No;
    DrawFit draw_fit = DrawFit::AfterChange;
    FileLoaded file_loaded = FileLoaded::Never;
    // True until a data set has been read or accepted: the start window's state.
    bool start_state = true;
    // True while the data set in memory is the study read from or last saved to DataSet.path,
    // edited since or not (DataSet.source says whether the file still holds it). While it is
    // false the save commands ask for a name, so that a new data set never silently overwrites
    // the file of the previous study.
    bool path_holds_data = false;
};

// What a run analysed, so that plots and reports only ever show results that belong to the data
// and settings in memory.
struct AnalysedInput {
    bool present = false;
    int ntot = 0;
    int gtot = 0;
    GroupArray<int> group_size{};
    GroupArray<double> group_time{};
    CellArray<double> conc{};  // only the valid cells are copied; the others stay 0
    double factor = 0;
    double mrl = 0;
    Percentile percentile = Percentile::P95;
    double tmax = 0;  // the end of the withdrawal-time search
};

// Everything one analysis run produces. A statistic whose formula cannot be evaluated for the
// data is undefined: an empty optional, never NaN or infinity.
struct AnalysisResults {
    std::array<ObservationArray<double>, 4> obs{};  // obs[k][j], k = 1 time, 2 corr. conc., 3 y
    CellArray<double> corr_conc{};
    double sum_t = 0, sum_y = 0, sum_tt = 0, sum_yy = 0, sum_ty = 0;
    double mean_t = 0;
    double slope = 0, icpt = 0;
    std::optional<double> corr;
    CellArray<double> fitted{};
    GroupArray<double> group_mean_y{}, group_mean_fit{}, group_mean_t{};
    GroupArray<double> group_var{};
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
    bool residuals_defined =
        false;  // false when sxy is 0: std_resid and what follows are undefined
    CellArray<double> std_resid{};
    std::optional<double> withdrawal_time;  // none found up to tmax
    std::string f_text;
    int cochran_n = 0;
    std::string cochran_text;
    std::string bartlett_text;
    ObservationArray<double> sorted_resid{};
    ObservationArray<double> plot_pos{};
    std::optional<double> sw_w;   // undefined above the table too: see sw_above_table
    bool sw_above_table = false;  // more animals than the table of coefficients holds
    std::string sw_text;
    AnalysedInput input;  // what the last completed run analysed
    // True once a run has computed, even when its regression rose: "no analysis" is decided by
    // this, never by the value of a result (an intercept may well be exactly 0).
    bool run_done = false;
};

// The withdrawal time as the box, the listing and the JSON output write it: -1 when none was
// found up to tmax.
inline double shown_withdrawal_time(const AnalysisResults& results) {
    return results.withdrawal_time.value_or(-1);
}
// W as the box, the listing and the JSON output write it: -1 above the table.
inline std::optional<double> shown_sw_w(const AnalysisResults& results) {
    return results.sw_above_table ? std::optional<double>(-1) : results.sw_w;
}
// The withdrawal-time box's text: whatever text the box is given, it shows the run's time.
std::string withdrawal_time_text(const AnalysisResults& results);

// Three free texts written on the total curve plot and the preview graph; never stored in files.
struct PlotTexts {
    std::string x_text;
    std::string y_text;
    std::string centre_text;
};

// The one aggregate of program-wide records.
struct AppState {
    DataSet data;
    AnalysisSettings settings;
    StateFlags flags;
    AnalysisResults results;
    PlotTexts texts;
};

// Initial values set when the start window opens.
void apply_start_values(AppState& state);

// The resets of "new file" and "open file", in their fixed order.
void reset_for_new_file(AppState& state);
void reset_for_open_file(AppState& state);

// What a result must have been computed from to count as current.
enum class ResultBasis {
    Data,         // data set and factor: a plot on the screen stays open
    DataAndTmax,  // and tmax: the plots may be shown
    Everything,   // and MRL and percentile: the report may be printed and the boxes look current
};

// True when the last completed run analysed exactly what `basis` names as it is now in memory.
bool results_match(const AppState& state, ResultBasis basis);

// The plots' condition (ResultBasis::Data); with `with_settings` the report's
// (ResultBasis::Everything).
bool results_match_data(const AppState& state, bool with_settings = false);

// Copies what a run analyses into results.input.
void record_analysed_input(AppState& state);

// True when every group in use has 2..15 animals, at most 7 groups, and ntot is their sum.
bool shape_is_consistent(const DataSet& data);

}  // namespace dalcor
