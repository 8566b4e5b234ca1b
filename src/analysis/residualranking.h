#pragma once

#include "data/records.h"

namespace dalcor {

// The N standardised residuals in ascending order with their plotting positions in percent
// (Blom). When the residuals are undefined the sorted list holds 0s; the positions depend on N
// only and are always computed.
void rank_residuals(AppState& state);

}  // namespace dalcor
