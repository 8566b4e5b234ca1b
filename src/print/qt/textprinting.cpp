/*
 * Turns a text document into drawn pages: the builder fills a layout measured with the painter's
 * font, and the resulting runs are painted page by page. Printing and writing a PDF share this
 * drawing step and differ in the job that runs it.
 */
#include "print/qt/textprinting.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include "data/messages.h"
#include "print/qt/printjob.h"

namespace dalcor {

std::vector<PrintPage> draw_text_document(QPainter& painter, QPagedPaintDevice& device,
                                          const DocumentBuilder& build) {
    // Measured for the device, so that text widths, line height and page size share the device's
    // units.
    const QFontMetricsF metrics(painter.font(), &device);
    const PageGeometry geometry{static_cast<double>(device.width()),
                                static_cast<double>(device.height()), metrics.lineSpacing(),
                                metrics.averageCharWidth()};
    PrintLayout layout(geometry, [&metrics](std::string_view text) {
        return metrics.horizontalAdvance(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    });
    build(layout);
    const std::vector<PrintPage>& pages = layout.pages();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // The painter already stands on the first page, so a new one is started from the second
        // onwards.
        if (p > 0 && !device.newPage()) {
            return {};
        }
        for (const PrintRun& run : pages[p].runs) {
            painter.drawText(QPointF(run.x, run.line * geometry.line_height + metrics.ascent()),
                             QString::fromStdString(run.text));
        }
    }
    return pages;
}

namespace {

// The returned function refers to `build` without copying it, so it must run while the caller's
// builder still exists.
DrawDocument text_drawing(const DocumentBuilder& build) {
    return [&build](QPainter& painter, QPagedPaintDevice& device, QString& error) {
        if (draw_text_document(painter, device, build).empty()) {
            error = QString(messages::kNewPageFailed);
            return false;
        }
        return true;
    };
}

}  // namespace

PrintOutcome print_text_document(PrintSetup& setup, const DocumentBuilder& build,
                                 const QString& document_name) {
    return run_print_job(setup, document_name, text_drawing(build));
}

PrintOutcome write_text_pdf(const QString& path, const DocumentBuilder& build,
                            const QPageLayout& layout) {
    return run_pdf_job(path, layout, QStringLiteral("dalcor"), text_drawing(build));
}

QPageLayout default_page_layout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

}  // namespace dalcor
