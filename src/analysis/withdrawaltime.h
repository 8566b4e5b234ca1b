#pragma once

#include <optional>

#include "analysis/linefit.h"
#include "analysis/run.h"
#include "data/records.h"

namespace dalcor {

// True for a tmax the withdrawal-time scan can walk: above 0 and at most kMaxTmax.
bool tmax_is_scannable(double tmax);

// The message that refuses a tmax the scan cannot walk ("Tmax must be >0!!!" or the upper
// bound); none for a scannable one. The settings commands and the run share it.
std::optional<UserMessage> tmax_refusal(double tmax);

// The first time on the grid 0, h, 2h, ... up to tmax at which the upper tolerance limit of the
// fitted line (percentile quantile z) lies below the MRL, or none. A tmax that is not scannable
// finds none and scans nothing.
std::optional<double> withdrawal_time_on_grid(const LineFit& fit, double z, double mrl,
                                              double tmax);

// The natural logarithm of the upper tolerance limit that the scan compares with the MRL, at
// time t: the same expression, so that a curve drawn from it falls below the MRL at the time
// found.
double scanned_upper_log_limit(const LineFit& fit, double z, double t);

}  // namespace dalcor
