/*
 * Wraps one data set as a study with a single tissue and passes that to analyse_sensitivity at
 * index 0; a failed tissue conversion or an unmatched z value returns its error first.
 */
#include "analysis/study/datasetsensitivity.h"

#include "data/study/studyqv.h"

namespace dalcor::study {

Expected<Sensitivity> data_set_sensitivity(const DataSet& data, const AnalysisSettings& settings) {
    Expected<Tissue> tissue = data_set_tissue(data, settings.mrl);
    if (!tissue) {
        return unexpected(tissue.error());
    }
    Study study;
    // Compared exactly, so z_value must hold one of the two constants itself, not a rounded form.
    if (settings.z_value == kZ95) {
        study.percentile = 95;
    } else if (settings.z_value == kZ99) {
        study.percentile = 99;
    } else {
        return unexpected("no percentile chosen (95% or 99%)");
    }
    tissue->factor = settings.factor;
    tissue->tmax = settings.tmax;
    study.experiment = data.exp_no;
    study.date = data.exp_date;
    study.species = data.species;
    study.tissues.push_back(std::move(*tissue));
    return analyse_sensitivity(study, 0);
}

}  // namespace dalcor::study
