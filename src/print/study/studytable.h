#pragma once

#include <string>
#include <vector>

#include "analysis/study/studyanalysis.h"
#include "data/study/study.h"

// The decision table of a study as text: the product's periods and the tissue that decides them,
// then one row a tissue with its figures, exact p-values, verdicts and the reason where a figure
// is missing. Every label names the study's time unit. `dalcor-cli study` prints it; the study
// report lays out the same cells.
namespace dalcor::study {

struct StudyTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;  // one a tissue, in the study's order
};

StudyTable study_table(const Study& study, const StudyAnalysis& analysis);

// The shortest text that reads back to `value` ("0.5", "1e-05").
std::string exact_text(double value);

// "withdrawal period of the product: 7 days (decided by liver)" and its exact counterpart.
std::vector<std::string> product_lines(const Study& study, const StudyAnalysis& analysis);

// "12 days", "1 hour", or "none".
std::string period_text(const std::optional<int>& period, TimeUnit unit);

// "0.4312 kept", "0.0123 rejected" (at the 5 % level), "undefined".
std::string p_verdict_text(const std::optional<double>& p);

// The legend of the p-value columns.
inline constexpr const char* kVerdictLegend =
    "p-values exact; \"rejected\": p below 0.05, the test's hypothesis (a straight line, equal "
    "group variances, normal residuals) rejected at the 5 % level; \"kept\": not rejected";

// The table with its columns aligned, two blanks apart.
std::string aligned_text(const StudyTable& table);

}  // namespace dalcor::study
