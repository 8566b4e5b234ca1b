#pragma once

#include <array>

// The built-in Shapiro-Wilk tables, 1-based as the test reads them.
namespace dalcor {

inline constexpr int kSwMaxN = 50;      // larger samples are not tested
inline constexpr int kSwMaxPairs = 25;  // ceil(50 / 2)
inline constexpr int kSwLevels = 4;     // 0.01, 0.02, 0.05, 0.10
inline constexpr int kSwPointColumns = kSwMaxN - 2;

// a(n, i) = SW_COEFFICIENTS[n][i] for n = 2..50 and i = 1..ceil(n / 2), the largest coefficient
// first; for odd n the middle entry holds 0. Entries outside those ranges are 0.
extern const std::array<std::array<double, kSwMaxPairs + 1>, kSwMaxN + 1> SW_COEFFICIENTS;

// W(level, n) = SW_PERCENT_POINTS[level][n - 2] for levels 1..4 (0.01, 0.02, 0.05, 0.10) and
// n = 3..50.
extern const std::array<std::array<double, kSwPointColumns + 1>, kSwLevels + 1> SW_PERCENT_POINTS;

}  // namespace dalcor
