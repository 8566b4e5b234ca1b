#pragma once

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/non_central_t.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/policies/policy.hpp>

// The distributions of the regulatory figures, all with one error policy: a value Boost cannot
// compute comes back as NaN (which the callers turn into "undefined") instead of an exception,
// and doubles are not promoted to long double, which costs a factor of five in speed for no
// digit that the figures show.
namespace dalcor::regulatory {

using DistributionPolicy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::errno_on_error>,
    boost::math::policies::pole_error<boost::math::policies::errno_on_error>,
    boost::math::policies::overflow_error<boost::math::policies::errno_on_error>,
    boost::math::policies::evaluation_error<boost::math::policies::errno_on_error>,
    boost::math::policies::rounding_error<boost::math::policies::errno_on_error>,
    boost::math::policies::indeterminate_result_error<boost::math::policies::errno_on_error>,
    boost::math::policies::promote_float<false>, boost::math::policies::promote_double<false>>;

using Normal = boost::math::normal_distribution<double, DistributionPolicy>;
using NoncentralT = boost::math::non_central_t_distribution<double, DistributionPolicy>;
using FisherF = boost::math::fisher_f_distribution<double, DistributionPolicy>;
using ChiSquared = boost::math::chi_squared_distribution<double, DistributionPolicy>;

}  // namespace dalcor::regulatory
