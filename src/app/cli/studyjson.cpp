/*
 * Turns a study, its analysis and its sensitivity figures into JSON, streamed in order through a
 * JsonWriter that the caller owns. write_study_json opens the outer object, writes the product's
 * periods, then passes through the analysed tissues and ends with the record. Tissues are matched
 * by index, so the study, the analysis and the sensitivities must belong together. The sensitivity
 * object is built by one function, which serves a tissue of a study as well as a single data set
 * wrapped as a study of one tissue. Absent values mostly become null, so that a reader finds the
 * same keys whatever the outcome.
 */
#include "cli/studyjson.h"
#include "data/study/audittrail.h"

#include <optional>
#include <string_view>

#include "cli/datasetjson.h"
#include "cli/regulatoryjson.h"
#include "cli/resultsjson.h"
#include "data/study/studyqv.h"

namespace dalcor::cli {

namespace {

using study::Periods;

// The test is for presence, not for value: a period of 0 is written as 0, and only an empty
// optional gives null.
void write_period(JsonWriter& out, const std::optional<int>& period) {
    if (period) {
        out.integer(*period);
    } else {
        out.null();
    }
}

// Adds two members to an object that the caller has already opened, so it must not be called
// directly inside an array.
void write_periods(JsonWriter& out, const Periods& periods) {
    out.key("withdrawal_period");
    write_period(out, periods.withdrawal_period);
    out.key("exact_withdrawal_period");
    write_period(out, periods.exact_withdrawal_period);
}

// For texts where empty means "nothing to say". Members that go straight to out.string, such as an
// exclusion's reason, keep an empty text as "" instead.
void write_text_or_null(JsonWriter& out, const std::string& text) {
    if (text.empty()) {
        out.null();
    } else {
        out.string(text);
    }
}

// {"animal": ID} or {"time": T}: what an exclusion or an influence row leaves out.
void write_left_out(JsonWriter& out, const std::optional<std::string>& animal,
                    const std::optional<double>& time) {
    // The animal takes precedence: the time is written only when no animal is set. Exactly one key
    // results either way, inside an object opened by the caller.
    if (animal) {
        out.key("animal");
        out.string(*animal);
    } else {
        out.key("time");
        write_number(out, time);
    }
}

void write_below_limit(JsonWriter& out, const study::Sensitivity& s) {
    out.begin_array();
    for (const study::RulePeriods& row : s.below_limit) {
        out.begin_object();
        out.key("rule");
        out.string(row.rule);
        write_periods(out, row.periods);
        // The note is held with the periods but is not written by write_periods, because the
        // influence rows and "without_exclusions" share that function and carry no note.
        out.key("note");
        write_text_or_null(out, row.periods.note);
        out.key("own");
        out.boolean(row.own);
        out.end_object();
    }
    out.end_array();
}

void write_influence(JsonWriter& out, const study::Sensitivity& s) {
    out.begin_array();
    for (const study::LeftOut& row : s.influence) {
        out.begin_object();
        // The left-out item gets an object of its own, which keeps its "animal" or "time" key
        // apart from the periods beside it in the row.
        out.key("left_out");
        out.begin_object();
        write_left_out(out, row.animal, row.time);
        out.end_object();
        write_periods(out, row.periods);
        out.end_object();
    }
    out.end_array();
}

void write_outliers(JsonWriter& out, const study::Sensitivity& s) {
    out.begin_array();
    for (const study::OutlierRow& row : s.outliers) {
        // Pairs a key with its value so that the two cannot come apart. These figures are plain
        // doubles, so they go directly to out.number and not through the optional handling of
        // write_number.
        const auto number = [&out](std::string_view name, double value) {
            out.key(name);
            out.number(value);
        };
        out.begin_object();
        out.key("animal");
        out.string(row.animal);
        number("time", row.time);
        number("studentised_residual", row.figure.studentised_residual);
        number("p", row.figure.p);
        number("p_bonferroni", row.figure.p_bonferroni);
        out.key("flagged");
        out.boolean(row.figure.flagged);
        out.end_object();
    }
    out.end_array();
}

// Tells two cases apart. Without a censored fit the whole value is null; with one whose maximum
// likelihood gave no fit, the object is still written, with null figures, "converged" false and
// the reason if there is one.
void write_censored_fit(JsonWriter& out, const study::Sensitivity& s) {
    if (!s.censored_fit) {
        out.null();
        return;
    }
    const auto& fit = s.censored_fit->maximum_likelihood.fit;
    // Takes a pointer to a member of CensoredFit, so the check for a missing fit stands in one
    // place and the fit is dereferenced only when it exists. Another figure of type double needs
    // just one more call below.
    const auto member = [&](std::string_view name, double CensoredFit::*field) {
        out.key(name);
        write_number(out, fit ? std::optional<double>((*fit).*field) : std::nullopt);
    };
    out.begin_object();
    member("intercept", &CensoredFit::intercept);
    member("slope", &CensoredFit::slope);
    member("sigma", &CensoredFit::sigma);
    member("se_intercept", &CensoredFit::se_intercept);
    member("se_slope", &CensoredFit::se_slope);
    member("log_likelihood", &CensoredFit::log_likelihood);
    out.key("converged");
    out.boolean(fit.has_value());
    out.key("reason");
    write_text_or_null(out, s.censored_fit->maximum_likelihood.reason);
    out.end_object();
}

void write_exclusions(JsonWriter& out, const std::vector<study::Exclusion>& exclusions) {
    out.begin_array();
    for (const study::Exclusion& exclusion : exclusions) {
        out.begin_object();
        write_left_out(out, exclusion.animal, exclusion.time);
        // Unlike most absent values here, a missing assay leaves its key out altogether, so a
        // reader must test for the key and not for null.
        if (exclusion.assay) {
            out.key("assay");
            out.integer(*exclusion.assay);
        }
        out.key("reason");
        out.string(exclusion.reason);
        out.key("date");
        out.string(exclusion.date);
        out.end_object();
    }
    out.end_array();
}

// Analysis and sensitivity must be those of this same tissue; nothing here checks it, and
// write_study_json ensures it by using one index for both the tissue and its sensitivity.
void write_tissue(JsonWriter& out, const study::Tissue& tissue,
                  const study::TissueAnalysis& analysis, const study::Sensitivity& sensitivity,
                  study::TimeUnit time_unit) {
    out.begin_object();
    out.key("tissue");
    out.string(tissue.name);
    out.key("mrl");
    out.number(tissue.mrl);
    out.key("animals");
    out.integer(analysis.prepared.animals());
    out.key("time_points");
    // The size is unsigned, and the cast makes the conversion to a signed integer explicit.
    out.integer(static_cast<long long>(analysis.prepared.groups.size()));
    out.key("data_rules");
    out.begin_array();
    for (const std::string& rule : analysis.prepared.rules) {
        out.string(rule);
    }
    out.end_array();
    out.key("reason");
    write_text_or_null(out, analysis.reason);
    out.key("extrapolated");
    write_text_or_null(out, study::extrapolation_name(study::extrapolation_of(analysis)));
    // A tissue beyond the ".qv" window has no run records to write; the engine's figures are
    // there for any computed tissue.
    out.key("results");
    if (analysis.fits_window) {
        write_results_json(out, analysis.state);
    } else {
        out.null();
    }
    out.key("regulatory");
    // Tested apart from fits_window above, so a computed tissue outside the window has null
    // "results" but a filled "regulatory".
    if (analysis.computed()) {
        write_regulatory_json(out, analysis.figures, "withdrawal_period", analysis.reason,
                              time_unit == study::TimeUnit::Hours);
    } else {
        out.null();
    }
    out.key("sensitivity");
    write_sensitivity_json(out, sensitivity);
    out.end_object();
}

}  // namespace

// Writes one complete value, so the caller has to write the key first, as write_tissue does with
// "sensitivity". The periods without exclusions are wrapped in an object here because
// write_periods writes bare members.
void write_sensitivity_json(JsonWriter& out, const study::Sensitivity& s) {
    out.begin_object();
    out.key("below_limit");
    write_below_limit(out, s);
    out.key("influence");
    write_influence(out, s);
    out.key("outliers");
    write_outliers(out, s);
    out.key("censored_fit");
    write_censored_fit(out, s);
    out.key("exclusions");
    write_exclusions(out, s.exclusions);
    out.key("without_exclusions");
    out.begin_object();
    write_periods(out, s.without_exclusions);
    out.end_object();
    out.end_object();
}

// Builds a temporary study with the data set as its only tissue, so that the analysis used for
// studies serves here too. A data set that cannot become a tissue gives null, which still
// completes the caller's key.
void write_data_set_sensitivity_json(JsonWriter& out, const AppState& state) {
    auto tissue = study::data_set_tissue(state.data, state.settings.mrl);
    if (!tissue) {
        out.null();
        return;
    }
    // The factor and tmax belong to the tissue and the percentile to the study. The tissue's own
    // settings must be in place before it is moved into the list below.
    tissue->factor = state.settings.factor;
    tissue->tmax = state.settings.tmax;
    study::Study one;
    one.percentile = state.settings.percentile;
    one.tissues.push_back(std::move(*tissue));
    // The index 0 names the only tissue, pushed just above.
    write_sensitivity_json(out, study::analyse_sensitivity(one, 0));
}

// The study's record: the files it was imported from, its audit trail, and what is wrong with the
// record in sentences (an empty list when it is whole).
void write_record_json(JsonWriter& out, const study::Study& study) {
    // Writes three members without braces of its own, so the caller's object must still be open.
    out.key("sources");
    out.begin_array();
    for (const study::SourceRecord& source : study.sources) {
        out.begin_object();
        // The list holds pointers to the strings, which avoids copying them, and its order is the
        // order of the keys in the output. The size is a number and so stands between two such
        // lists.
        for (const auto& [key, text] :
             {std::pair{"file", &source.file}, std::pair{"sha256", &source.sha256}}) {
            out.key(key);
            out.string(*text);
        }
        out.key("size");
        out.integer(static_cast<long long>(source.size));
        for (const auto& [key, text] :
             {std::pair{"options", &source.options}, std::pair{"program", &source.program},
              std::pair{"time", &source.time}, std::pair{"user", &source.user}}) {
            out.key(key);
            out.string(*text);
        }
        out.end_object();
    }
    out.end_array();
    out.key("audit_trail");
    out.begin_array();
    for (const study::AuditEntry& e : study.audit_trail) {
        out.begin_object();
        for (const auto& [key, text] :
             {std::pair{"time", &e.time}, std::pair{"user", &e.user},
              std::pair{"action", &e.action}, std::pair{"what", &e.what},
              std::pair{"old", &e.old_value}, std::pair{"new", &e.new_value},
              std::pair{"reason", &e.reason}, std::pair{"previous", &e.previous},
              std::pair{"content", &e.content}, std::pair{"sha256", &e.sha256}}) {
            out.key(key);
            out.string(*text);
        }
        out.end_object();
    }
    out.end_array();
    out.key("record_findings");
    out.begin_array();
    // The findings are worked out from the study at the time of writing, so they describe the same
    // sources and trail that were just written.
    for (const std::string& finding : study::audit_trail_findings(study)) {
        out.string(finding);
    }
    out.end_array();
}

void write_study_json(JsonWriter& out, const study::Study& study,
                      const study::StudyAnalysis& analysis,
                      const std::vector<study::Sensitivity>& sensitivities) {
    out.begin_object();
    out.key("time_unit");
    out.string(study::unit_name(study.time_unit));
    out.key("withdrawal_period");
    write_period(out, analysis.withdrawal_period);
    out.key("exact_withdrawal_period");
    write_period(out, analysis.exact_withdrawal_period);
    // The two members in days exist only for a study in hours; for other units the keys are
    // absent, not null.
    if (study.time_unit == study::TimeUnit::Hours) {
        out.key("withdrawal_period_days");
        write_period(out, study::covering_days(analysis.withdrawal_period, study.time_unit));
        out.key("exact_withdrawal_period_days");
        write_period(out, study::covering_days(analysis.exact_withdrawal_period, study.time_unit));
    }
    out.key("deciding_tissue");
    if (analysis.deciding_tissue) {
        // The deciding tissue is an index into the study's list of tissues, so the analysis must
        // come from this study with its tissues in unchanged order.
        out.string(study.tissues[*analysis.deciding_tissue].name);
    } else {
        out.null();
    }
    out.key("extrapolated");
    write_text_or_null(out, study::extrapolation_name(study::product_extrapolation(analysis)));
    out.key("tissues");
    out.begin_array();
    for (const study::TissueAnalysis& tissue : analysis.tissues) {
        // The index held by the analysis picks both the name and the sensitivity: with index 2,
        // the third tissue goes with sensitivities[2]. The vector must therefore reach at least to
        // the largest index, even if fewer tissues were analysed.
        write_tissue(out, study.tissues[tissue.index], tissue, sensitivities[tissue.index],
                     study.time_unit);
    }
    out.end_array();
    write_record_json(out, study);
    out.end_object();
}

}  // namespace dalcor::cli
