#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "analysis/linefit.h"
#include "data/depletiondata.h"
#include "data/records.h"
#include "data/study/study.h"

// What the three plots read: the analysed groups, the fitted line, the residuals and their
// ranks, the settings that place them and the free texts. Built once, from the program's records
// or from the engine's analysis of any number of groups and animals, and read, never written, by
// every drawing.
namespace dalcor {

// The engine's (analysis/engine.h), declared only, so that the drawings' headers do not bring
// the engine's declarations into every window.
struct Analysis;
struct EngineSettings;

// One group as it was analysed: one entry per animal, in the order given.
struct PlotGroup {
    double time = 0;
    std::vector<double> corr_conc;  // concentration times the factor
    std::vector<double> fitted;     // the fitted line's value at the group's time (ln scale)
    std::vector<double> std_resid;  // standardised residual
    // For a study's tissue: each animal's identifier and whether its value came from a limit
    // alone (every assay below it); empty otherwise.
    std::vector<QString> animal_ids;
    std::vector<bool> below_limit;
};

// Where the axes end: the total curve's time axis at tmax, its concentration axis at
// 10^log_cmax, the deviation plot's time axis at dev_xmax.
// The concentration axis spans `decades` decades below 10^log_cmax; the deviation plot spans
// -dev_range to dev_range.
struct PlotScales {
    double tmax = 50;
    int log_cmax = 3;
    double dev_xmax = 50;
    int decades = 5;
    int dev_range = 5;
};

// How the plots' axes are chosen: fixed, as the Results window's settings set them, or fitted
// to the data, as the reports and the exported pictures draw them: every point, the MRL, the
// LOQ and the withdrawal time inside the frame, axis titles, values below a limit with a mark
// and a legend of their own, the LOQ as a line.
enum class PlotFrameChoice { Fixed, FittedToData };

struct PlotInput {
    // The figures of a completed run; without them the plots draw their frames, scales and texts.
    bool analysed = false;
    // False when the residual standard deviation is 0: no residuals to plot.
    bool residuals_defined = false;
    std::vector<PlotGroup> groups;
    double factor = 1;
    double mrl = 0;
    Percentile percentile = Percentile::P95;
    PlotScales scales;
    LineFit line;
    std::vector<double> sorted_resid;  // ascending
    std::vector<double> plot_pos;      // in percent, for sorted_resid
    PlotTexts texts;
    // The study's time unit, which the drawings' own texts do not name (the window names it
    // beside them: plot_time_axis_label); none for the records, whose times are days.
    std::optional<study::TimeUnit> time_unit;
    PlotFrameChoice frame = PlotFrameChoice::Fixed;
    // For a frame fitted to the data: the limit of quantification (times the factor, as the
    // concentrations are) and the axis titles.
    std::optional<double> loq;
    QString concentration_title;
    QString time_title;
};

// The same plots on axes fitted to the data (see PlotFrameChoice): the concentration axis from
// the decade at or below the lowest of the values, the MRL, the LOQ and the curves' start to the
// decade at or above the highest; the time axes to a round time at or after the later of the
// last sampling time and the withdrawal time (where the tolerance limit falls to the MRL); the
// deviation axis to the largest residual. `unit` names the concentrations' unit (empty when it
// is unknown, as for a ".qv" data set: "concentration"); the time axis is titled with the
// input's time unit, or "time" without one.
PlotInput fitted_to_data(PlotInput input, const QString& unit);

// The least of 1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6, 8 times a power of ten that is at least t, so
// that the tenths under a time axis read plainly (12, 24, 36, ...).
double round_time_above(double t);

// The plots of the last run in the records, on the current settings' scales and free texts.
PlotInput plot_input(const AppState& state);

// The plots of an engine analysis of `data` under `settings` (factor, MRL, z value), on the
// given scales, without free texts.
PlotInput plot_input(const Analysis& analysis, const DepletionData& data,
                     const EngineSettings& settings, const PlotScales& scales,
                     std::optional<study::TimeUnit> time_unit = std::nullopt);

// The plots' frames and scales only, for data the engine refused.
PlotInput plot_input_without_run(const EngineSettings& settings, const PlotScales& scales,
                                 std::optional<study::TimeUnit> time_unit = std::nullopt);

// "time (days)", "time (hours)": the time axis named beside a plot of a study.
QString plot_time_axis_label(study::TimeUnit unit);

}  // namespace dalcor
