#pragma once

// The fitted log-linear line and the sums it came from: what the withdrawal-time scan, the exact
// tolerance limit and the judgement of the residuals read of a regression.
namespace dalcor {

struct LineFit {
    int n = 0;  // observations
    double sum_t = 0;
    double sum_tt = 0;
    double mean_t = 0;
    double slope = 0;
    double icpt = 0;
    double sxx = 0;  // sum of squared deviations of the times from their mean
    double sxy = 0;  // residual standard deviation
};

}  // namespace dalcor
