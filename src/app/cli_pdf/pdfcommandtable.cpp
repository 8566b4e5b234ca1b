/*
 * Maps each sub-command's name to its function for the PDF part's main, which takes the first
 * match.
 */
#include "pdfcommandtable.h"

#include <array>

#include "cli/commands.h"
#include "pdfcommands.h"

namespace dalcor::cli {

namespace {

constexpr std::array kPdfCommands = {
    PdfCommand{"listing", listing_command},
    PdfCommand{"report", report_command},
    PdfCommand{"assess", assess_command},
    PdfCommand{"plot", plot_command},
    PdfCommand{"validate", validation_pdf_command},
    PdfCommand{"study-report", study_report_command},
};

}  // namespace

std::span<const PdfCommand> pdf_commands() {
    // The span refers to a static array, so it stays valid.
    return kPdfCommands;
}

}  // namespace dalcor::cli
