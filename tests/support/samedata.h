#pragma once

#include "data/records.h"

namespace dalcor::test {

// Expects `read` to hold the data set `written`: the study texts, the counts, and each group's
// size, time and concentrations bit for bit (the shortest exact text of a number reads back to
// the same double).
void expect_same_data(const DataSet& read, const DataSet& written);

}  // namespace dalcor::test
