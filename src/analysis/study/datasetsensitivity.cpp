/*
 * Wraps one data set as the only tissue of a temporary study and analyses that tissue, handing
 * back the conversion's error unchanged when no tissue results.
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
    study.percentile = settings.percentile;
    // The conversion is given only the MRL, so factor and tmax are filled in here.
    tissue->factor = settings.factor;
    tissue->tmax = settings.tmax;
    study.experiment = data.exp_no;
    study.date = data.exp_date;
    study.species = data.species;
    study.tissues.push_back(std::move(*tissue));
    return analyse_sensitivity(study, 0);
}

}  // namespace dalcor::study
