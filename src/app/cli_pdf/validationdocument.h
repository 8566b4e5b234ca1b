#pragma once

#include <string>

#include "cli/validaterecord.h"
#include "print/assessment/assessmentdocument.h"

// The validation record as a document for the PDF/A writer of the assessment report: a title
// page, the installation table, one table a reference case, the summary and an empty signature
// block.
namespace dalcor::cli {

// Where and by whom the record was made, for its title page.
struct ValidationContext {
    std::string made_at;           // "2026-12-21 20:30:12 UTC"
    std::string machine;           // host name
    std::string operating_system;  // "Debian GNU/Linux 12 (bookworm), Linux 6.1.0"
    std::string user;
};

assessment::AssessmentDocument build_validation_document(const ValidationRecord& record,
                                                         const ValidationContext& context);

}  // namespace dalcor::cli
