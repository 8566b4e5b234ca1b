#pragma once

#include <string>
#include <string_view>

#include "analysis/study/sensitivity.h"
#include "data/expected.h"
#include "print/assessment/assessmentdocument.h"

// What the period of a ".qv" data set depends on, as the summary window and the assessment
// report show it: the period under each rule for values below the limit, the animals and time
// points whose removal moves it, the outlying animals and the censored check. Both show these
// texts, so that they never disagree.
namespace dalcor::assessment {

inline constexpr const char* kSensitivityTitle = "Sensitivity";
inline constexpr const char* kNoValuesBelowALimit = "no values below a limit";
inline constexpr const char* kNothingMovesThePeriod =
    "no single animal or time point moves the period";
inline constexpr const char* kNoCensoredValues = "no censored values";
inline constexpr const char* kFlagged = "flagged";

// A rule for values below a limit in words, from its key in the files and the JSON ("half",
// "limit", "drop", "drop_time_points"): "half the limit", "the limit", "animals below the limit
// left out", "time points mostly below the limit left out". Every text a person reads names the
// rules so.
std::string rule_words(std::string_view rule);

// Each part is a sentence that says what its table holds (and, where so, that nothing is
// below a limit, that nothing moves the period, why there are no figures), then the table.
struct SensitivityContent {
    std::string refusal;  // why there is no sensitivity; everything else empty then

    std::string below_limit_text;
    Table below_limit;  // rule (the own one marked), both periods, note

    std::string influence_text;
    Table influence;  // largest move first; no rows when nothing moves the period

    std::string outliers_text;
    Table outliers;                    // every animal; the last column kFlagged for a flagged one
    std::vector<std::string> flagged;  // the names of the flagged animals, in the table's order

    std::string censored_fit_text;  // "Censored fit: no censored values.", or both lines
};

SensitivityContent sensitivity_content(const Expected<study::Sensitivity>& sensitivity);

// The content as a section of the report: each part a paragraph and its table.
Section sensitivity_section(const SensitivityContent& content);

}  // namespace dalcor::assessment
