/*
 * Wraps write_text_pdf as a PdfWriter, converting the path to Qt's string type and its error back
 * to a standard string.
 */
#include "pdfwriter.h"

#include <QFile>

#include "print/qt/textprinting.h"

namespace dalcor::cli {

PdfWriter qt_pdf_writer() {
    return [](const std::string& path, const DocumentBuilder& build) -> Expected<void> {
        const PrintOutcome outcome =
            write_text_pdf(QFile::decodeName(path.c_str()), build, default_page_layout());
        if (!outcome) {
            return unexpected(outcome.error().toStdString());
        }
        return {};
    };
}

}  // namespace dalcor::cli
