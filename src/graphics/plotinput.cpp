#include "graphics/plotinput.h"

#include <algorithm>

#include "analysis/engine.h"

namespace dalcor {

namespace {

// An analysis belongs to the data when it holds one value an animal in each per-animal vector.
bool analysis_of(const Analysis& analysis, const DepletionData& data) {
    std::size_t animals = 0;
    for (const TimeGroup& group : data.groups) {
        animals += group.conc.size();
    }
    return analysis.regression.corr_conc.size() == animals && analysis.fitted.size() == animals &&
           analysis.std_resid.size() == animals && analysis.sorted_resid.size() == animals &&
           analysis.plot_pos.size() == animals;
}

}  // namespace

PlotInput plot_input(const AppState& state) {
    const AnalysisSettings& settings = state.settings;
    PlotInput in;
    in.factor = settings.factor;
    in.mrl = settings.mrl;
    in.percentile = settings.percentile;
    in.scales = {settings.tmax, settings.log_cmax, settings.dev_xmax};
    in.texts = state.texts;

    const AnalysisResults& r = state.results;
    const AnalysedInput& analysed = r.input;
    in.analysed = analysed.present;
    if (!in.analysed) {
        return in;
    }
    in.residuals_defined = r.residuals_defined;
    in.line = {analysed.ntot, r.sum_t, r.sum_tt, r.mean_t, r.slope, r.icpt, r.sxx, r.sxy};
    // The records hold at most 7 groups of 15 animals, whatever their counts claim.
    for (int g = 1; g <= std::min(analysed.gtot, kMaxGroups); ++g) {
        PlotGroup group;
        group.time = analysed.group_time[g];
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
