#pragma once

#include "print/study/studydocument.h"

// The study report's pictures, drawn into the report that build_study_report laid out: the
// decision picture and each tissue's picture of what moves its period, as the study window and
// `plot` draw them, and each tissue's plots on axes fitted to its data with its animals named by
// their identifiers. The command line's study-report and the study window's "print study
// report..." both print the report completed here, so that the two are the same document.
namespace dalcor::study {

void draw_study_report_pictures(StudyReport& report, const Study& study,
                                const StudyAnalysis& analysis,
                                const std::vector<Sensitivity>& sensitivities);

}  // namespace dalcor::study
