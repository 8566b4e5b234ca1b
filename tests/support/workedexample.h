#pragma once

#include <string>
#include <utility>
#include <vector>

#include "data/records.h"

// The worked example (examples/worked-example.qv) and what the program shows for it, shared by
// the tests of the run, the command line and the Results window.
namespace dalcor::test {

// The data set of examples/worked-example.qv, written out here rather than read: three groups of
// three animals at times 1, 2 and 4.
DataSet worked_example_data();

// The records as "open file" of the worked example leaves them, with `mrl` set and 95 %.
AppState worked_example_state(double mrl = 0.5);

// The result boxes after "analyse" with MRL 0.5 at 95 %, by object name. The sums of squares,
// slope, e^intercept, correlation and standard error were recomputed by hand from the data with
// the plain textbook formulas; the test statistics' significance comes from their published
// tables (F at 1/6, Cochran at 3/2, chi-square at 2 degrees of freedom, Shapiro-Wilk at n = 9).
const std::vector<std::pair<std::string, std::string>>& worked_example_boxes();

// "Text17", the withdrawal time as shown: 6.27 days, with the digits the search leaves.
inline constexpr const char* kWorkedExampleWithdrawalText = " 6.26999999999991";
inline constexpr double kWorkedExampleWithdrawalTime = 6.269999999999911;

}  // namespace dalcor::test
