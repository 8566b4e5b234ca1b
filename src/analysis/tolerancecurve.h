#pragma once

#include "analysis/linefit.h"
#include "data/records.h"

// The upper tolerance-limit curve that the graphs draw. It has sqrt(2N - 5) in both places where
// the withdrawal-time search has sqrt(2N - 4) in the last factor, so the drawn curve lies
// slightly below the limit that the search uses.
namespace dalcor {

// The corrected concentration of the drawn upper tolerance limit at time t, for N animals and
// the normal quantile z of the percentile, from the regression of the last run.
double drawn_tolerance_limit(const AnalysisResults& results, double n, double z, double t);

// The same for a fitted line of the engine, over its n observations.
double drawn_tolerance_limit(const LineFit& fit, double z, double t);

}  // namespace dalcor
