/*
 * Replays a plot canvas into a PNG, SVG or PDF file. export_picture settles the format from the
 * file name and checks the size before anything is drawn, then gives write_file_atomically a
 * function that picks the writer for that format. The three writers draw on the device they are
 * handed and know no path. They return false when Qt cannot draw or save and set no error text, so
 * the user sees the general message.
 */
#include "print/qt/pictureexport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>

#include "graphics/canvas.h"
#include "graphics/replay.h"
#include "print/qt/atomicfile.h"

namespace dalcor {

namespace {

constexpr double kMetresPerInch = 0.0254;

bool write_png(const Canvas& canvas, QSize pixels, const ReplayOptions& options,
               QIODevice& device) {
    QImage image = render_to_image(canvas, pixels, options);
    // PNG stores its resolution per metre: 150 / 0.0254 = 5905.5, rounded to 5906.
    const int dots_per_metre = int(std::lround(kPictureDpi / kMetresPerInch));
    image.setDotsPerMeterX(dots_per_metre);
    image.setDotsPerMeterY(dots_per_metre);
    return image.save(&device, "PNG");
}

bool write_svg(const Canvas& canvas, QSize pixels, const ReplayOptions& options,
               QIODevice& device) {
    QSvgGenerator svg;
    svg.setOutputDevice(&device);
    svg.setSize(pixels);
    // With the view box equal to the size, one drawing unit is one picture pixel.
    svg.setViewBox(QRect(QPoint(0, 0), pixels));
    svg.setResolution(int(kPictureDpi));
    svg.setTitle(QStringLiteral("dalcor plot"));
    QPainter painter;
    if (!painter.begin(&svg)) {
        return false;
    }
    // The canvas keeps its proportions and may not cover the whole picture, so the background is
    // filled over the full area first.
    painter.fillRect(QRect(QPoint(0, 0), pixels), canvas.background());
    render_to_painter(canvas, painter, QRectF(QPointF(0, 0), QSizeF(pixels)), options);
    return painter.end();
}

bool write_pdf(const Canvas& canvas, QSize pixels, const ReplayOptions& options,
               QIODevice& device) {
    QPdfWriter pdf(&device);
    pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    pdf.setTitle(QStringLiteral("dalcor plot"));
    pdf.setCreator(QStringLiteral("dalcor"));
    pdf.setResolution(1200);
    // The page gets the size the pixels have at kPictureDpi: 1600 x 1000 becomes about 10.67 x
    // 6.67 inches. Portrait leaves width and height unswapped, for wide pictures too.
    const QSizeF inches(pixels.width() / kPictureDpi, pixels.height() / kPictureDpi);
    pdf.setPageLayout(QPageLayout(QPageSize(inches, QPageSize::Inch), QPageLayout::Portrait,
                                  QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&pdf)) {
        return false;
    }
    // Measured in the writer's own 1200 dpi units, not in picture pixels.
    const QRectF page(0, 0, pdf.width(), pdf.height());
    painter.fillRect(page, canvas.background());
    render_to_painter(canvas, painter, page, options);
    return painter.end();
}

}  // namespace

QString proposed_picture_path(const QString& data_path, const QString& kind_name) {
    const QFileInfo file(QDir::fromNativeSeparators(data_path));
    const QDir folder = data_path.isEmpty() ? QDir::current() : file.absoluteDir();
    // Only the last extension is dropped: "a.b.csv" with the kind "x" gives "a.b-x.png".
    const QString stem = data_path.isEmpty() ? QStringLiteral("dalcor") : file.completeBaseName();
    return folder.filePath(QStringLiteral("%1-%2.png").arg(stem, kind_name));
}

std::optional<PictureFormat> picture_format_for(const QString& path) {
    // Only the part after the last dot counts, so "plot.pdf.PNG" is a PNG; a name without a dot
    // has no format.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png")) {
        return PictureFormat::Png;
    }
    if (suffix == QLatin1String("svg")) {
        return PictureFormat::Svg;
    }
    if (suffix == QLatin1String("pdf")) {
        return PictureFormat::Pdf;
    }
    return std::nullopt;
}

std::optional<QString> picture_size_refusal(QSize pixels) {
    // Both limits are allowed: 20000 x 1 passes, 20001 x 1 and 0 x 10 are refused.
    if (pixels.width() < 1 || pixels.height() < 1 || pixels.width() > kMaxPictureSide ||
        pixels.height() > kMaxPictureSide) {
        return QStringLiteral("a picture is 1 to %1 pixels wide and high").arg(kMaxPictureSide);
    }
    return std::nullopt;
}

Expected<void, QString> export_picture(const Canvas& canvas, const QString& path, QSize pixels,
                                       const ReplayOptions& options) {
    const auto format = picture_format_for(path);
    if (!format) {
        return unexpected_value(
            QStringLiteral("the picture's file name must end in .png, .svg or .pdf: %1").arg(path));
    }
    if (const auto refusal = picture_size_refusal(pixels)) {
        return unexpected_value(*refusal);
    }
    return write_file_atomically(path, [&](QIODevice& device, QString&) {
        switch (*format) {
            case PictureFormat::Png:
                return write_png(canvas, pixels, options, device);
            case PictureFormat::Svg:
                return write_svg(canvas, pixels, options, device);
            case PictureFormat::Pdf:
                return write_pdf(canvas, pixels, options, device);
        }
        // Reached only if the format is none of the listed values.
        return false;
    });
}

}  // namespace dalcor
