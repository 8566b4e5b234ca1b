/*
 * Turns one command line into a PDF/A assessment report. The shared study options and this
 * command's own two go through a single parse, and unusable output names are turned down before
 * any study is read. One AppState then passes from the analysis to the refusal check, the document
 * builder and the PDF writer. Each stage can end the command with its own exit status, and writing
 * comes last.
 */
#include <QFile>
#include <QPageSize>

#include "cli/cli.h"
#include "cli/commandinput.h"
#include "cli/console.h"
#include "cli/options.h"
#include "cli/readandanalyse.h"
#include "pdfcommands.h"
#include "print/assessment/assessmentdocument.h"
#include "print/qt/assessmentpdf.h"

namespace dalcor::cli {

namespace {

// Has to stand before kHelp, which keeps a view of this text: objects like these are initialised
// in the order they are defined within the file.
const std::string kOptions = std::string(kStudyOptionsHelp) +
                             "      --letter       US Letter paper instead of A4\n"
                             "      --pdf OUT.pdf  the PDF/A file to write; required\n";

const CommandHelp kHelp{
    "assess",
    "FILE.qv --mrl X [--factor F] [--tmax T] [--percentile 95|99] [--letter] --pdf OUT.pdf",
    "Analyse a \".qv\" file and write the assessment report (study, settings, withdrawal "
    "period, data, regression, tests and plots) as an archivable PDF/A-1b file.",
    kOptions};

}  // namespace

int assess_command(const CommandLine& line) {
    StudyOptions options;
    std::optional<std::string> pdf;
    bool letter = false;
    std::vector<Option> parsed = study_options(options);
    parsed.insert(parsed.end(), {{"--pdf", &pdf}, {"--letter", &letter}});
    if (const auto status = parse_arguments(parsed, line, kHelp, kPrefix)) {
        return *status;
    }
    if (!pdf || pdf->empty()) {
        complain(kPrefix, "--pdf OUT.pdf is needed");
        return kExitUsage;
    }
    if (output_is_an_input(*pdf, options.files, kPrefix)) {
        return kExitUsage;
    }
    AppState state;
    if (const int status = read_and_analyse(options, state); status != kExitOk) {
        return status;
    }
    // A completed analysis can still be unfit for a report. Returning here means the writer is not
    // called, so an existing OUT.pdf stays as it was.
    if (const auto refusal = assessment::assessment_refusal(state)) {
        complain(kPrefix, refusal->text);
        return kExitRunStopped;
    }
    const auto document = assessment::build_assessment(state, assessment_context());
    const PrintOutcome outcome =
        write_assessment_pdf(QFile::decodeName(pdf->c_str()), document, state,
                             QPageSize(letter ? QPageSize::Letter : QPageSize::A4));
    if (!outcome.has_value()) {
        complain(kPrefix, visible(*pdf) + ": " + outcome.error().toStdString());
        return kExitFile;
    }
    return kExitOk;
}

}  // namespace dalcor::cli
