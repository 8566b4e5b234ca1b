#pragma once

#include <QString>
#include <optional>
#include <string>

// How the study window and its sensitivity section write their figures.
namespace dalcor::study_format {

inline QString text_of(const std::string& text) {
    return QString::fromStdString(text);
}

// As typed and saved: up to 15 significant digits.
inline QString plain_number(double value) {
    return QString::number(value, 'g', 15);
}

// Grid times lie on 0.01 steps: two decimals give them exactly.
inline QString time_text(const std::optional<double>& time) {
    return time ? QString::number(*time, 'f', 2) : QString();
}

// A period in whole time units; empty when there is none.
inline QString period_text(const std::optional<int>& period) {
    return period ? QString::number(*period) : QString();
}

}  // namespace dalcor::study_format
