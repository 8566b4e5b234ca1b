#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>
#include <vector>

#include "print/printlayout.h"
#include "print/qt/printoutcome.h"

class QPainter;
class QPagedPaintDevice;

namespace dalcor {

class PrintSetup;

// Writes a document into a layout (print_listing, print_report).
using DocumentBuilder = std::function<void(PrintLayout&)>;

// Lays the document out with the painter's font (the device's default, which the program never
// changes) and draws it page by page. Returns the laid-out pages, empty when a new page failed.
std::vector<PrintPage> draw_text_document(QPainter& painter, QPagedPaintDevice& device,
                                          const DocumentBuilder& build);

// The document on the program's printer, or as a PDF file (see run_print_job).
PrintOutcome print_text_document(PrintSetup& setup, const DocumentBuilder& build,
                                 const QString& document_name);

// The document into the PDF file at `path`.
PrintOutcome write_text_pdf(const QString& path, const DocumentBuilder& build,
                            const QPageLayout& layout);

// A4 portrait with 15 mm margins: the page of PDF files made without a printer's settings.
QPageLayout default_page_layout();

}  // namespace dalcor
