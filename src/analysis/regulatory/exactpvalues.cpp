#include "analysis/regulatory/exactpvalues.h"

#include <algorithm>

#include "analysis/definedvalue.h"
#include "analysis/regulatory/distributions.h"

namespace dalcor::regulatory {

std::optional<double> lack_of_fit_p_value(std::optional<double> f, int groups, int n) {
    const int df1 = groups - 2;
    const int df2 = n - groups;
    if (!f || df1 < 1 || df2 < 1 || !(*f >= 0)) {
        return std::nullopt;
    }
    return defined_value(cdf(complement(FisherF(df1, df2), *f)));
}

std::optional<double> bartlett_p_value(std::optional<double> b, int groups) {
    const int df = groups - 1;
    if (!b || df < 1) {
        return std::nullopt;
    }
    // B is at least 0 (the weighted mean of logarithms is at most the logarithm of the mean);
    // a value below 0 is the rounding of equal variances.
    return defined_value(cdf(complement(ChiSquared(df), std::max(*b, 0.0))));
}

CochranPValue cochran_p_value(std::optional<double> c, int groups, int nu) {
    CochranPValue result;
    if (!c || groups < 2 || nu < 1 || !(*c > 0) || *c > 1) {
        return result;
    }
    result.upper_bound = !(*c > 0.5);
    // All the variance in one group: no F is as large.
    if (*c == 1) {
        result.p = 0.0;
        return result;
    }
    const double f = (groups - 1) * *c / (1 - *c);
    const auto tail = defined_value(cdf(complement(FisherF(nu, (groups - 1.0) * nu), f)));
    if (tail) {
        result.p = std::min(1.0, groups * *tail);
    }
    return result;
}

}  // namespace dalcor::regulatory
