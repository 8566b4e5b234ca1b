/*
 * Runs one print job, with the pages drawn by a function from the caller. run_print_job chooses
 * between printer and PDF and passes the printer's page layout to run_pdf_job, so both routes use
 * the same pages. Either way the painter is begun and ended here, so the drawing function must
 * leave it open.
 */
#include "print/qt/printjob.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "data/messages.h"
#include "print/qt/atomicfile.h"
#include "print/qt/printsetup.h"

namespace dalcor {

PrintOutcome run_pdf_job(const QString& path, const QPageLayout& layout, const QString& title,
                         const DrawDocument& draw) {
    const QFileInfo target(path);
    // Checked first, so that a missing folder gets its own message and nothing is drawn in vain.
    if (!target.absoluteDir().exists()) {
        return print_failure(QString(messages::kFolderDoesNotExist).arg(target.absolutePath()));
    }
    // The document is made in memory and then replaces the file in one rename, so that a full
    // disk, a signal or a second writer never leaves a cut or mixed PDF where a good one stood.
    const Expected<void, QString> written =
        write_file_atomically(path, [&](QIODevice& device, QString& error) {
            QPdfWriter writer(&device);
            writer.setTitle(title);
            writer.setCreator(QStringLiteral("dalcor"));
            // Set before the painter begins, so that the first page has this layout as well.
            writer.setPageLayout(layout);
            QPainter painter;
            if (!painter.begin(&writer)) {
                return false;
            }
            const bool drawn = draw(painter, writer, error);
            // end() stands first so that it runs even when drawing failed; it completes the PDF in
            // the buffer.
            return painter.end() && drawn;
        });
    if (!written) {
        return print_failure(written.error());
    }
    return Printed{target.absoluteFilePath()};
}

PrintOutcome run_print_job(PrintSetup& setup, const QString& document_name,
                           const DrawDocument& draw) {
    QPrinter& printer = setup.printer();
    if (setup.prints_to_pdf()) {
        PrintOutcome outcome = run_pdf_job(setup.pdf_path(document_name), printer.pageLayout(),
                                           QStringLiteral("dalcor %1").arg(document_name), draw);
        // The setup is told only about a PDF that was really written.
        if (outcome.has_value()) {
            setup.pdf_written();
        }
        return outcome;
    }
    printer.setDocName(QStringLiteral("dalcor %1").arg(document_name));
    const QString name = printer.printerName();
    QPainter painter;
    if (!painter.begin(&printer)) {
        return print_failure(QString(messages::kPrinterCannotStart).arg(name));
    }
    QString error;
    const bool drawn = draw(painter, printer, error);
    if (!drawn) {
        // Aborted before end(), which would otherwise finish the job as a normal one.
        printer.abort();
        painter.end();
        return print_failure(error);
    }
    painter.end();
    // Asked after end(), so that an error while the job is being closed is reported too.
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
        return print_failure(QString(messages::kPrinterRefused).arg(name));
    }
    return Printed{};
}

}  // namespace dalcor
