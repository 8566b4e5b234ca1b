#pragma once

#include <cmath>
#include <optional>

// How the engine keeps NaN and infinity out of every result: a statistic whose formula cannot be
// evaluated is left undefined, shown as kUndefinedText with kPerformManually as its p-level.
namespace dalcor {

inline constexpr const char* kUndefinedText = "undefined";
inline constexpr const char* kPerformManually = "perform manually";

// `value` when it is a finite number, otherwise undefined.
inline std::optional<double> defined_value(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// numerator / denominator, undefined for a zero denominator or a result that is not finite.
inline std::optional<double> defined_ratio(double numerator, double denominator) {
    if (denominator == 0) {
        return std::nullopt;
    }
    return defined_value(numerator / denominator);
}

}  // namespace dalcor
