#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>

#include "print/qt/printoutcome.h"

class QPainter;
class QPagedPaintDevice;

namespace dalcor {

class PrintSetup;

// Draws a whole document on an open painter; false (with `error` set) when the device fails.
using DrawDocument = std::function<bool(QPainter&, QPagedPaintDevice&, QString& error)>;

// One document into the PDF file at `path`, pages laid out as `layout`.
PrintOutcome run_pdf_job(const QString& path, const QPageLayout& layout, const QString& title,
                         const DrawDocument& draw);

// One document on the program's printer, or into a PDF file when there is no printer or the
// user chose "Print to File". `document_name` names the job and the PDF file.
PrintOutcome run_print_job(PrintSetup& setup, const QString& document_name,
                           const DrawDocument& draw);

}  // namespace dalcor
