#pragma once

#include <optional>
#include <string>

// Numbers as the assessment report shows them: rounded for reading, the full values staying in
// the JSON output. A value that cannot be given reads "undefined".
namespace dalcor::assessment {

inline constexpr const char* kUndefined = "undefined";

// Four decimals ("0.9731", "-0.4521", "12.0000"); four significant digits for a value below
// 0.001 in size ("0.0003141", "1.235e-07" below 1e-6), and "0" for zero itself.
std::string statistic_text(std::optional<double> value);

// Two decimals: times, concentrations and other figures read as measured ("6.27", "10.00").
std::string time_text(std::optional<double> value);

// A whole number of days: "7 days", "1 day".
std::string days_text(std::optional<int> days);

}  // namespace dalcor::assessment
