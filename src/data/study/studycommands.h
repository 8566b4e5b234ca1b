#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "data/commands/recordchange.h"
#include "data/records.h"
#include "data/study/study.h"

// The edits of the study window on a Study value, and the passage of a tissue to and from the
// records of the Results window. Each edit either refuses (the study is as it was) or applies,
// appending its entry to the study's audit trail (an edit to the value it had appends none).
namespace dalcor::study {

// The MRL of a tissue: above 0 ("MRL must be >0!!!").
std::optional<UserMessage> set_tissue_mrl(Study& study, std::size_t tissue, double mrl);
// The end of a tissue's withdrawal-time search: above 0 and at most kMaxTmax.
std::optional<UserMessage> set_tissue_tmax(Study& study, std::size_t tissue, double tmax);
// Never refused; it answers as the other settings do so that callers apply them alike.
std::optional<UserMessage> set_study_percentile(Study& study, Percentile percentile);

// The assessor's exclusions of a tissue: an animal or a time point the tissue holds, left out
// with a reason of their own (required) on `date` (YYYY-MM-DD). Refused: an unknown animal or
// time point, an empty reason, one already left out. `include_exclusion` takes back the
// tissue's exclusion at `index`, which restores the tissue as it was before it.
// Whether the animal or time point may be left out, before a reason is asked for it.
std::optional<UserMessage> animal_exclusion_refusal(const Study& study, std::size_t tissue,
                                                    const std::string& animal);
std::optional<UserMessage> time_exclusion_refusal(const Study& study, std::size_t tissue,
                                                  double time);
std::optional<UserMessage> exclude_animal(Study& study, std::size_t tissue,
                                          const std::string& animal, const std::string& reason,
                                          const std::string& date);
std::optional<UserMessage> exclude_time(Study& study, std::size_t tissue, double time,
                                        const std::string& reason, const std::string& date);
// One assay of an animal (from 1), the animal's mean then taken of its other assays. Refused: an
// assay the animal does not have, its last assay not left out, one left out already.
std::optional<UserMessage> exclude_assay(Study& study, std::size_t tissue,
                                         const std::string& animal, int assay,
                                         const std::string& reason, const std::string& date);
// Taking an exclusion back needs a reason of its own too.
std::optional<UserMessage> include_exclusion(Study& study, std::size_t tissue, std::size_t index,
                                             const std::string& reason);

// Loads a tissue that fits the Results window into the records as "open file" loads a file:
// its data set (animals as prepared, in order of time), the tissue's MRL, factor and tmax and
// the study's percentile. No file holds the data set, so "save file" asks for a name. A tissue
// that does not fit is refused with the reason.
CommandOutcome open_tissue_in_records(AppState& state, const Study& study, std::size_t tissue);

// Replaces the tissue's samples by the data set's (one assay per animal, animals named by group
// and place, "g1a1"); its name, MRL, settings, limits and rules stay. Its exclusions named
// animals the data set no longer names, so they go with the old samples.
std::optional<UserMessage> take_back_tissue(Study& study, std::size_t tissue, const DataSet& data);

// Whether two data sets hold the same groups, times and concentrations (their texts and path
// aside): what tells that a tissue was changed in the Results window.
bool same_measurements(const DataSet& a, const DataSet& b);

}  // namespace dalcor::study
