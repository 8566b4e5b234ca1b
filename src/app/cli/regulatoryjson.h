#pragma once

#include <string>
#include <string_view>

#include "analysis/regulatory/regulatoryfigures.h"
#include "cli/jsonwriter.h"

// The regulatory figures of a run in `dalcor-cli analyse`: the object "regulatory" of the JSON
// and the same figures as lines after the text output. Undefined figures are null ("undefined"
// in the text).
namespace dalcor::cli {

// withdrawal_period_days, exact {withdrawal_time, withdrawal_period_days}, p_values
// {lack_of_fit, cochran, cochran_approximate, bartlett} and shapiro_wilk_any_n {w, p}. A study's
// tissue names its periods "withdrawal_period", as they are in the study's time unit.
// "note" says why a withdrawal time or period is null (null when none is).
// With `hours` (a study in hours), "exact_withdrawal_period_days" and
// "withdrawal_period_days" give the whole days that cover the periods.
void write_regulatory_json(JsonWriter& out, const regulatory::RegulatoryFigures& figures,
                           std::string_view period_key = "withdrawal_period_days",
                           std::string_view note = {}, bool hours = false);

// Why the program's or the exact withdrawal time is undefined: "no time up to tmax 5: raise
// tmax" (`tmax` as the output writes it), or the exact limit's own note; empty when both are
// given or no run completed.
std::string withdrawal_note(const regulatory::RegulatoryFigures& figures, std::string_view tmax);

// One line a figure, label padded as the other result lines, numbers in their shortest exact
// form.
// A line "note" follows the periods when `note` is not empty.
void append_regulatory_text(std::string& out, const regulatory::RegulatoryFigures& figures,
                            std::string_view note = {});

}  // namespace dalcor::cli
