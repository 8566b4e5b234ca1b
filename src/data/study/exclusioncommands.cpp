/*
 * Adds and takes back exclusions on a tissue of a study. Both commands resolve the tissue, run
 * every check, change the exclusion list and append the audit entry last, so a refusal leaves the
 * study untouched and the entry's content hash is taken after the change. exclusion_refusal holds
 * the checks for adding and can be asked without changing anything. sample_target turns a
 * laboratory sample ID into a target that either command can take.
 */
#include "data/study/exclusioncommands.h"

#include <algorithm>

#include "data/messages.h"
#include "data/study/audittrail.h"
#include "data/study/datarules.h"

namespace dalcor::study {

namespace {

Expected<Tissue*> find_tissue(Study& study, std::string_view name, const ExclusionTarget& target) {
    // The two are equal when both or neither are set, so one comparison refuses both cases. The
    // code after it relies on exactly one being set.
    if (target.animal.has_value() == target.time.has_value()) {
        return unexpected("name either an animal or a time point");
    }
    const auto tissue = std::find_if(study.tissues.begin(), study.tissues.end(),
                                     [&](const Tissue& t) { return t.name == name; });
    if (tissue == study.tissues.end()) {
        return unexpected("the study has no tissue \"" + std::string(name) + "\"");
    }
    // Points into study.tissues, so it holds only as long as that vector is not resized. The first
    // tissue of that name is taken.
    return &*tissue;
}

bool same_target(const Exclusion& exclusion, const ExclusionTarget& target) {
    // All three parts must match, unset ones included: a target for the whole animal does not
    // match an exclusion of one of its assays.
    return exclusion.animal == target.animal && exclusion.time == target.time &&
           exclusion.assay == target.assay;
}

// "animal g2a3" or "time point 48 hours".
std::string target_text(const ExclusionTarget& target, TimeUnit unit) {
    if (!target.animal) {
        // With no animal the time is read unchecked, so the target must name one of the two.
        return "time point " + time_point_text(*target.time, unit);
    }
    return "animal \"" + *target.animal + "\"" +
           (target.assay ? ", assay " + std::to_string(*target.assay) : "");
}

}  // namespace

std::optional<std::string> exclusion_refusal(const Tissue& tissue, const ExclusionTarget& target,
                                             std::string_view reason, TimeUnit unit) {
    const bool known =
        std::any_of(tissue.samples.begin(), tissue.samples.end(), [&](const Sample& s) {
            // Times are compared exactly, so a target's time must be the very number stored in the
            // sample.
            return target.animal ? s.animal == *target.animal : s.time == *target.time;
        });
    const std::string what = target_text(target, unit);
    if (!known) {
        return "the tissue " + tissue.name + " has no " + what;
    }
    if (target.assay) {
        const auto sample = std::find_if(
            tissue.samples.begin(), tissue.samples.end(),
            [&](const Sample& s) { return target.animal && s.animal == *target.animal; });
        // Must stand before `sample` is read: with no animal named the search matches nothing and
        // `sample` is the end iterator. With an animal named, the check on `known` has made sure
        // that it is found.
        if (!target.animal) {
            return "an assay is left out of an animal: name the animal";
        }
        const auto count = static_cast<int>(sample->assays.size());
        if (*target.assay < 1 || *target.assay > count) {
            return "the animal \"" + *target.animal + "\" of " + tissue.name + " has " +
                   std::to_string(count) + (count == 1 ? " assay" : " assays") + ", no assay " +
                   std::to_string(*target.assay);
        }
    }
    if (reason.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        return "an exclusion needs a reason";
    }
    // An assay of an animal left out whole, or an animal one of whose assays is left out.
    const bool whole_animal_out =
        target.animal &&
        std::any_of(tissue.exclusions.begin(), tissue.exclusions.end(), [&](const Exclusion& e) {
            // For an assay target only an exclusion of the whole animal counts; for a whole-animal
            // target an exclusion of one of its assays counts too. This keeps the two kinds from
            // standing side by side for one animal.
            return e.animal == target.animal && (!e.assay || !target.assay);
        });
    // Runs before the count of assays left out, so a repeated request is told that it is excluded
    // already and is not mistaken for the last assay.
    if (std::any_of(tissue.exclusions.begin(), tissue.exclusions.end(),
                    [&](const Exclusion& e) { return same_target(e, target); })) {
        return "the " + what + " of " + tissue.name + " is excluded already";
    }
    if (target.assay) {
        const auto sample =
            std::find_if(tissue.samples.begin(), tissue.samples.end(),
                         [&](const Sample& s) { return s.animal == *target.animal; });
        const auto left_out =
            std::count_if(tissue.exclusions.begin(), tissue.exclusions.end(),
                          [&](const Exclusion& e) { return e.animal == target.animal && e.assay; });
        // The 1 stands for the assay now asked for. Of 3 assays the second may still go, as 1 + 1
        // is below 3, but the third is refused, as 2 + 1 reaches 3. An animal with one assay is
        // refused at once, so its exclusion is always one of the whole animal.
        if (left_out + 1 >= static_cast<std::ptrdiff_t>(sample->assays.size())) {
            return "assay " + std::to_string(*target.assay) +
                   " is the last assay of the animal \"" + *target.animal + "\" of " + tissue.name +
                   " left: leave the animal out instead";
        }
    }
    if (whole_animal_out) {
        return "the animal \"" + *target.animal + "\" of " + tissue.name +
               (target.assay ? " is excluded already"
                             : " has an assay excluded: take it back first");
    }
    return std::nullopt;
}

Expected<ExclusionTarget> sample_target(const Study& study, std::string_view name,
                                        std::string_view sample) {
    const auto tissue = std::find_if(study.tissues.begin(), study.tissues.end(),
                                     [&](const Tissue& t) { return t.name == name; });
    if (tissue == study.tissues.end()) {
        return unexpected("the study has no tissue \"" + std::string(name) + "\"");
    }
    // The first assay with a matching ID wins. Assays without an origin, such as typed ones,
    // cannot be found this way.
    for (const Sample& animal : tissue->samples) {
        for (std::size_t k = 0; k < animal.assays.size(); ++k) {
            const auto& origin = animal.assays[k].origin;
            if (origin && origin->sample == sample) {
                // The target always names an assay, numbered from 1, and so never stands for the
                // whole animal.
                return ExclusionTarget{animal.animal, std::nullopt, static_cast<int>(k) + 1};
            }
        }
    }
    return unexpected("the tissue " + tissue->name + " has no assay of sample \"" +
                      std::string(sample) + "\"");
}

Expected<void> add_exclusion(Study& study, std::string_view name, const ExclusionTarget& target,
                             std::string_view reason, std::string_view date) {
    auto tissue = find_tissue(study, name, target);
    if (!tissue) {
        return unexpected(tissue.error());
    }
    Tissue& t = **tissue;
    if (auto refusal = exclusion_refusal(t, target, reason, study.time_unit)) {
        return unexpected(std::move(*refusal));
    }
    // The first change to the study, made only once every check has passed.
    t.exclusions.push_back(Exclusion{target.animal, target.time, std::string(reason),
                                     std::string(date), target.assay});
    // Appended after the exclusion is in place, because the entry hashes the study as it is at the
    // call.
    append_audit_entry(study, "exclude", t.name + ": " + target_text(target, study.time_unit),
                       "included", "excluded", std::string(reason));
    return {};
}

Expected<void> remove_exclusion(Study& study, std::string_view name, const ExclusionTarget& target,
                                std::string_view reason) {
    auto tissue = find_tissue(study, name, target);
    if (!tissue) {
        return unexpected(tissue.error());
    }
    Tissue& t = **tissue;
    const auto found = std::find_if(t.exclusions.begin(), t.exclusions.end(),
                                    [&](const Exclusion& e) { return same_target(e, target); });
    if (found == t.exclusions.end()) {
        return unexpected("the " + target_text(target, study.time_unit) + " of " + t.name +
                          " is not excluded");
    }
    if (reason.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        return unexpected(messages::kInclusionNeedsReason);
    }
    // Copied into a text of its own before the erase, which makes `found` invalid. The old date
    // and reason live on only in the audit entry.
    const std::string old = "excluded on " + found->date + ": " + found->reason;
    t.exclusions.erase(found);
    append_audit_entry(study, "include", t.name + ": " + target_text(target, study.time_unit), old,
                       "included", std::string(reason));
    return {};
}

}  // namespace dalcor::study
