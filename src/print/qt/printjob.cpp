/*
 * Turns a drawing callback into one print job, either a temporary PDF handed to the printer's
 * queue or a PDF file at a path. run_print_job looks up the printers, fixes the page layout from
 * the printer and the request, and then picks the way. When the lookup or the submission ends
 * without an answer, or the queue refuses the job, the document goes to a PDF file instead. The
 * callback may therefore run twice for one job and must draw the same content each time.
 */
#include "print/qt/printjob.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryFile>
#include <algorithm>

#include "data/messages.h"
#include "print/qt/atomicfile.h"
#include "print/qt/printsetup.h"

namespace dalcor {

namespace {

// A PDF writer that counts the pages drawn.
class CountingPdfWriter : public QPdfWriter {
  public:
    using QPdfWriter::QPdfWriter;
    // Drawing code breaks pages through the device it is given, so this override sees those
    // breaks; a failed one is not counted.
    bool newPage() override {
        const bool started = QPdfWriter::newPage();
        pages_ += started ? 1 : 0;
        return started;
    }
    int pages() const { return pages_; }

  private:
    // Starts at 1 because the first page needs no newPage call: two page breaks make three pages.
    int pages_ = 1;
};

bool draw_pdf(QPdfWriter& writer, const QPageLayout& layout, const QString& title,
              const DrawDocument& draw, QString& error) {
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("dalcor"));
    // Set before the painter begins, so that the first page already has this layout.
    writer.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&writer)) {
        return false;
    }
    const bool drawn = draw(painter, writer, error);
    // end() stands first so that the PDF is finished even when drawing failed; a failure of either
    // gives false.
    return painter.end() && drawn;
}

QByteArray sides_of(QPrinter::DuplexMode duplex) {
    switch (duplex) {
        case QPrinter::DuplexLongSide:
            return "two-sided-long-edge";
        case QPrinter::DuplexShortSide:
            return "two-sided-short-edge";
        case QPrinter::DuplexAuto:
        case QPrinter::DuplexNone:
            break;
    }
    return "one-sided";
}

// The job options print setup chose.
std::vector<std::pair<QByteArray, QByteArray>> job_options(const QPrinter& printer) {
    std::vector<std::pair<QByteArray, QByteArray>> options;
    options.emplace_back("copies", QByteArray::number(std::max(1, printer.copyCount())));
    options.emplace_back("collate", printer.collateCopies() ? "true" : "false");
    // DuplexAuto adds no "sides" option, so the job then states no choice of its own.
    if (printer.duplex() != QPrinter::DuplexAuto) {
        options.emplace_back("sides", sides_of(printer.duplex()));
    }
    options.emplace_back("print-color-mode",
                         printer.colorMode() == QPrinter::Color ? "color" : "monochrome");
    if (!printer.pageRanges().isEmpty()) {
        options.emplace_back("page-ranges", printer.pageRanges().toString().toLatin1());
    }
    return options;
}

}  // namespace

QPageLayout job_layout(const QPrinter& printer, const PageRequest& request) {
    // A copy, so the changes below leave the printer's own layout as it was.
    QPageLayout layout = printer.pageLayout();
    if (request.orientation) {
        layout.setOrientation(*request.orientation);
    }
    layout.setMode(QPageLayout::StandardMode);
    // The units are set before the margins are read, because the request's margins are in
    // millimetres.
    layout.setUnits(QPageLayout::Millimeter);
    // The margins chosen in print setup count where they are wider, and the printer's least
    // margins always; a document's own blank margin counts towards both.
    const QMarginsF least = layout.minimumMargins();
    const QMarginsF chosen = layout.margins();
    // With a printer minimum of 5, a setup margin of 20, 18 drawn by the document and margin_mm 0,
    // the layout gets 2. With a setup margin of 10 the difference is -8, and margin_mm keeps the
    // result at 0.
    const auto margin = [&request](double printer_least, double setup) {
        return std::max(request.margin_mm,
                        std::max(printer_least, setup) - request.drawn_margin_mm);
    };
    // The minimums are cleared first, because in standard mode setMargins refuses values below
    // them, and the drawn margin can bring a side below the printer's minimum.
    layout.setMinimumMargins(QMarginsF(0, 0, 0, 0));
    layout.setMargins(
        QMarginsF(margin(least.left(), chosen.left()), margin(least.top(), chosen.top()),
                  margin(least.right(), chosen.right()), margin(least.bottom(), chosen.bottom())));
    return layout;
}

