/*
 * Applies edits to a study: leaving animals, time points or assays out and taking them back,
 * setting MRL, tmax and percentile, and moving a tissue into the application's records and back.
 * An edit finishes its checks before it writes, and an empty optional means success while a
 * message means refusal. The exclusion functions meet in add_exclusion, which receives the result
 * of the target check and adds the check of the reason. Old texts for the audit trail are built
 * before the value they describe is overwritten. A tissue index past the end throws from at().
 */
#include "data/study/studycommands.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "data/commands/datasetcommands.h"
#include "data/commands/settingcommands.h"
#include "data/csv/csvcell.h"
#include "data/study/audittrail.h"
#include "data/study/datarules.h"
#include "data/study/exclusioncommands.h"
#include "data/study/studyqv.h"

namespace dalcor::study {

namespace {

std::optional<UserMessage> refused(const std::string& text) {
    return UserMessage{text};
}

// An empty text is blank too, since all_of holds on an empty range. The lambda takes unsigned char
// because isspace is undefined for negative values, which UTF-8 bytes above 127 become where char
// is signed.
bool blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// The caller works out `known`, as animals and time points are looked up in different fields of
// the samples. The duplicate check compares animal, time and assay together, so one excluded assay
// of animal 7 does not count as animal 7 being left out already.
std::optional<UserMessage> target_refusal(const Tissue& tissue, bool known, const std::string& what,
                                          const Exclusion& target) {
    if (!known) {
        return refused(tissue.name + " holds no " + what + "!!!");
    }
    const bool already =
        std::any_of(tissue.exclusions.begin(), tissue.exclusions.end(), [&](const Exclusion& e) {
            return e.animal == target.animal && e.time == target.time && e.assay == target.assay;
        });
    if (already) {
        return refused(what + " is left out already!!!");
    }
    return std::nullopt;
}

std::string time_what(const Study& study, double time) {
    return "time point " + time_point_text(time, study.time_unit);
}

// The refusal comes in ready-made, so an unknown or repeated target is reported before a missing
// reason is. The same `what` names the target in the refusal and in the audit entry.
std::optional<UserMessage> add_exclusion(Study& study, std::size_t index,
                                         std::optional<UserMessage> refusal, Exclusion exclusion,
                                         const std::string& what) {
    if (refusal) {
        return refusal;
    }
    if (blank(exclusion.reason)) {
        return refused("give a reason for leaving " + what + " out!!!");
    }
    Tissue& tissue = study.tissues.at(index);
    // Copied because the move below leaves the text of exclusion.reason unspecified, while the
    // audit entry still needs it.
    const std::string reason = exclusion.reason;
    tissue.exclusions.push_back(std::move(exclusion));
    append_audit_entry(study, "exclude", tissue.name + ": " + what, "included", "excluded", reason);
    return std::nullopt;
}

std::string number_text(double value) {
    return csv::message_number(value);
}

}  // namespace

std::optional<UserMessage> animal_exclusion_refusal(const Study& study, std::size_t tissue,
                                                    const std::string& animal) {
    const Tissue& target = study.tissues.at(tissue);
    const bool known = std::any_of(target.samples.begin(), target.samples.end(),
                                   [&](const Sample& s) { return s.animal == animal; });
    // An animal with no time stands for the whole animal. Reason and date stay empty, as the
    // duplicate check does not look at them.
    return target_refusal(target, known, "animal " + animal, Exclusion{animal, {}, {}, {}});
}

std::optional<UserMessage> time_exclusion_refusal(const Study& study, std::size_t tissue,
                                                  double time) {
    const Tissue& target = study.tissues.at(tissue);
    // Doubles are compared exactly, so the caller must pass a time as the samples hold it; one
    // that was recomputed and differs in its last bit is not found.
    const bool known = std::any_of(target.samples.begin(), target.samples.end(),
                                   [&](const Sample& s) { return s.time == time; });
    return target_refusal(target, known, time_what(study, time), Exclusion{{}, time, {}, {}});
}

std::optional<UserMessage> exclude_animal(Study& study, std::size_t tissue,
                                          const std::string& animal, const std::string& reason,
                                          const std::string& date) {
    return add_exclusion(study, tissue, animal_exclusion_refusal(study, tissue, animal),
                         Exclusion{animal, std::nullopt, reason, date}, "animal " + animal);
}

std::optional<UserMessage> exclude_time(Study& study, std::size_t tissue, double time,
                                        const std::string& reason, const std::string& date) {
    return add_exclusion(study, tissue, time_exclusion_refusal(study, tissue, time),
                         Exclusion{std::nullopt, time, reason, date}, time_what(study, time));
}

std::optional<UserMessage> exclude_assay(Study& study, std::size_t tissue,
                                         const std::string& animal, int assay,
                                         const std::string& reason, const std::string& date) {
    const std::string what = "animal " + animal + ", assay " + std::to_string(assay);
    // An assay has its own checks in exclusion_refusal instead of those in target_refusal. They
    // are done here, so add_exclusion below gets an empty refusal and adds only the check of the
    // reason.
    if (auto why =
            exclusion_refusal(study.tissues.at(tissue),
                              ExclusionTarget{animal, std::nullopt, assay}, "-", study.time_unit)) {
        return refused(*why + "!!!");
    }
    return add_exclusion(study, tissue, std::nullopt,
                         Exclusion{animal, std::nullopt, reason, date, assay}, what);
}

std::optional<UserMessage> include_exclusion(Study& study, std::size_t tissue, std::size_t index,
                                             const std::string& reason) {
    Tissue& target = study.tissues.at(tissue);
    // Checked by hand instead of with at(), so that an outdated index gives the user a message and
    // not an exception.
    if (index >= target.exclusions.size()) {
        return refused(target.name + " has no such exclusion!!!");
    }
    if (blank(reason)) {
        return refused("give a reason for taking the exclusion back!!!");
    }
    // This reference points into the vector and is invalid after the erase, so both audit texts
    // are built from it first.
    const Exclusion& e = target.exclusions[index];
    const std::string what = target.name + ": " + exclusion_text(e, study.time_unit);
    const std::string old = "excluded on " + e.date + ": " + e.reason;
    target.exclusions.erase(target.exclusions.begin() + static_cast<std::ptrdiff_t>(index));
    append_audit_entry(study, "include", what, old, "included", reason);
    return std::nullopt;
}

std::optional<UserMessage> set_tissue_mrl(Study& study, std::size_t tissue, double mrl) {
    if (auto why = mrl_refusal(mrl)) {
        return why;
    }
    Tissue& target = study.tissues.at(tissue);
    if (target.mrl != mrl) {
        const std::string old = number_text(target.mrl);
        target.mrl = mrl;
        append_audit_entry(study, "set MRL", target.name, old, number_text(mrl), "");
    }
    return std::nullopt;
}

std::optional<UserMessage> set_tissue_tmax(Study& study, std::size_t tissue, double tmax) {
    if (auto why = tmax_entry_refusal(tmax)) {
        return why;
    }
    Tissue& target = study.tissues.at(tissue);
    if (target.tmax != tmax) {
        const std::string old = number_text(target.tmax);
        target.tmax = tmax;
        append_audit_entry(study, "set tmax", target.name, old, number_text(tmax), "");
    }
    return std::nullopt;
}

std::optional<UserMessage> set_study_percentile(Study& study, Percentile percentile) {
    if (study.percentile != percentile) {
        // The audit trail holds the percentile as a number, so both sides of the entry go through
        // percent_of.
        const std::string old = std::to_string(percent_of(study.percentile));
        study.percentile = percentile;
        append_audit_entry(study, "set percentile", "the study", old,
                           std::to_string(percent_of(percentile)), "");
    }
    return std::nullopt;
}

CommandOutcome open_tissue_in_records(AppState& state, const Study& study, std::size_t tissue) {
    const Tissue& chosen = study.tissues.at(tissue);
    const PreparedTissue prepared = prepare_tissue(chosen, study.time_unit);
    const Expected<DataSet> data = tissue_data_set(study, chosen, prepared);
    // Refusing here, before open_file touches the state, leaves the records as they were when the
    // tissue does not fit.
    if (!data) {
        return refuse_with("the tissue does not fit the Results window: " + data.error() +
                           messages::kMessageEnd);
    }
    // The tissue's data set is assigned after open_file has run, and the settings come after the
    // data. The braces below run the four commands from left to right.
    RecordChange change = change_of(open_file(state));
    state.data = *data;
    state.data.path = chosen.name + ".qv";
    // The tissue's settings passed the study's own checks when they were set, so none of these
    // refuses.
    for (const CommandOutcome& set :
         {set_factor(state, chosen.factor), set_mrl(state, chosen.mrl),
          set_tmax(state, chosen.tmax), set_percentile(state, study.percentile)}) {
        (void)set;
    }
    // Then the flags of a file just read, which the settings' commands would otherwise leave
    // as after a change.
    state.flags.path_holds_data = false;
    state.flags.draw_fit = DrawFit::AfterRead;
    state.flags.start_state = false;
    state.flags.file_loaded = FileLoaded::Once;
    // The outcomes of the four settings commands were dropped above, so their effect on the window
    // is written into the returned change here.
    change.counts_changed = true;
    change.redraw_graph = true;
    change.settings_replaced = true;
    return change;
}

std::optional<UserMessage> take_back_tissue(Study& study, std::size_t tissue, const DataSet& data) {
    Tissue& target = study.tissues.at(tissue);
    // A whole new tissue is built, but only its samples are copied over, which is how the target
    // keeps everything else. A refusal returns before the target is written to.
    const Expected<Tissue> taken = data_set_tissue(data, target.mrl);
    if (!taken) {
        return refused("the data set cannot be taken back: " + taken.error() +
                       messages::kMessageEnd);
    }
    const auto animals = [](const Tissue& t) {
        return std::to_string(t.samples.size()) + " animals, " +
               std::to_string(t.exclusions.size()) + " exclusions";
    };
    // Read before the samples are replaced. Taking 18 animals back into a tissue of 20 with 2
    // exclusions is recorded as "20 animals, 2 exclusions" becoming "18 animals, 0 exclusions".
    const std::string old = animals(target);
    target.samples = taken->samples;
    target.exclusions.clear();
    append_audit_entry(study, "take back from the Results window", target.name, old,
                       animals(target), "");
    return std::nullopt;
}

bool same_measurements(const DataSet& a, const DataSet& b) {
    // With the counts known to be equal, the loops below can run over the groups and animals of
    // `a` alone.
    if (a.ntot != b.ntot || a.gtot != b.gtot) {
        return false;
    }
    // Cells beyond the valid ones keep old values: only the valid ones count.
    for (int g = 1; g <= std::min(a.gtot, kMaxGroups); ++g) {
        if (a.group_size[g] != b.group_size[g] || a.group_time[g] != b.group_time[g]) {
            return false;
        }
        // Groups and animals count from 1, and conc takes the animal first and the group second.
        // The min keeps the index within kMaxAnimals whatever count the record holds.
        for (int i = 1; i <= std::min(a.group_size[g], kMaxAnimals); ++i) {
            if (a.conc[i][g] != b.conc[i][g]) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace dalcor::study
