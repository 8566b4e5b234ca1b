/*
 * Writes the state of a finished run as JSON, straight into the caller's JsonWriter.
 * write_analysis_json builds the outer object and calls the other writers for its members, each of
 * which puts out one complete value after the key has been written. Results come from AppState,
 * while the box texts and the message come from RunOutcome, so both must belong to the same run.
 * Member order is fixed by the order of the calls, except for the boxes, which are sorted once.
 */
#include "cli/resultsjson.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/datasetjson.h"
#include "cli/regulatoryjson.h"
#include "data/limits.h"

namespace dalcor::cli {

namespace {

// Keeps a count taken from the data within the storage: a negative ntot gives 0 and so an empty
// array, one above kMaxObservations gives kMaxObservations.
int observations_of(const DataSet& data) {
    return std::clamp(data.ntot, 0, kMaxObservations);
}

// Observations are stored from index 1, so element 0 is skipped: with ntot 3 the array holds
// elements 1, 2 and 3.
void per_observation(JsonWriter& out, const DataSet& data, const ObservationArray<double>& values) {
    out.number_array(std::span(values).subspan(1, static_cast<size_t>(observations_of(data))));
}

}  // namespace

void write_settings_json(JsonWriter& out, const AnalysisSettings& settings) {
    out.begin_object();
    out.key("factor");
    out.number(settings.factor);
    out.key("mrl");
    out.number(settings.mrl);
    out.key("percentile");
    // The percentage and z_value below both derive from the one percentile setting, so they cannot
    // disagree.
    out.integer(percent_of(settings.percentile));
    out.key("tmax");
    out.number(settings.tmax);
    out.key("z_value");
    out.number(z_of(settings.percentile));
    out.end_object();
}

// The lambdas pair a key with its value, so that neither is written without the other. A new
// member has to be put by hand at its place in byte order.
void write_results_json(JsonWriter& out, const AppState& state) {
    const DataSet& data = state.data;
    const AnalysisResults& r = state.results;
    const auto number = [&out](std::string_view name, double value) {
        out.key(name);
        out.number(value);
    };
    const auto optional = [&out](std::string_view name, const std::optional<double>& value) {
        out.key(name);
        write_number(out, value);
    };
    const auto text = [&out](std::string_view name, const std::string& value) {
        out.key(name);
        out.string(value);
    };
    const auto groups = [&](std::string_view name, const GroupArray<double>& values) {
        out.key(name);
        write_per_group(out, data, values);
    };
    const auto animals = [&](std::string_view name, const CellArray<double>& values) {
        out.key(name);
        write_per_animal(out, data, values);
    };

    // The members in byte order of their names, the order scripts have always seen.
    out.begin_object();
    optional("bartlett", r.bartlett);
    text("bartlett_text", r.bartlett_text);
    optional("cochran_c", r.cochran_c);
    out.key("cochran_n");
    out.integer(r.cochran_n);
    text("cochran_text", r.cochran_text);
    optional("corr", r.corr);
    animals("corr_conc", r.corr_conc);
    optional("f_lof", r.f_lof);
    text("f_text", r.f_text);
    animals("fitted", r.fitted);
    groups("group_mean_fit", r.group_mean_fit);
    groups("group_mean_t", r.group_mean_t);
    groups("group_mean_y", r.group_mean_y);
    groups("group_var", r.group_var);
    number("icpt", r.icpt);
    number("max_group_var", r.max_group_var);
    number("mean_t", r.mean_t);
    optional("mslof", r.mslof);
    optional("mspe", r.mspe);
    number("msreg", r.msreg);
    out.key("obs");
    out.begin_array();
    // The first index of obs also starts at 1, so the three arrays are obs[1] to obs[3].
    for (int k = 1; k <= 3; ++k) {
        per_observation(out, data, r.obs[k]);
    }
    out.end_array();
    out.key("plot_pos");
    per_observation(out, data, r.plot_pos);
    number("pooled_ss", r.pooled_ss);
    number("slope", r.slope);
    // The residuals are null unless defined.
    out.key("sorted_resid");
    // The key is already out, so the undefined case must still write a value; leaving it out would
    // break the object.
    if (r.residuals_defined) {
        per_observation(out, data, r.sorted_resid);
    } else {
        out.null();
    }
    number("sslof", r.sslof);
    number("sspe", r.sspe);
    number("ssreg", r.ssreg);
    number("sstot", r.sstot);
    out.key("std_resid");
    if (r.residuals_defined) {
        write_per_animal(out, data, r.std_resid);
    } else {
        out.null();
    }
    number("sum_inv_df", r.sum_inv_df);
    number("sum_t", r.sum_t);
    number("sum_tt", r.sum_tt);
    number("sum_ty", r.sum_ty);
    number("sum_y", r.sum_y);
    number("sum_yy", r.sum_yy);
    text("sw_text", r.sw_text);
    optional("sw_w", shown_sw_w(r));
    number("sxx", r.sxx);
    number("sxy", r.sxy);
    number("withdrawal_time", shown_withdrawal_time(r));
    out.end_object();
}

namespace {

// The result boxes and the QV box, in byte order of their names.
struct FieldBox {
    // A view, not a copy: the text it refers to must live as long as the static table that holds
    // it.
    std::string_view name;
    int box;  // index in kResultBoxes; -1 for the QV box
};
using FieldOrder = std::array<FieldBox, kResultBoxes.size() + 1>;

// Built and sorted on the first call, then shared by all later ones; the initialisation of a local
// static is safe when several threads arrive together.
const FieldOrder& field_order() {
    static const FieldOrder order = [] {
        FieldOrder boxes;
        for (size_t i = 0; i < kResultBoxes.size(); ++i) {
            // The index is stored before sorting, so each name still leads to its own text in
            // outcome.boxes after the entries have moved.
            boxes[i] = {result_box_name(kResultBoxes[i]), static_cast<int>(i)};
        }
        boxes.back() = {kWithdrawalTimeBox, -1};
        // Compares bytes, so capitals sort before small letters whatever the locale; equal names
        // would keep their order in kResultBoxes.
        std::stable_sort(boxes.begin(), boxes.end(),
                         [](const FieldBox& a, const FieldBox& b) { return a.name < b.name; });
        return boxes;
    }();
    return order;
}

}  // namespace

void write_fields_json(JsonWriter& out, const RunOutcome& outcome) {
    // Unless the run was computed, the result boxes are written as empty strings and outcome.boxes
    // is not read. The QV box does not depend on this and always shows text17.
    const bool filled = outcome.kind == RunOutcome::Kind::Computed;
    out.begin_object();
    for (const FieldBox& field : field_order()) {
        out.key(field.name);
        if (field.box < 0) {
            out.string(outcome.text17);
        } else {
            out.string(filled ? std::string_view(outcome.boxes[field.box]) : std::string_view());
        }
    }
    out.end_object();
}

void write_analysis_json(JsonWriter& out, const AppState& state, const RunOutcome& outcome,
                         const std::string* file,
                         const std::function<void(JsonWriter&)>& sensitivity) {
    out.begin_object();
    // The file first in a batch, so that a line says at once which study it is; the other
    // members in byte order of their names.
    if (file) {
        out.key("file");
        out.string(*file);
    }
    out.key("dataset");
    write_dataset_json(out, state.data);
    out.key("fields");
    write_fields_json(out, outcome);
    out.key("message");
    if (outcome.message) {
        out.string(outcome.message->text);
    } else {
        out.null();
    }
    out.key("regulatory");
    // Computed once, since the same figures feed both the object and its note. The note's
    // temporary string lives until the call ends, long enough for the view passed on.
    const auto figures = regulatory::compute_regulatory_figures(state);
    write_regulatory_json(out, figures, "withdrawal_period_days",
                          withdrawal_note(figures, shortest_text(state.results.input.tmax)));
    out.key("results");
    write_results_json(out, state);
    // An empty function leaves the member out altogether; calling it would throw. A given one must
    // write exactly one value, because its key has just been written.
    if (sensitivity) {
        out.key("sensitivity");
        sensitivity(out);
    }
    out.key("settings");
    write_settings_json(out, state.settings);
    out.end_object();
}

}  // namespace dalcor::cli