PrintOutcome run_pdf_job(const QString& path, const QPageLayout& layout, const QString& title,
                         const DrawDocument& draw) {
    const QFileInfo target(path);
    // Checked before anything is drawn, so that a missing folder gets its own message.
    if (!target.absoluteDir().exists()) {
        return print_failure(QString(messages::kFolderDoesNotExist).arg(target.absolutePath()));
    }
    // The document is made in memory and then replaces the file in one rename, so that a full
    // disk, a signal or a second writer never leaves a cut or mixed PDF where a good one stood.
    const Expected<void, QString> written =
        write_file_atomically(path, [&](QIODevice& device, QString& error) {
            QPdfWriter writer(&device);
            return draw_pdf(writer, layout, title, draw, error);
        });
    if (!written) {
        return print_failure(written.error());
    }
    return printed_to_file(target.absoluteFilePath());
}

Expected<QueueJob, QString> make_queue_job(const QPrinter& printer, const QPageLayout& layout,
                                           const QString& title, const DrawDocument& draw) {
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("dalcor-job-XXXXXX.pdf")));
    // The file must outlive this function, since the job carries only its name; a failed drawing
    // removes it explicitly.
    file.setAutoRemove(false);
    if (!file.open()) {
        return unexpected_value(QString(messages::kFileCannotBeWritten).arg(file.fileName()));
    }
    QueueJob job{printer.printerName(), title, file.fileName(), 0, job_options(printer)};
    QString error;
    {
        // The inner scope destroys the writer before the file under it is closed. The page count
        // is read while the writer still exists.
        CountingPdfWriter writer(&file);
        writer.setResolution(printer.resolution());
        if (!draw_pdf(writer, layout, title, draw, error)) {
            file.remove();
            return unexpected_value(
                error.isEmpty() ? QString(messages::kPrinterCannotStart).arg(job.printer) : error);
        }
        job.pages = writer.pages();
    }
    file.close();
    return job;
}

PrintOutcome run_print_job(PrintSetup& setup, const QString& document_name,
                           const DrawDocument& draw, const PageRequest& request,
                           const WritePdf& write_pdf) {
    const WaitEnd lookup = setup.look_up_printers();
    const QPrinter& printer = setup.printer();
    const QPageLayout layout = job_layout(printer, request);
    const QString title = QStringLiteral("dalcor %1").arg(document_name);
    // A write_pdf given by the caller replaces run_pdf_job and receives only the path, so the
    // layout, title and callback are not used then. The route and reason are filled in only on
    // success; a failure is returned unchanged.
    const auto to_pdf = [&](PrintRoute route, const QString& reason) -> PrintOutcome {
        const QString path = setup.pdf_path(document_name);
        PrintOutcome outcome = write_pdf ? write_pdf(path) : run_pdf_job(path, layout, title, draw);
        if (outcome.has_value()) {
            setup.pdf_written();
            outcome->route = route;
            outcome->printer = printer.printerName();
            outcome->reason = reason;
        }
        return outcome;
    };
    if (lookup != WaitEnd::Answered) {
        return to_pdf(PrintRoute::NotReached, {});
    }
    if (setup.prints_to_pdf()) {
        return to_pdf(setup.pdf_chosen() ? PrintRoute::File : PrintRoute::NoPrinter, {});
    }
    Expected<QueueJob, QString> job = make_queue_job(printer, layout, title, draw);
    if (!job) {
        return print_failure(job.error());
    }
    // The job is captured by value, so the submission does not depend on this function's local
    // variable if the wait ends first.
    const auto sent = PendingAnswer<Expected<int, QString>>::start(
        [job = *job] { return submit_queue_job(job); });
    const WaitEnd end =
        setup.waiter()([&sent] { return sent->done(); },
                       QStringLiteral("the printer %1").arg(job->printer), setup.give_up_ms());
    if (end != WaitEnd::Answered) {
        return to_pdf(PrintRoute::NotReached, {});
    }
    // The answer is read only after the wait ended as Answered; a refusal passes its reason on to
    // the PDF outcome.
    if (!sent->answer()) {
        return to_pdf(PrintRoute::Refused, sent->answer().error());
    }
    Printed printed;
    printed.route = PrintRoute::Queue;
    printed.printer = job->printer;
    printed.pages = job->pages;
    return printed;
}

}  // namespace dalcor
