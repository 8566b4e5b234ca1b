#pragma once

#include <array>

// The critical-value tables of the lack-of-fit, Cochran and Bartlett tests, 1-based as the tests
// read them; index 0 of every dimension is unused.
namespace dalcor {

// Lack of fit: rows by denominator degrees of freedom, columns nu1 = 1..5. The last entry of
// F_DEN_DF (200) only bounds the row search.
inline constexpr int kFRows = 18;
inline constexpr int kFColumns = 5;
extern const std::array<int, kFRows + 2> F_DEN_DF;
extern const std::array<std::array<double, kFColumns + 1>, kFRows + 1> F_975;  // upper 2.5%
extern const std::array<std::array<double, kFColumns + 1>, kFRows + 1> F_95;   // upper 5%

// Cochran: rows G = 2..7, columns nu = 1..10 degrees of freedom per variance. The last entry of
// COCHRAN_DF (12) only bounds the column search.
inline constexpr int kCochranColumns = 10;
inline constexpr int kCochranMaxGroups = 7;
extern const std::array<int, kCochranColumns + 2> COCHRAN_DF;
extern const std::array<std::array<double, kCochranColumns + 1>, kCochranMaxGroups + 1> COCHRAN_05;
extern const std::array<std::array<double, kCochranColumns + 1>, kCochranMaxGroups + 1> COCHRAN_01;

// Chi-square quantiles: rows nu = 1..6, columns the cumulative probabilities of CHI2_LEVELS.
inline constexpr int kChi2Rows = 6;
inline constexpr int kChi2Columns = 10;
extern const std::array<double, kChi2Columns + 1> CHI2_LEVELS;
extern const std::array<std::array<double, kChi2Columns + 1>, kChi2Rows + 1> CHI2_TABLE;

}  // namespace dalcor
