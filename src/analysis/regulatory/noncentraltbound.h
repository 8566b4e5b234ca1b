#pragma once

// A cheap upper bound of the noncentral t cdf, to settle clear cases without Boost's series.
namespace dalcor::regulatory {

// True when P(T <= q) < level is proven for T noncentral t with nu degrees of freedom (1 to
// 200) and noncentrality delta, q > 0; false when the bound cannot tell (or is not made for the
// arguments), never true wrongly.
bool noncentral_t_cdf_proven_below(int nu, double delta, double q, double level);

}  // namespace dalcor::regulatory
