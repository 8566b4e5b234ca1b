#include "data/study/studycommands.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "data/commands/datasetcommands.h"
#include "data/commands/settingcommands.h"
#include "data/study/datarules.h"
#include "data/study/studyqv.h"

namespace dalcor::study {

namespace {

std::optional<UserMessage> refused(const std::string& text) {
    return UserMessage{text};
}

bool blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

std::optional<UserMessage> target_refusal(const Tissue& tissue, bool known, const std::string& what,
                                          const Exclusion& target) {
    if (!known) {
        return refused(tissue.name + " holds no " + what + "!!!");
    }
    const bool already = std::any_of(
        tissue.exclusions.begin(), tissue.exclusions.end(),
        [&](const Exclusion& e) { return e.animal == target.animal && e.time == target.time; });
    if (already) {
        return refused(what + " is left out already!!!");
    }
    return std::nullopt;
}

std::string time_what(const Study& study, double time) {
    return "time point " + time_point_text(time, study.time_unit);
}

std::optional<UserMessage> add_exclusion(Tissue& tissue, std::optional<UserMessage> refusal,
                                         Exclusion exclusion, const std::string& what) {
    if (refusal) {
        return refusal;
    }
    if (blank(exclusion.reason)) {
        return refused("give a reason for leaving " + what + " out!!!");
    }
    tissue.exclusions.push_back(std::move(exclusion));
    return std::nullopt;
}

}  // namespace

std::optional<UserMessage> animal_exclusion_refusal(const Study& study, std::size_t tissue,
                                                    const std::string& animal) {
    const Tissue& target = study.tissues.at(tissue);
    const bool known = std::any_of(target.samples.begin(), target.samples.end(),
                                   [&](const Sample& s) { return s.animal == animal; });
    return target_refusal(target, known, "animal " + animal, Exclusion{animal, {}, {}, {}});
}

std::optional<UserMessage> time_exclusion_refusal(const Study& study, std::size_t tissue,
                                                  double time) {
    const Tissue& target = study.tissues.at(tissue);
    const bool known = std::any_of(target.samples.begin(), target.samples.end(),
                                   [&](const Sample& s) { return s.time == time; });
    return target_refusal(target, known, time_what(study, time), Exclusion{{}, time, {}, {}});
}

std::optional<UserMessage> exclude_animal(Study& study, std::size_t tissue,
                                          const std::string& animal, const std::string& reason,
                                          const std::string& date) {
    return add_exclusion(study.tissues.at(tissue), animal_exclusion_refusal(study, tissue, animal),
                         Exclusion{animal, std::nullopt, reason, date}, "animal " + animal);
}

std::optional<UserMessage> exclude_time(Study& study, std::size_t tissue, double time,
                                        const std::string& reason, const std::string& date) {
    return add_exclusion(study.tissues.at(tissue), time_exclusion_refusal(study, tissue, time),
                         Exclusion{std::nullopt, time, reason, date}, time_what(study, time));
}

std::optional<UserMessage> include_exclusion(Study& study, std::size_t tissue, std::size_t index) {
    Tissue& target = study.tissues.at(tissue);
    if (index >= target.exclusions.size()) {
        return refused(target.name + " has no such exclusion!!!");
    }
    target.exclusions.erase(target.exclusions.begin() + static_cast<std::ptrdiff_t>(index));
    return std::nullopt;
}

std::optional<UserMessage> set_tissue_mrl(Study& study, std::size_t tissue, double mrl) {
    if (auto why = mrl_refusal(mrl)) {
        return why;
    }
    study.tissues.at(tissue).mrl = mrl;
    return std::nullopt;
}

std::optional<UserMessage> set_tissue_tmax(Study& study, std::size_t tissue, double tmax) {
    if (auto why = tmax_entry_refusal(tmax)) {
        return why;
    }
    study.tissues.at(tissue).tmax = tmax;
    return std::nullopt;
}

std::optional<UserMessage> set_study_percentile(Study& study, Percentile percentile) {
    study.percentile = percentile;
    return std::nullopt;
}

CommandOutcome open_tissue_in_records(AppState& state, const Study& study, std::size_t tissue) {
    const Tissue& chosen = study.tissues.at(tissue);
    const PreparedTissue prepared = prepare_tissue(chosen, study.time_unit);
    const Expected<DataSet> data = tissue_data_set(study, chosen, prepared);
    if (!data) {
        return refuse_with("the tissue does not fit the Results window: " + data.error() +
                           messages::kMessageEnd);
    }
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
    change.counts_changed = true;
    change.redraw_graph = true;
    change.settings_replaced = true;
    return change;
}

std::optional<UserMessage> take_back_tissue(Study& study, std::size_t tissue, const DataSet& data) {
    Tissue& target = study.tissues.at(tissue);
    const Expected<Tissue> taken = data_set_tissue(data, target.mrl);
    if (!taken) {
        return refused("the data set cannot be taken back: " + taken.error() +
                       messages::kMessageEnd);
    }
    target.samples = taken->samples;
    target.exclusions.clear();
    return std::nullopt;
}

bool same_measurements(const DataSet& a, const DataSet& b) {
    if (a.ntot != b.ntot || a.gtot != b.gtot) {
        return false;
    }
    // Cells beyond the valid ones keep old values: only the valid ones count.
    for (int g = 1; g <= std::min(a.gtot, kMaxGroups); ++g) {
        if (a.group_size[g] != b.group_size[g] || a.group_time[g] != b.group_time[g]) {
            return false;
        }
        for (int i = 1; i <= std::min(a.group_size[g], kMaxAnimals); ++i) {
            if (a.conc[i][g] != b.conc[i][g]) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace dalcor::study
