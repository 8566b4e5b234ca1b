#pragma once

#include <string>

#include "data/records.h"

namespace dalcor {

// The data set as CSV in the long layout: the four study rows ("experiment,...", "date,...",
// "species,...", "tissue,..."), the header "group,animal,time,concentration", then one row per
// animal, group by group. Comma separator, point decimals, CR LF line ends, UTF-8 (with a
// byte-order mark when a text is not plain ASCII, so that spreadsheets read it as UTF-8).
// Numbers are written in their shortest exact form, so read_csv gives back the identical data
// set: the same texts, counts, group order, times and concentrations to the last bit.
std::string write_csv(const DataSet& data);

}  // namespace dalcor
