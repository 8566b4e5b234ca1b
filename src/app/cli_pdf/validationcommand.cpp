/*
 * Runs the validation and, when asked, writes its record as a PDF. The record is made once and
 * serves both the PDF and report_validation, so the two show the same results. The PDF is written
 * first, and if that fails the command ends with kExitFile and the report is not given.
 */
#include <QDateTime>
#include <QFile>
#include <QPageSize>
#include <QSysInfo>
#include <QtGlobal>

#include "cli/cli.h"
#include "cli/console.h"
#include "cli/validatecommand.h"
#include "cli/version.h"
#include "data/signatory.h"
#include "pdfcommands.h"
#include "print/qt/assessmentpdf.h"
#include "validationdocument.h"

namespace dalcor::cli {

namespace {

ValidationContext this_machine() {
    ValidationContext context;
    context.made_at = QDateTime::currentDateTimeUtc()
                          .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'"))
                          .toStdString();
    context.machine = QSysInfo::machineHostName().toStdString();
    context.operating_system = (QSysInfo::prettyProductName() + ", " + QSysInfo::kernelType() +
                                " " + QSysInfo::kernelVersion())
                                   .toStdString();
    const std::string user = login_name();
    // The title page always shows an entry for the user, even when no login name can be found.
    context.user = user.empty() ? "unknown" : user;
    return context;
}

}  // namespace

int validation_pdf_command(const CommandLine& line) {
    ValidateOptions options;
    if (const auto status = parse_validate_options(line, options)) {
        return *status;
    }
    // qVersion() gives the Qt library loaded at run time, which can differ from the one the
    // program was built with. The record shows both versions, and the item passes only if the two
    // texts are equal.
    const bool same_qt = QString::fromLatin1(qVersion()) == QLatin1String(kQtVersion);
    const ValidationRecord record = make_validation_record(
        running_layout(),
        {{"Qt", std::string(qVersion()) + " (loaded; built with " + kQtVersion + ")", same_qt}});
    if (options.pdf) {
        // The record belongs to no single analysed study, so the writer is given an empty
        // AppState.
        const PrintOutcome outcome =
            write_assessment_pdf(QFile::decodeName(options.pdf->c_str()),
                                 build_validation_document(record, this_machine()), AppState{},
                                 QPageSize(QPageSize::A4));
        if (!outcome.has_value()) {
            complain(kPrefix, visible(*options.pdf) + ": " + outcome.error().toStdString());
            return kExitFile;
        }
    }
    return report_validation(record, options);
}

}  // namespace dalcor::cli
