/*
 * Turns one analysed tissue of a study into the input of a plot, and on request into the finished
 * picture. Scales come first: a tissue that fits the window keeps the scales of its own state,
 * while for others they are derived from the sampling times, concentrations and MRL. The report
 * input builds on the plain input, adds animal details and the quantification limit, and is then
 * fitted to the data.
 */
#include "graphics/tissueplot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/study/studyanalysis.h"

namespace dalcor {

namespace {

// The start values of the Results window's scales.
constexpr int kStartLogCmax = 3;
constexpr double kStartLowest = 0.01;  // the bottom of the five decades below 10^3

EngineSettings engine_settings(const study::Study& study, const study::Tissue& tissue) {
    EngineSettings settings;
    settings.factor = tissue.factor;
    settings.mrl = tissue.mrl;
    settings.tmax = tissue.tmax;
    settings.percentile = study.percentile;
    return settings;
}

// The smallest whole top decade, at least 1, whose power of ten reaches c.
int decade_above(double c) {
    // Expects c above 0, as the logarithm needs it. 1000 gives 3, 1200 gives 4 and 0.5 is raised
    // to 1. The check below makes up for a logarithm rounded just under a whole number.
    int top = static_cast<int>(std::ceil(std::log10(c)));
    if (std::pow(10.0, top) < c) {
        ++top;
    }
    return std::max(top, 1);
}

}  // namespace

PlotScales tissue_plot_scales(const study::Study& study, const study::TissueAnalysis& analysis) {
    if (analysis.fits_window) {
        const AnalysisSettings& settings = analysis.state.settings;
        return {settings.tmax, settings.log_cmax, settings.dev_xmax};
    }
    // An index outside the study's tissues throws here.
    const study::Tissue& tissue = study.tissues.at(analysis.index);
    double last_time = 0;
    double lowest = std::numeric_limits<double>::infinity();
    // Starting from the MRL keeps its line below the top of the axis even when the concentrations
    // are all lower.
    double highest = tissue.mrl > 0 ? tissue.mrl : 0;
    for (const TimeGroup& group : analysis.prepared.data().groups) {
        last_time = std::max(last_time, group.time);
        for (const double conc : group.conc) {
            const double c = conc * tissue.factor;
            // Values without a finite logarithm have no place on the axis and must not affect its
            // limits.
            if (c > 0 && std::isfinite(c)) {
                lowest = std::min(lowest, c);
                highest = std::max(highest, c);
            }
        }
    }
    PlotScales scales;
    scales.tmax = tissue.tmax > 0 ? tissue.tmax : round_time_above(std::max(last_time, 1.0));
    // A configured tmax shorter than the sampling period is widened, so that late groups stay
    // inside the frame.
    if (last_time > scales.tmax) {
        scales.tmax = round_time_above(last_time);
    }
    // The residuals stand at the time points only: their axis ends at the last of them.
    scales.dev_xmax = round_time_above(std::max(last_time, std::numeric_limits<double>::min()));
    const double top = std::pow(10.0, kStartLogCmax);
    // Moving the top also moves the bottom of the five decades. With a highest value of 50 and a
    // lowest of 0.004 the top becomes 2 and the axis reaches down to 0.001.
    if (highest > top || (lowest < kStartLowest && highest > 0)) {
        scales.log_cmax = decade_above(highest);
    } else {
        scales.log_cmax = kStartLogCmax;
    }
    return scales;
}

PlotInput tissue_plot_input(const study::Study& study, const study::TissueAnalysis& analysis) {
    const study::Tissue& tissue = study.tissues.at(analysis.index);
    const EngineSettings settings = engine_settings(study, tissue);
    const PlotScales scales = tissue_plot_scales(study, analysis);
    PlotInput input = analysis.analysis ? plot_input(*analysis.analysis, analysis.prepared.data(),
                                                     settings, scales, study.time_unit)
                                        : plot_input_without_run(settings, scales, study.time_unit);
    if (analysis.fits_window) {
        input.texts = analysis.state.texts;
    }
    return input;
}

PlotInput tissue_report_plot_input(const study::Study& study,
                                   const study::TissueAnalysis& analysis) {
    const study::Tissue& tissue = study.tissues.at(analysis.index);
    PlotInput input = tissue_plot_input(study, analysis);
    // The groups of the input are the prepared tissue's, animal for animal.
    const std::vector<study::PreparedGroup>& prepared = analysis.prepared.groups;
    for (std::size_t g = 0; g < input.groups.size() && g < prepared.size(); ++g) {
        PlotGroup& group = input.groups[g];
        const std::vector<study::PreparedAnimal>& animals = prepared[g].animals;
        // Ids and flags are matched to concentrations by position, so a group with differing
        // counts gets neither.
        if (animals.size() != group.corr_conc.size()) {
            continue;
        }
        for (const study::PreparedAnimal& animal : animals) {
            group.animal_ids.push_back(QString::fromStdString(animal.animal));
            group.below_limit.push_back(animal.censored);
        }
    }
    if (tissue.loq && *tissue.loq > 0) {
        // The limit is scaled by the same factor as the concentrations, to be comparable with
        // them.
        input.loq = *tissue.loq * tissue.factor;
    }
    // Fitting comes last because it takes over the completed input, limit and flags included.
    return fitted_to_data(std::move(input), QString::fromStdString(tissue.unit));
}

Canvas draw_tissue_plot(PlotPicture kind, const study::Study& study,
                        const study::TissueAnalysis& analysis, const DeviationOptions& deviation) {
    return draw_plot_picture(kind, tissue_report_plot_input(study, analysis), {}, deviation);
}

}  // namespace dalcor
