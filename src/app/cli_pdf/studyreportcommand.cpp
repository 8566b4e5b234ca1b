// `dalcor-cli study-report FILE.dalcor --pdf OUT.pdf`: the study report as a PDF/A-1b file.
#include <QDateTime>
#include <QFile>
#include <QPageSize>
#include <filesystem>
#include <fstream>

#include "analysis/study/sensitivity.h"
#include "analysis/study/studyanalysis.h"
#include "cli/cli.h"
#include "cli/console.h"
#include "cli/options.h"
#include "cli/version.h"
#include "data/sha256.h"
#include "data/study/studyfile.h"
#include "pdfcommands.h"
#include "print/assessment/assessmentdocument.h"
#include "print/qt/assessmentpdf.h"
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

constexpr std::string_view kError = "dalcor-cli study-report: ";

}  // namespace

int study_report_command(const CommandLine& line) {
    std::vector<std::string> files;
    std::optional<std::string> pdf;
    bool letter = false;
    const Option options[] = {{"FILE.dalcor", &files}, {"--pdf", &pdf}, {"--letter", &letter}};
    if (const auto status = parse_arguments(options, line, kHelp, kError)) {
        return *status;
    }
    if (files.size() != 1 || !pdf || pdf->empty()) {
        complain(kError,
                 std::string(files.size() != 1 ? "expected 1 file" : "--pdf OUT.pdf is needed") +
                     "\n" + usage_line(kHelp));
        return kExitUsage;
    }
    const std::filesystem::path path(files[0]);
    // The checks of the reader first (no FIFO, no file beyond the size limit), then the bytes
    // that the digest names and the analysis reads, so that the two cannot differ.
    if (const auto checked = study::read_study_file(path); !checked) {
        complain(kError, visible(files[0]) + ": " + checked.error());
        return kExitFile;
    }
    std::error_code code;
    const auto size = std::filesystem::file_size(path, code);
    std::string bytes(code ? 0 : static_cast<std::size_t>(size), '\0');
    std::ifstream in(path, std::ios::binary);
    const bool whole = !code && in && in.read(bytes.data(), static_cast<std::streamsize>(size)) &&
                       in.peek() == std::ifstream::traits_type::eof();
    const auto read = study::parse_study_text(bytes);
    if (!whole || !read) {
        complain(kError,
                 visible(files[0]) + ": " + (whole ? read.error() : "the file cannot be read"));
        return kExitFile;
    }
    const study::Study& s = *read;
    const study::StudyAnalysis analysis = study::analyse_study(s);
    std::vector<study::Sensitivity> sensitivities;
    for (std::size_t i = 0; i < s.tissues.size(); ++i) {
        sensitivities.push_back(study::analyse_sensitivity(s, i));
    }
    const study::StudyReportContext context{
        kVersion, path.filename().string(), sha256_hex(bytes),
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString()};
    const study::StudyReport report =
        study::build_study_report(s, analysis, sensitivities, context);
    const PrintOutcome outcome = write_assessment_pdf(
        QFile::decodeName(pdf->c_str()), report.document, report.section_states,
        QPageSize(letter ? QPageSize::Letter : QPageSize::A4));
    if (!outcome.ok) {
        complain(kError, outcome.error.toStdString());
        return kExitFile;
    }
    return kExitOk;
}

}  // namespace dalcor::cli
