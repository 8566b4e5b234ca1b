#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/engine.h"
#include "analysis/regulatory/regulatoryfigures.h"
#include "data/records.h"
#include "data/study/datarules.h"
#include "data/study/study.h"

// Every tissue of a study analysed as one data set is, and the product's withdrawal period:
// the longest of the tissues' periods, with the tissue that decides it.
namespace dalcor::study {

struct TissueAnalysis {
    std::size_t index = 0;  // of the tissue in the study
    PreparedTissue prepared;
    // The engine's figures; empty when it refused the data.
    std::optional<Analysis> analysis;
    // For a tissue that fits the Results window, the records of the same run as that window
    // makes it, for the plots, the JSON and the window itself; the data set is the prepared
    // tissue's.
    AppState state;
    // Why the run stopped before its results ("positive slope detected.....run aborted!!!"),
    // empty when it computed.
    std::string refusal;
    // The figures of the run; the whole-unit periods are in the study's time unit.
    regulatory::RegulatoryFigures figures;
    // Why a period is missing, in words for the table: empty when both are there.
    std::string reason;
    // The tissue fits the Results window (3 to 7 time points, 2 to 15 animals at each).
    bool fits_window = false;
    std::string window_misfit;  // why it does not: "8 time points (a ".qv" file holds 3 to 7)"

    bool computed() const { return refusal.empty(); }
};

struct StudyAnalysis {
    std::vector<TissueAnalysis> tissues;
    // The product's periods: the longest of the tissues', empty when any tissue gives none.
    std::optional<int> withdrawal_period;
    std::optional<int> exact_withdrawal_period;
    // The tissue whose period (by the program's formula, else by the exact limit) is the longest;
    // the first such in the study's order.
    std::optional<std::size_t> deciding_tissue;
};

// ---- a withdrawal time outside the sampling times ----
// Where a tissue's withdrawal time (the program's, else the exact one) lies before its first
// sampling time or after its last: the line is then carried beyond the data.
enum class Extrapolation { None, BeforeFirstSample, AfterLastSample };
Extrapolation extrapolation_of(const TissueAnalysis& analysis);
// The deciding tissue's.
Extrapolation product_extrapolation(const StudyAnalysis& analysis);
// "before_first_sample", "after_last_sample"; "" for none.
const char* extrapolation_name(Extrapolation extrapolation);
// "withdrawal time after the last sampling time (7 days): extrapolated"; "" for none.
std::string extrapolation_text(const TissueAnalysis& analysis, TimeUnit unit);
// The tissue's reason and its extrapolation, "; " between them, as the tables show them.
std::string reason_text(const TissueAnalysis& analysis, TimeUnit unit);

// Without `with_records` the Results window's records of a tissue that fits it are not made
// (`state` stays empty): enough for its figures and periods.
TissueAnalysis analyse_tissue(const Study& study, std::size_t index,
                              const PrepareOptions& options = {}, bool with_records = true);
// Every tissue of the study, and the product's period of them.
StudyAnalysis analyse_tissues(const Study& study);

}  // namespace dalcor::study
