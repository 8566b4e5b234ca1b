/*
 * Turns one tissue's samples into one value per animal, grouped by time, and states in sentences
 * what was done on the way. prepare_tissue takes the exclusions out first, groups the rest by
 * time, drops time points by their share of censored animals and only then averages each animal,
 * so each step sees just what the steps before it left. RuleRecord gathers the substitutions over
 * all kept time points, which is why its sentences come after the loop.
 */
#include "data/study/datarules.h"

#include <algorithm>
#include <map>

#include "data/csv/csvcell.h"
#include "data/numbertext.h"

namespace dalcor::study {

namespace {

using csv::message_number;

std::string counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

const char* limit_name(Below below) {
    return below == Below::Lod ? "the limit of detection" : "the limit of quantification";
}

bool excluded_animal(const Tissue& tissue, const std::string& animal) {
    // An exclusion of a single assay does not count here; without_excluded_assays deals with
    // those.
    return std::any_of(tissue.exclusions.begin(), tissue.exclusions.end(),
                       [&](const Exclusion& e) { return e.animal == animal && !e.assay; });
}

// The sample without the assays the assessor left out of it, or null when none is.
std::optional<Sample> without_excluded_assays(const Tissue& tissue, const Sample& sample) {
    std::vector<bool> out(sample.assays.size(), false);
    bool any = false;
    for (const Exclusion& e : tissue.exclusions) {
        // Assay numbers count from 1. A number outside the sample's assays is passed over, which
        // keeps the index below within `out`.
        if (e.assay && e.animal == sample.animal && *e.assay >= 1 &&
            static_cast<std::size_t>(*e.assay) <= out.size()) {
            out[static_cast<std::size_t>(*e.assay - 1)] = true;
            any = true;
        }
    }
    // With no assay to remove the caller goes on with the original sample, and no copy is made.
    if (!any) {
        return std::nullopt;
    }
    Sample kept{sample.animal, sample.time, {}};
    for (std::size_t k = 0; k < sample.assays.size(); ++k) {
        if (!out[k]) {
            kept.assays.push_back(sample.assays[k]);
        }
    }
    return kept;
}

bool excluded_time(const Tissue& tissue, double time) {
    return std::any_of(tissue.exclusions.begin(), tissue.exclusions.end(),
                       [&](const Exclusion& e) { return e.time == time; });
}

bool all_censored(const Sample& sample) {
    // True for a sample with no assays as well, so such an animal counts as censored when its time
    // point is judged.
    return std::all_of(sample.assays.begin(), sample.assays.end(),
                       [](const Assay& a) { return a.censored(); });
}

bool time_point_left_out(const std::vector<const Sample*>& samples, TimePointRule rule) {
    if (rule == TimePointRule::Keep || samples.empty()) {
        return false;
    }
    const auto censored = std::count_if(samples.begin(), samples.end(),
                                        [](const Sample* s) { return all_censored(*s); });
    const auto size = static_cast<std::ptrdiff_t>(samples.size());
    // The doubling keeps the test in whole numbers and makes exactly half not enough: 2 censored
    // of 4 animals gives 4 > 4 and the time point stays, 3 of 4 gives 6 > 4 and it goes.
    return rule == TimePointRule::AllCensored ? censored == size : 2 * censored > size;
}

// Values below one limit that the rule replaced by one value, or left out.
struct Substitution {
    Below below = Below::None;
    double limit = 0;
    int count = 0;
};

class RuleRecord {
  public:
    void substituted(Below below, double limit) {
        // One item is kept for each pair of kind and limit, in the order first met. Limits are
        // compared exactly, so 5 and 5.1 get separate sentences.
        for (Substitution& s : list_) {
            if (s.below == below && s.limit == limit) {
                ++s.count;
                return;
            }
        }
        list_.push_back({below, limit, 1});
    }

    void sentences(BelowLimitRule rule, std::vector<std::string>& out) const {
        for (const Substitution& s : list_) {
            std::string text = counted(s.count, "value", "values") + " below " +
                               limit_name(s.below) + " " + message_number(s.limit) +
                               (s.count == 1 ? " was " : " were ");
            if (rule == BelowLimitRule::Drop) {
                text += "left out";
            } else {
                text += "set to " +
                        message_number(rule == BelowLimitRule::Half ? s.limit / 2 : s.limit);
            }
            out.push_back(text);
        }
    }

