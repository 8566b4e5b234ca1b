#include "cli/resultsjson.h"

#include <algorithm>
#include <string>

#include "cli/datasetjson.h"
#include "cli/jsonmembers.h"
#include "cli/regulatoryjson.h"
#include "data/limits.h"
#include "data/objectnames.h"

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

void per_group(JsonWriter& out, const DataSet& data, const GroupArray<double>& values) {
    out.begin_array();
    for (int g = 1; g <= groups_of(data); ++g) {
        out.number(values[g]);
    }
    out.end_array();
}

void per_animal(JsonWriter& out, const DataSet& data, const CellArray<double>& values) {
    out.begin_array();
    for (int g = 1; g <= groups_of(data); ++g) {
        out.begin_array();
        for (int a = 1; a <= size_of(data, g); ++a) {
            out.number(values[a][g]);
        }
        out.end_array();
    }
    out.end_array();
}

void per_observation(JsonWriter& out, const DataSet& data, const ObservationArray<double>& values) {
    out.begin_array();
    for (int j = 1; j <= observations_of(data); ++j) {
        out.number(values[j]);
    }
    out.end_array();
}

}  // namespace

void write_settings_json(JsonWriter& out, const AnalysisSettings& settings) {
    out.begin_object();
    out.key("factor");
    out.number(settings.factor);
    out.key("mrl");
    out.number(settings.mrl);
    out.key("tmax");
    out.number(settings.tmax);
    out.key("z_value");
    out.number(settings.z_value);
    out.end_object();
}

void write_results_json(JsonWriter& out, const AppState& state) {
    const DataSet& data = state.data;
    const AnalysisResults& r = state.results;
    JsonMembers m;
    const auto number = [&m](std::string_view name, const double& value) {
        m.add(name, [&value](JsonWriter& w) { w.number(value); });
    };
    const auto optional = [&m](std::string_view name, const std::optional<double>& value) {
        m.add(name, [&value](JsonWriter& w) { write_number(w, value); });
    };
    const auto text = [&m](std::string_view name, const std::string& value) {
        m.add(name, [&value](JsonWriter& w) { w.string(value); });
    };
    const auto groups = [&](std::string_view name, const GroupArray<double>& values) {
        m.add(name, [&data, &values](JsonWriter& w) { per_group(w, data, values); });
    };
    const auto animals = [&](std::string_view name, const CellArray<double>& values) {
        m.add(name, [&data, &values](JsonWriter& w) { per_animal(w, data, values); });
    };
    const auto observations = [&](std::string_view name, const ObservationArray<double>& values) {
        m.add(name, [&data, &values](JsonWriter& w) { per_observation(w, data, values); });
    };
    // Null unless the residuals are defined.
    const auto residuals = [&](std::string_view name, JsonMembers::Write write) {
        m.add(name, [&r, write](JsonWriter& w) { r.residuals_defined ? write(w) : w.null(); });
    };

    m.add("obs", [&](JsonWriter& w) {
        w.begin_array();
        for (int k = 1; k <= 3; ++k) {
            per_observation(w, data, r.obs[k]);
        }
        w.end_array();
    });
    animals("corr_conc", r.corr_conc);
    number("sum_t", r.sum_t);
    number("sum_y", r.sum_y);
    number("sum_tt", r.sum_tt);
    number("sum_yy", r.sum_yy);
    number("sum_ty", r.sum_ty);
    number("mean_t", r.mean_t);
    number("slope", r.slope);
    number("icpt", r.icpt);
    optional("corr", r.corr);
    animals("fitted", r.fitted);
    groups("group_mean_y", r.group_mean_y);
    groups("group_mean_fit", r.group_mean_fit);
    groups("group_mean_t", r.group_mean_t);
    groups("group_var", r.group_var);
    number("max_group_var", r.max_group_var);
    number("sstot", r.sstot);
    number("sspe", r.sspe);
    number("ssreg", r.ssreg);
    number("sslof", r.sslof);
    number("msreg", r.msreg);
    optional("mslof", r.mslof);
    optional("mspe", r.mspe);
    number("sxy", r.sxy);
    number("sxx", r.sxx);
    optional("f_lof", r.f_lof);
    optional("cochran_c", r.cochran_c);
    number("pooled_ss", r.pooled_ss);
    number("sum_inv_df", r.sum_inv_df);
    optional("bartlett", r.bartlett);
    residuals("std_resid", [&](JsonWriter& w) { per_animal(w, data, r.std_resid); });
    number("withdrawal_time", r.withdrawal_time);
    text("f_text", r.f_text);
    m.add("cochran_n", [&r](JsonWriter& w) { w.integer(r.cochran_n); });
    text("cochran_text", r.cochran_text);
    text("bartlett_text", r.bartlett_text);
    residuals("sorted_resid", [&](JsonWriter& w) { per_observation(w, data, r.sorted_resid); });
    observations("plot_pos", r.plot_pos);
    optional("sw_w", r.sw_w);
    text("sw_text", r.sw_text);
    m.write(out);
}

void write_fields_json(JsonWriter& out, const RunOutcome& outcome) {
    JsonMembers fields;
    const bool filled = outcome.kind == RunOutcome::Kind::Computed;
    for (size_t i = 0; i < kResultBoxes.size(); ++i) {
        fields.add(kResultBoxes[i], [&outcome, filled, i](JsonWriter& w) {
            w.string(filled ? std::string_view(outcome.boxes[i]) : std::string_view());
        });
    }
    fields.add(names::kText17, [&outcome](JsonWriter& w) { w.string(outcome.text17); });
    fields.write(out);
}

void write_analysis_json(JsonWriter& out, const AppState& state, const RunOutcome& outcome,
                         const std::string* file) {
    out.begin_object();
    if (file) {
        out.key("file");
        out.string(*file);
    }
    JsonMembers m;
    m.add("dataset", [&](JsonWriter& w) { write_dataset_json(w, state.data); });
    m.add("settings", [&](JsonWriter& w) { write_settings_json(w, state.settings); });
    m.add("results", [&](JsonWriter& w) { write_results_json(w, state); });
    m.add("fields", [&](JsonWriter& w) { write_fields_json(w, outcome); });
    m.add("regulatory", [&](JsonWriter& w) {
        write_regulatory_json(w, regulatory::compute_regulatory_figures(state));
    });
    m.add("message", [&](JsonWriter& w) {
        if (outcome.message) {
            w.string(outcome.message->text);
        } else {
            w.null();
        }
    });
    m.write_into(out);
    out.end_object();
}

}  // namespace dalcor::cli
