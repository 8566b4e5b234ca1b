#pragma once

#include <optional>

// Exact p-values of the run's lack-of-fit, Cochran and Bartlett statistics, from the F and
// chi-square distributions. None where the statistic is undefined.
namespace dalcor::regulatory {

// Upper tail of F(groups - 2, n - groups) at the lack-of-fit F.
std::optional<double> lack_of_fit_p_value(std::optional<double> f, int groups, int n);

// Upper tail of chi-square(groups - 1) at Bartlett's statistic.
std::optional<double> bartlett_p_value(std::optional<double> b, int groups);

struct CochranPValue {
    std::optional<double> p;
    // The Bonferroni sum is exact only while no two groups can both exceed the critical value,
    // that is for C above 1/2; otherwise it is an upper bound of p.
    bool upper_bound = false;
};

// p = min(1, G P(F(nu, (G - 1) nu) >= (G - 1) C / (1 - C))) for Cochran's C of `groups`
// groups with nu degrees of freedom each.
CochranPValue cochran_p_value(std::optional<double> c, int groups, int nu);

}  // namespace dalcor::regulatory
