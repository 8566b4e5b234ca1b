// `dalcor-cli study-report FILE.dalcor --pdf OUT.pdf`: the study report as a PDF/A-1b file.
#include <QDateTime>
#include <QFile>
#include <QPageSize>
#include <filesystem>

#include "analysis/study/sensitivity.h"
#include "analysis/study/studyanalysis.h"
#include "cli/cli.h"
#include "cli/commandinput.h"
#include "cli/console.h"
#include "cli/options.h"
#include "cli/version.h"
#include "data/filereader.h"
#include "data/sha256.h"
#include "data/signatory.h"
#include "data/study/studyfile.h"
#include "pdfcommands.h"
#include "print/assessment/assessmentdocument.h"
#include "print/qt/assessmentpdf.h"
#include "print/qt/studyreportpictures.h"
#include "print/study/studydocument.h"

namespace dalcor::cli {

namespace {

constexpr CommandHelp kHelp{
    "study-report", "FILE.dalcor [--letter] --pdf OUT.pdf",
    "Analyse every tissue of a study file and write the study report as an archivable\n"
    "PDF/A-1b file: the decision table and the product's withdrawal period first, then per\n"
    "tissue its settings, data rules, exclusions, result, data, regression, tests, plots and\n"
    "sensitivity; the study file named by its SHA-256.",
    "      --letter       US Letter paper instead of A4\n"
    "      --pdf OUT.pdf  the PDF/A file to write; required\n"};

// Names the sub-command in its messages, and is used throughout this command in place of the
// shared kPrefix.
constexpr std::string_view kError = "dalcor-cli study-report: ";

}  // namespace

// Reads the study file once into memory and uses those bytes for both the parse and the digest.
// Every tissue is analysed, the report is built, its pictures are drawn into it, and only then is
// the PDF written. A tissue whose analysis stopped does not prevent the report; it only changes
// the exit status at the end.
int study_report_command(const CommandLine& line) {
    std::vector<std::string> files;
    std::optional<std::string> pdf;
    bool letter = false;
    const Option options[] = {{"FILE.dalcor", &files}, {"--pdf", &pdf}, {"--letter", &letter}};
    if (const auto status = parse_arguments(options, line, kHelp, kError)) {
        return *status;
    }
    // One message covers both mistakes, and the number of files goes first: two files without
    // --pdf give "expected 1 file". The usage line follows in either case.
    if (files.size() != 1 || !pdf || pdf->empty()) {
        complain(kError,
                 std::string(files.size() != 1 ? "expected 1 file" : "--pdf OUT.pdf is needed") +
                     "\n" + usage_line(kHelp));
        return kExitUsage;
    }
    if (output_is_an_input(*pdf, files, kError)) {
        return kExitUsage;
    }
    const std::filesystem::path path(files[0]);
    // The bytes that the digest names are those the analysis reads.
    const auto file = read_file_bytes(path, study::kMaxStudyFileBytes);
    // A file that could not be read is turned into the same kind of error as one that could not be
    // parsed, so the single check below handles both. Once that check is passed, file is known to
    // hold bytes, which the digest further down depends on.
    const auto read = file ? study::parse_study_text(*file)
                           : Expected<study::Study>(unexpected(file.error().reason));
    if (!read) {
        complain(kError, visible(files[0]) + ": " + visible(read.error()));
        return kExitFile;
    }
    const study::Study& s = *read;
    const study::StudyAnalysis analysis = study::analyse_tissues(s);
    std::vector<study::Sensitivity> sensitivities;
    // One entry for each tissue, in the order of the study and including those whose analysis was
    // refused, so that a place in this list is also the tissue's place in the study.
    for (std::size_t i = 0; i < s.tissues.size(); ++i) {
        sensitivities.push_back(study::analyse_sensitivity(s, i));
    }
    // The values are matched to the context's members by position, so their order matters. The
    // time is local time without a zone.
    const study::StudyReportContext context{
        kVersion, path.filename().string(), sha256_hex(*file),
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString(),
        this_signatory()};
    study::StudyReport report = study::build_study_report(s, analysis, sensitivities, context);
    draw_study_report_pictures(report, s, analysis, sensitivities);
    const PrintOutcome outcome = write_assessment_pdf(
        QFile::decodeName(pdf->c_str()), report.document, report.section_states,
        QPageSize(letter ? QPageSize::Letter : QPageSize::A4));
    if (!outcome) {
        complain(kError, visible(*pdf) + ": " + outcome.error().toStdString());
        return kExitFile;
    }
    // The report says which tissue stopped and why; so does the exit status.
    int status = kExitOk;
    // Runs only once the PDF is written. If the second of three tissues was refused, the report
    // exists, one message names that tissue, and the command returns kExitRunStopped.
    for (const study::TissueAnalysis& tissue : analysis.tissues) {
        if (!tissue.computed()) {
            complain(kError, "the analysis of " + visible(s.tissues.at(tissue.index).name) +
                                 " stopped: " + visible(tissue.refusal));
            status = kExitRunStopped;
        }
    }
    return status;
}

}  // namespace dalcor::cli
