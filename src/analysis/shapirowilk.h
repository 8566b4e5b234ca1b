#pragma once

#include <optional>
#include <span>
#include <string>

namespace dalcor {

// W of the residuals in ascending order; undefined for more than the 50 of the table, when
// `undefined` (the residuals are undefined or negligible), for fewer than 2 or all equal.
std::optional<double> shapiro_wilk_w(std::span<const double> sorted, bool undefined);

// The p-level text of W for n observations.
std::string shapiro_wilk_class(std::optional<double> w, int n);

}  // namespace dalcor
