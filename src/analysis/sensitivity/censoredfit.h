#pragma once

#include <optional>
#include <string>
#include <vector>

// The maximum-likelihood fit of a straight line to log concentrations over time, with values
// below a limit treated as left-censored at the log of that limit and normal errors. It shows
// how much substituting a number for such values moves the line; it is a check, not a
// withdrawal period.
namespace dalcor {

struct CensoredPoint {
    double time = 0;
    double y = 0;  // ln of the concentration, or of the limit for a censored value
    bool censored = false;
};

struct CensoredFit {
    double intercept = 0;
    double slope = 0;
    double sigma = 0;  // the maximum-likelihood estimate of the residual deviation
    double se_intercept = 0;
    double se_slope = 0;
    double log_likelihood = 0;
    int iterations = 0;
};

struct CensoredFitOutcome {
    // Empty when the likelihood has no maximum for these data (too few measured values to fix
    // three parameters, measured values at one time point only, an information singular or
    // nearly so at the end) or Newton's method did not settle within its iterations.
    std::optional<CensoredFit> fit;
    std::string reason;  // why there is no fit, in the program's words; empty with a fit
    bool converged() const { return fit.has_value(); }
};

// Newton's method on (intercept, slope, ln sigma) from the least-squares line, each step halved
// until the log-likelihood rises; converged when the log-likelihood changes by less than 1e-12
// of itself and no parameter by more than 1e-10, within 100 iterations. Standard errors from the
// inverse of the observed information at the maximum. Nothing when no point is censored.
// Measured values at one time point leave the slope free: the censored values then only ask
// the line to fall far enough, and the likelihood rises towards a bound that no slope reaches
// (survreg stops on the way and reports convergence at the slope it reached, or a slope of NA).
// Such data, and an information matrix whose unit-diagonal form has a Cholesky pivot below
// 1E-10 at the end (estimates of intercept and slope correlated within 5E-11 of 1), have no fit.
std::optional<CensoredFitOutcome> fit_censored_line(const std::vector<CensoredPoint>& points);

// The time at which the line intercept + slope * t + z * sigma reaches ln(mrl); nothing for a
// line that does not fall.
std::optional<double> percentile_line_time(double intercept, double slope, double sigma, double z,
                                           double mrl);

}  // namespace dalcor
