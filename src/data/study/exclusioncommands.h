#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/expected.h"
#include "data/study/study.h"

// The assessor's exclusions of a tissue, added and taken back as commands on the study value:
// each checks everything before it changes anything, so a refused command leaves the study as it
// was, and taking an exclusion back restores the tissue's data as they were before it was added.
// Each applied command appends its entry to the study's audit trail.
namespace dalcor::study {

// One animal (by its identifier) or one time point of a tissue.
struct ExclusionTarget {
    std::optional<std::string> animal;
    std::optional<double> time;
    std::optional<int> assay = std::nullopt;  // with `animal`: one of its assays, from 1
};

// The animal and assay that hold the sample `sample` (the sample ID of the laboratory's file,
// kept with each imported assay) in the tissue. Refused: an unknown tissue or sample.
Expected<ExclusionTarget> sample_target(const Study& study, std::string_view tissue,
                                        std::string_view sample);

// Leaves the animal or time point out of the tissue's analysis with `reason`, dated `date`
// (YYYY-MM-DD). Refused: an unknown tissue, animal or time, an empty reason, a target that is
// already excluded, or a target that names both or neither.
Expected<void> add_exclusion(Study& study, std::string_view tissue, const ExclusionTarget& target,
                             std::string_view reason, std::string_view date);

// Why `target` cannot be left out of `tissue` with `reason`, as add_exclusion refuses it (an
// unknown animal or time, a blank reason, a target excluded already), or nothing. The target
// names exactly one of an animal and a time; `unit` is the study's, for the time in the text.
std::optional<std::string> exclusion_refusal(const Tissue& tissue, const ExclusionTarget& target,
                                             std::string_view reason, TimeUnit unit);

// Takes the exclusion of the animal or time point back, with `reason`. Refused: an unknown
// tissue, a target that is not excluded, a target that names both or neither, a blank reason.
// The tissue's data are then as before the exclusion; the audit trail keeps both entries.
Expected<void> remove_exclusion(Study& study, std::string_view tissue,
                                const ExclusionTarget& target, std::string_view reason);

}  // namespace dalcor::study
