// "print study report..." of the study window: the report the command line's study-report writes
// from the same study file, on the printer or as a PDF/A file.
#include <QDateTime>
#include <QFileInfo>
#include <QPrinter>

#include "analysis/study/sensitivity.h"
#include "analysis/study/studyanalysis.h"
#include "data/filereader.h"
#include "data/sha256.h"
#include "data/signatory.h"
#include "data/study/studyfile.h"
#include "print/qt/assessmentpdf.h"
#include "print/qt/printjob.h"
#include "print/qt/printsetup.h"
#include "print/qt/studyreportpictures.h"
#include "print/study/studydocument.h"
#include "ui/framework/printcommands.h"
#include "ui/framework/prompts.h"

namespace dalcor {

void PrintCommands::print_study_report(const QString& study_path) {
    // The bytes that the report's digest names are those the analysis reads, as for the
    // command line.
    const auto bytes = read_file_bytes(study_path.toStdString(), study::kMaxStudyFileBytes);
    // A failed read is turned into a failed parse with the same reason, so the one check below
    // refuses both an unreadable file and a malformed study, and *bytes is used further down only
    // when the read succeeded.
    const auto read = bytes ? study::parse_study_text(*bytes)
                            : Expected<study::Study>(unexpected(bytes.error().reason));
    if (!read) {
        context_.prompts.show(
            UserMessage{"the study report cannot be printed: " + read.error() + "!!!"});
        return;
    }
    // Comes after the parse, so a bad study is refused first, and before the analysis, which is
    // skipped when this gives false.
    if (!may_print_to_file()) {
        return;
    }
    const study::Study& s = *read;
    const study::StudyAnalysis analysis = study::analyse_tissues(s);
    std::vector<study::Sensitivity> sensitivities;
    // One result per tissue in the order of s.tissues, so sensitivities[i] belongs to tissue i; a
    // study without tissues leaves the list empty.
    for (std::size_t i = 0; i < s.tissues.size(); ++i) {
        sensitivities.push_back(study::analyse_sensitivity(s, i));
    }
    const study::StudyReportContext report_context{
        assessment_context().program_version, QFileInfo(study_path).fileName().toStdString(),
        sha256_hex(*bytes),
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString(),
        this_signatory()};
    study::StudyReport report =
        study::build_study_report(s, analysis, sensitivities, report_context);
    // Runs before the branch below, so that the PDF file and the print job both get the report as
    // this call leaves it.
    draw_study_report_pictures(report, s, analysis, sensitivities);
    PrintSetup& printing = setup();
    if (printing.prints_to_pdf()) {
        const PrintOutcome outcome =
            write_assessment_pdf(printing.pdf_path(QStringLiteral("study-report")), report.document,
                                 report.section_states,
                                 assessment_page_size(printing.printer().pageLayout().pageSize()));
        // Only a PDF that was written is reported to the setup; the outcome is shown either way.
        if (outcome.has_value()) {
            printing.pdf_written();
        }
        show_outcome(outcome);
        return;
    }
    // The drawing function borrows the local report by reference, so it must not be called after
    // this method has returned.
    show_outcome(run_print_job(
        printing, QStringLiteral("study-report"),
        [&report](QPainter& painter, QPagedPaintDevice& device, QString& error) {
            return draw_assessment(painter, device, report.document, report.section_states, error);
        }));
}

}  // namespace dalcor
