#pragma once

#include <optional>
#include <span>

// The Shapiro-Wilk W and its p-value for any sample size from 3 to 5000, by Royston's
// approximation: P. Royston, "Approximating the Shapiro-Wilk W-test for non-normality",
// Statistics and Computing 2 (1992) 117-119, with the constants of algorithm AS R94 (Applied
// Statistics 44 (1995) 547-551). Small W is significant.
namespace dalcor::regulatory {

inline constexpr int kRoystonMinN = 3;
inline constexpr int kRoystonMaxN = 5000;

struct ShapiroWilkAnyN {
    std::optional<double> w;
    std::optional<double> p;
};

// W and p of a sample in any order; both none outside 3..5000 values, for a sample of zero
// range or one holding a value that is not finite.
ShapiroWilkAnyN royston_shapiro_wilk(std::span<const double> sample);

}  // namespace dalcor::regulatory
