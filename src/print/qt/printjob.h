#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>
#include <optional>

#include "print/qt/printoutcome.h"
#include "print/qt/printservice.h"

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace dalcor {

class PrintSetup;

// Draws a whole document on an open painter; false (with `error` set) when the device fails.
using DrawDocument = std::function<bool(QPainter&, QPagedPaintDevice&, QString& error)>;

// What a document asks of its page. The page size, and the orientation unless the document fixes
// one, are those chosen in print setup; the margins are at least those asked for here, those
// chosen in print setup and the printer's least margins, so that nothing falls outside the area
// it prints.
struct PageRequest {
    std::optional<QPageLayout::Orientation> orientation;
    double margin_mm = 15;  // the margins of the area the document is drawn in
    // Blank space the document keeps inside that area itself on every side (the assessment
    // report's own margins): a printer's least margins may take it.
    double drawn_margin_mm = 0;
};

// The page a document is printed on, as PageRequest says, for `printer`.
QPageLayout job_layout(const QPrinter& printer, const PageRequest& request);

// One document into the PDF file at `path`, pages laid out as `layout`.
PrintOutcome run_pdf_job(const QString& path, const QPageLayout& layout, const QString& title,
                         const DrawDocument& draw);

// The document drawn for the queue `printer` names into a temporary PDF file of the page
// `layout`, with the copies, sides, colour and pages chosen in print setup as the job's options.
Expected<QueueJob, QString> make_queue_job(const QPrinter& printer, const QPageLayout& layout,
                                           const QString& title, const DrawDocument& draw);

// Writes the document into the PDF file at the path given, where it has a PDF form of its own
// (the assessment report's PDF/A file).
using WritePdf = std::function<PrintOutcome(const QString& path)>;

// One document on the program's printer, or into a PDF file when there is no printer, the
// print service does not answer (see PrintSetup::look_up_printers), the user chose "Print to
// File", or the queue refuses the job: the outcome says which and why. `document_name` names the
// job and the PDF file. The printer's settings are only read: a document that fixes its
// orientation prints on a copy of the page layout. `write_pdf`, when given, makes the PDF file.
PrintOutcome run_print_job(PrintSetup& setup, const QString& document_name,
                           const DrawDocument& draw, const PageRequest& request = {},
                           const WritePdf& write_pdf = {});

}  // namespace dalcor
