#include "cli/resultsjson.h"

#include <QJsonArray>
#include <QString>
#include <algorithm>

#include "cli/datasetjson.h"

namespace dalcor::cli {

namespace {

int groups_of(const DataSet& data) {
    return std::clamp(data.gtot, 0, kMaxGroups);
}

int size_of(const DataSet& data, int g) {
    return std::clamp(data.group_size[g], 0, kMaxAnimals);
}

int observations_of(const DataSet& data) {
    return std::clamp(data.ntot, 0, kMaxObservations);
}

QJsonArray per_group(const DataSet& data, const GroupArray<double>& values) {
    QJsonArray array;
    for (int g = 1; g <= groups_of(data); ++g) {
        array.append(json_number(values[g]));
    }
    return array;
}

QJsonArray per_animal(const DataSet& data, const CellArray<double>& values) {
    QJsonArray groups;
    for (int g = 1; g <= groups_of(data); ++g) {
        QJsonArray animals;
        for (int a = 1; a <= size_of(data, g); ++a) {
            animals.append(json_number(values[a][g]));
        }
        groups.append(animals);
    }
    return groups;
}

QJsonArray per_observation(const DataSet& data, const ObservationArray<double>& values) {
    QJsonArray array;
    for (int j = 1; j <= observations_of(data); ++j) {
        array.append(json_number(values[j]));
    }
    return array;
}

}  // namespace

QJsonObject settings_json(const AnalysisSettings& settings) {
    QJsonObject object;
    object["factor"] = json_number(settings.factor);
    object["mrl"] = json_number(settings.mrl);
    object["tmax"] = json_number(settings.tmax);
    object["z_value"] = json_number(settings.z_value);
    return object;
}

QJsonObject results_json(const AppState& state) {
    const DataSet& data = state.data;
    const AnalysisResults& r = state.results;
    const QJsonValue null(QJsonValue::Null);
    QJsonObject o;
    o["obs"] = QJsonArray{per_observation(data, r.obs[1]), per_observation(data, r.obs[2]),
                          per_observation(data, r.obs[3])};
    o["corr_conc"] = per_animal(data, r.corr_conc);
    o["sum_t"] = json_number(r.sum_t);
    o["sum_y"] = json_number(r.sum_y);
    o["sum_tt"] = json_number(r.sum_tt);
    o["sum_yy"] = json_number(r.sum_yy);
    o["sum_ty"] = json_number(r.sum_ty);
    o["mean_t"] = json_number(r.mean_t);
    o["slope"] = json_number(r.slope);
    o["icpt"] = json_number(r.icpt);
    o["corr"] = json_number(r.corr);
    o["fitted"] = per_animal(data, r.fitted);
    o["group_mean_y"] = per_group(data, r.group_mean_y);
    o["group_mean_fit"] = per_group(data, r.group_mean_fit);
    o["group_mean_t"] = per_group(data, r.group_mean_t);
    o["group_var"] = per_group(data, r.group_var);
    o["max_group_var"] = json_number(r.max_group_var);
    o["sstot"] = json_number(r.sstot);
    o["sspe"] = json_number(r.sspe);
    o["ssreg"] = json_number(r.ssreg);
    o["sslof"] = json_number(r.sslof);
    o["msreg"] = json_number(r.msreg);
    o["mslof"] = json_number(r.mslof);
    o["mspe"] = json_number(r.mspe);
    o["sxy"] = json_number(r.sxy);
    o["sxx"] = json_number(r.sxx);
    o["f_lof"] = json_number(r.f_lof);
    o["cochran_c"] = json_number(r.cochran_c);
    o["pooled_ss"] = json_number(r.pooled_ss);
    o["sum_inv_df"] = json_number(r.sum_inv_df);
    o["bartlett"] = json_number(r.bartlett);
    o["std_resid"] = r.residuals_defined ? QJsonValue(per_animal(data, r.std_resid)) : null;
    o["withdrawal_time"] = json_number(r.withdrawal_time);
    o["f_text"] = QString::fromStdString(r.f_text);
    o["cochran_n"] = r.cochran_n;
    o["cochran_text"] = QString::fromStdString(r.cochran_text);
    o["bartlett_text"] = QString::fromStdString(r.bartlett_text);
    o["sorted_resid"] =
        r.residuals_defined ? QJsonValue(per_observation(data, r.sorted_resid)) : null;
    o["plot_pos"] = per_observation(data, r.plot_pos);
    o["sw_w"] = json_number(r.sw_w);
    o["sw_text"] = QString::fromStdString(r.sw_text);
    return o;
}

QJsonObject fields_json(const RunOutcome& outcome) {
    QJsonObject fields;
    const bool filled = outcome.kind == RunOutcome::Kind::Computed;
    for (size_t i = 0; i < kResultBoxes.size(); ++i) {
        fields[kResultBoxes[i]] = filled ? QString::fromStdString(outcome.boxes[i]) : QString();
    }
    fields["Text17"] = QString::fromStdString(outcome.text17);
    return fields;
}

QJsonObject analysis_json(const AppState& state, const RunOutcome& outcome) {
    QJsonObject object;
    object["dataset"] = dataset_json(state.data);
    object["settings"] = settings_json(state.settings);
    object["results"] = results_json(state);
    object["fields"] = fields_json(outcome);
    object["message"] = outcome.message ? QJsonValue(QString::fromStdString(outcome.message->text))
                                        : QJsonValue(QJsonValue::Null);
    return object;
}

}  // namespace dalcor::cli