  private:
    std::vector<Substitution> list_;
};

// Averages one animal's assays under the rule. With one assay below a limit of 10 and one measured
// at 30, Half gives (5 + 30) / 2 = 17.5, Limit gives 20, and Drop gives 30 from a single assay.
// Returns nothing when no value is left to average.
std::optional<PreparedAnimal> prepared_animal(const Sample& sample, BelowLimitRule rule,
                                              RuleRecord& record) {
    PreparedAnimal animal;
    animal.animal = sample.animal;
    animal.censored = all_censored(sample);
    double sum = 0, limits = 0;
    // The values are kept one by one beside their sum because mean_text works from the values
    // themselves.
    std::vector<double> used;
    for (const Assay& assay : sample.assays) {
        if (assay.censored()) {
            // Recorded before the Drop test, so that values left out are counted too.
            record.substituted(assay.below, assay.value);
            limits += assay.value;
            if (rule == BelowLimitRule::Drop) {
                continue;
            }
            used.push_back(rule == BelowLimitRule::Half ? assay.value / 2 : assay.value);
        } else {
            used.push_back(assay.value);
        }
        sum += used.back();
    }
    // Guards both divisions below: past this point the sample has at least one assay and one used
    // value.
    if (used.empty()) {
        return std::nullopt;
    }
    const int kept = static_cast<int>(used.size());
    animal.assays = kept;
    animal.value = sum / kept;
    animal.value_text = mean_text(used);
    if (animal.censored) {
        // The mean runs over the full limits even where the rule halves them: limits 10 and 20
        // give a limit of 15, with a value of 7.5 under Half. Drop never gets here with a censored
        // animal, since nothing would be left in `used`.
        animal.limit = limits / static_cast<double>(sample.assays.size());
    }
    return animal;
}

// "6 animals with 2 assays each: means used"
void assay_sentences(const std::vector<PreparedGroup>& groups, std::vector<std::string>& out) {
    // Keyed by the number of assays used, after any were dropped, and so listed from the smallest
    // number up. Two animals with 2 assays and one with 3 give "2 animals with 2 assays each, 1
    // animal with 3 assays: means used".
    std::map<int, int> animals_with;
    for (const PreparedGroup& group : groups) {
        for (const PreparedAnimal& animal : group.animals) {
            if (animal.assays > 1) {
                ++animals_with[animal.assays];
            }
        }
    }
    if (animals_with.empty()) {
        return;
    }
    std::string text;
    for (const auto& [assays, animals] : animals_with) {
        text += (text.empty() ? "" : ", ") + counted(animals, "animal", "animals") + " with " +
                std::to_string(assays) + " assays" + (animals == 1 ? "" : " each");
    }
    out.push_back(text + ": means used");
}

}  // namespace

std::string exclusion_text(const Exclusion& e, TimeUnit unit) {
    if (!e.animal) {
        // An exclusion with neither an animal nor a time reads as time 0 here instead of reading
        // an empty optional.
        return "time point " + time_point_text(e.time.value_or(0), unit);
    }
    return "animal " + *e.animal + (e.assay ? ", assay " + std::to_string(*e.assay) : "");
}

std::string time_point_text(double time, TimeUnit unit) {
    const bool one = time == 1;
    // The switch has no default label, so a compiler that checks switches can point out a unit
    // added later. Days leaves the switch for the last return.
    switch (unit) {
        case TimeUnit::Hours:
            return message_number(time) + (one ? " hour" : " hours");
        case TimeUnit::DegreeDays:
            return message_number(time) + (one ? " degree-day" : " degree-days");
        case TimeUnit::Days:
            break;
    }
    return message_number(time) + (one ? " day" : " days");
}

std::optional<int> covering_days(const std::optional<int>& period, TimeUnit unit) {
    if (!period || unit != TimeUnit::Hours) {
        return std::nullopt;
    }
    // Adding 23 before the whole-number division rounds up: 48 hours give 71 / 24 = 2 days, 49
    // hours give 72 / 24 = 3.
    return (*period + 23) / 24;
}

std::string period_with_days(int period, TimeUnit unit) {
    std::string text = time_point_text(period, unit);
    if (const auto days = covering_days(period, unit)) {
        text += " (" + time_point_text(*days, TimeUnit::Days) + ")";
    }
    return text;
}

DepletionData PreparedTissue::data() const {
    DepletionData data;
    for (const PreparedGroup& group : groups) {
        TimeGroup g{group.time, {}};
        for (const PreparedAnimal& animal : group.animals) {
            // Only the values go on to the analysis; the censoring marks, limits and texts stay in
            // the prepared groups.
            g.conc.push_back(animal.value);
        }
        data.groups.push_back(std::move(g));
    }
    return data;
}

int PreparedTissue::animals() const {
    int n = 0;
    for (const PreparedGroup& group : groups) {
        n += static_cast<int>(group.animals.size());
    }
    return n;
}

PreparedTissue prepare_tissue(const Tissue& tissue, TimeUnit unit, const PrepareOptions& options) {
    const BelowLimitRule rule = options.rule.value_or(tissue.below_limit);
    // The tissue's own flag can only ask for AllCensored or Keep; MostCensored comes in through
    // the options alone.
    const TimePointRule time_rule = options.time_points.value_or(
        tissue.drop_censored_time_points ? TimePointRule::AllCensored : TimePointRule::Keep);
    PreparedTissue prepared;

    if (options.apply_exclusions) {
        for (const Exclusion& e : tissue.exclusions) {
            prepared.rules.push_back(exclusion_text(e, unit) + " left out by the assessor: " +
                                     e.reason + (e.date.empty() ? "" : " (" + e.date + ")") +
                                     (e.assay ? "; the animal's mean uses its other assays" : ""));
        }
    }
    // The samples with assays left out, kept here so that the pointers below stay valid.
    std::vector<Sample> reduced;
    // At most one reduced copy is made per sample, so this capacity is enough for all of them.
    // Without it a push_back could move the vector's elements and leave the pointers in `by_time`
    // dangling.
    reduced.reserve(tissue.samples.size());
    // The map puts the groups in ascending order of time, and samples share a group only when
    // their times are exactly equal.
    std::map<double, std::vector<const Sample*>> by_time;
    for (const Sample& sample : tissue.samples) {
        const bool excluded = options.apply_exclusions && (excluded_animal(tissue, sample.animal) ||
                                                           excluded_time(tissue, sample.time));
        // The two leave-out options work even when the assessor's exclusions are not applied. An
        // unset option equals no animal and no time.
        if (excluded || options.leave_out_animal == sample.animal ||
            options.leave_out_time == sample.time) {
            continue;
        }
        if (options.apply_exclusions) {
            if (auto kept = without_excluded_assays(tissue, sample)) {
                reduced.push_back(std::move(*kept));
                by_time[sample.time].push_back(&reduced.back());
                continue;
            }
        }
        by_time[sample.time].push_back(&sample);
    }

    RuleRecord record;
    int animals_left_out = 0;
    for (const auto& [time, samples] : by_time) {
        if (time_point_left_out(samples, time_rule)) {
            prepared.rules.push_back("time point " + time_point_text(time, unit) + " left out: " +
                                     (time_rule == TimePointRule::AllCensored
                                          ? "every animal below the limit"
                                          : "more than half of its animals below the limit"));
            // Skipped before any animal is averaged, so the values of this time point do not enter
            // the counts of substituted values.
            continue;
        }
        PreparedGroup group{time, {}};
        for (const Sample* sample : samples) {
            if (auto animal = prepared_animal(*sample, rule, record)) {
                group.animals.push_back(std::move(*animal));
            } else {
                ++animals_left_out;
            }
        }
        // A time point that lost every animal to the rule yields no group, so no prepared group is
        // empty.
        if (!group.animals.empty()) {
            prepared.groups.push_back(std::move(group));
        }
    }
    record.sentences(rule, prepared.rules);
    if (animals_left_out > 0) {
        prepared.rules.push_back(counted(animals_left_out, "animal", "animals") +
                                 " with no value left " + (animals_left_out == 1 ? "was" : "were") +
                                 " left out");
    }
    assay_sentences(prepared.groups, prepared.rules);
    return prepared;
}

}  // namespace dalcor::study
