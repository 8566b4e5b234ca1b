/*
 * Keeps the printer settings shared by the program's prints and decides whether a document goes to
 * a queue or a PDF file, and under which name. A look-up of the printers comes before that
 * decision, since without one the output counts as PDF. The chosen output file and the count of
 * printouts written to it work together: pdf_path() reads the count, pdf_written() raises it after
 * a PDF is made, and choosing anew sets it back to zero.
 */
#include "print/qt/printsetup.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>

namespace dalcor {

namespace {

// The dialog works on a copy, so that Cancel cannot leave half-made changes behind.
std::unique_ptr<QPrinter> copy_of(const QPrinter& from) {
    auto to = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Qt takes an empty printer name as a request for PDF output, so only a real name is passed
    // on; the format is copied by itself.
    if (!from.printerName().isEmpty()) {
        to->setPrinterName(from.printerName());
    }
    to->setOutputFormat(from.outputFormat());
    to->setOutputFileName(from.outputFileName());
    to->setPageLayout(from.pageLayout());
    to->setCopyCount(from.copyCount());
    to->setColorMode(from.colorMode());
    to->setDuplex(from.duplex());
    return to;
}

}  // namespace

PrintSetup::PrintSetup() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

// Defined here, where QPrinter is a complete type: the header only declares it, and unique_ptr
// needs the whole type to delete it.
PrintSetup::~PrintSetup() = default;

bool PrintSetup::choose(QWidget* parent, const QString& accept_text) {
    // Declared before the dialog, which holds a bare pointer to it, so that on Cancel the dialog
    // is destroyed first.
    std::unique_ptr<QPrinter> candidate = copy_of(*printer_);
    QPrintDialog dialog(candidate.get(), parent);
    if (!accept_text.isEmpty()) {
        // The buttons are looked for among the dialog's children; where no box has an Ok button,
        // the dialog keeps its own wording.
        for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>()) {
            if (QPushButton* accept = buttons->button(QDialogButtonBox::Ok)) {
                accept->setText(accept_text);
            }
        }
    }
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    printer_ = std::move(candidate);
    // The count starts again even when the same file was chosen as before, so the next PDF goes to
    // that very name and next_pdf_is_chosen_file() is true again.
    printed_to_chosen_ = 0;
    return true;
}

void PrintSetup::choose_output_file(const QString& path) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(path);
    printed_to_chosen_ = 0;
}

bool PrintSetup::next_pdf_is_chosen_file() const {
    return prints_to_pdf() && !printer_->outputFileName().isEmpty() && printed_to_chosen_ == 0;
}

void PrintSetup::pdf_written() {
    // PDF files named by the time are not counted; pdf_path() keeps those apart by itself.
    if (!printer_->outputFileName().isEmpty()) {
        ++printed_to_chosen_;
    }
}

bool PrintSetup::prints_to_pdf() const {
    return !printers_found_ || pdf_chosen() || printer_->outputFormat() == QPrinter::PdfFormat;
}

bool PrintSetup::pdf_chosen() const {
    return pdf_forced_ || !printer_->outputFileName().isEmpty();
}

WaitEnd PrintSetup::look_up_printers() {
    if (pdf_forced_) {
        return WaitEnd::Answered;
    }
    if (!lookup_running_) {
        lookup_running_ = PendingAnswer<QStringList>::start(lookup_);
    }
    // A share of its own in the answer: `names` below refers into it after lookup_running_ is
    // reset, and a waiter that runs an event loop may let another look-up reset that member during
    // the wait.
    const std::shared_ptr<PendingAnswer<QStringList>> pending = lookup_running_;
    const WaitEnd end = waiter_([&pending] { return pending->done(); },
                                QStringLiteral("the list of printers"), give_up_ms_);
    if (end == WaitEnd::Answered) {
        const QStringList& names = pending->answer();
        printers_found_ = !names.isEmpty();
        lookup_running_.reset();
        // A printer made while the system had none writes PDF files: it takes the default
        // printer (the first name) once there is one, unless a file was chosen.
        if (printers_found_ && printer_->printerName().isEmpty() &&
            printer_->outputFileName().isEmpty()) {
            printer_->setPrinterName(names.first());
        }
    } else {
        // lookup_running_ is kept here, so the next print waits for the same question and has its
        // answer at once if it came in the meantime.
        printers_found_ = false;
    }
    return end;
}

QString PrintSetup::pdf_folder() const {
    if (!pdf_folder_.isEmpty()) {
        return pdf_folder_;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) {
        return documents;
    }
    return QDir::homePath();
}

QString PrintSetup::pdf_path(const QString& document_name) const {
    const QString chosen = printer_->outputFileName();
    if (!chosen.isEmpty()) {
        if (printed_to_chosen_ == 0) {
            return chosen;
        }
        const QFileInfo info(chosen);
        const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
        const QDir folder = info.absoluteDir();
        QString path;
        // With "report.pdf" chosen and one printout written, the count is 1 and the search starts
        // at "report-2.pdf"; if that exists, "report-3.pdf" is tried. Only the last suffix is
        // split off, so "a.b.pdf" becomes "a.b-2.pdf".
        for (int n = printed_to_chosen_ + 1;; ++n) {
            path = folder.filePath(
                QStringLiteral("%1-%2%3").arg(info.completeBaseName()).arg(n).arg(suffix));
            if (!QFileInfo::exists(path)) {
                return path;
            }
        }
    }
    const QDir folder(pdf_folder());
    const QString stem =
        QStringLiteral("dalcor-%1-%2").arg(document_name, clock_().toString("yyyyMMdd-HHmmss"));
    QString path = folder.filePath(stem + ".pdf");
    // The name is exact to the second, so a second printout of the same document within one second
    // gets "-2", the next "-3".
    for (int n = 2; QFileInfo::exists(path); ++n) {
        path = folder.filePath(QStringLiteral("%1-%2.pdf").arg(stem).arg(n));
    }
    return path;
}

}  // namespace dalcor
