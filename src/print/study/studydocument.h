#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/study/sensitivity.h"
#include "analysis/study/studyanalysis.h"
#include "data/records.h"
#include "data/signatory.h"
#include "data/study/study.h"
#include "print/assessment/assessmentdocument.h"

// The study report as content: a first part with the study, the decision table and the
// product's period, then for every tissue its settings, the data rules applied, the exclusions
// with their reasons and the period with and without them, its result, the assessment report's
// data, regression, tests and plots (where the tissue fits a ".qv" data set), and its
// sensitivity tables. Every period and time names the study's time unit.
namespace dalcor::study {

// The file the study was read from, and what the report says of its making.
struct StudyReportContext {
    std::string program_version;  // "1.4.0"
    std::string file_name;        // "three-tissues.dalcor"
    std::string file_sha256;      // of the file's bytes as read
    std::string printed_at;       // "2024-05-01 14:03"
    Signatory performer;          // the "performed by" line of the signature block
};

struct StudyReport {
    assessment::AssessmentDocument document;
    // One a section: the run whose plots the section draws, or null (it draws none). Points into
    // the analysis the report was built from, which must outlive it.
    std::vector<const AppState*> section_states;
    // The blocks (Block::Kind::Picture) that hold the study's own pictures, which a caller with
    // the graphics library draws into them: the decision picture (no tissue) and each tissue's
    // picture of what moves its period.
    struct PicturePlace {
        std::size_t section = 0;
        std::size_t block = 0;
        std::optional<std::size_t> tissue;
    };
    std::vector<PicturePlace> pictures;
};

// `sensitivities` holds one entry a tissue, in the study's order.
StudyReport build_study_report(const Study& study, const StudyAnalysis& analysis,
                               const std::vector<Sensitivity>& sensitivities,
                               const StudyReportContext& context);

}  // namespace dalcor::study
