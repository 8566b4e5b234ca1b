/*
 * Turns a canvas's recorded primitives into painter calls at a chosen scale. The public functions
 * differ in how they find the pixels per twip, from a resolution or from the space available, and
 * in whether they create the image; they all end in one paint routine. That routine fills the
 * background, sizes the font for the device and then walks the display list, mapping each position
 * from drawing units to device pixels.
 */
#include "graphics/replay.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "graphics/canvas.h"
#include "graphics/units.h"

namespace dalcor {

namespace {

// Far outside any target: painting such coordinates only costs time, so they are not painted
// (they stay in the display list).
bool paintable(QPointF p) {
    // A coordinate that is not a number fails both comparisons and is left unpainted as well.
    return std::abs(p.x()) < 1e6 && std::abs(p.y()) < 1e6;
}

bool usable(double value) {
    return std::isfinite(value) && value > 0;
}

// Where drawing units land in device pixels.
class DeviceMapping {
  public:
    // Without a user scale, drawing units are twips. With one, the units rectangle is stretched
    // over the canvas size: 11500 units across 9405 twips make about 0.82 twips per unit, before
    // the conversion to pixels.
    DeviceMapping(const Canvas& canvas, QPointF origin, double pixels_per_twip)
        : units_(canvas.units_rect()), origin_(origin) {
        const QSizeF twips = canvas.size();
        x_scale_ = canvas.has_user_scale() ? twips.width() / units_.width() : 1.0;
        y_scale_ = canvas.has_user_scale() ? twips.height() / units_.height() : 1.0;
        x_scale_ *= pixels_per_twip;
        y_scale_ *= pixels_per_twip;
    }

    QPointF operator()(QPointF units) const {
        return origin_ + QPointF((units.x() - units_.left()) * x_scale_,
                                 (units.y() - units_.top()) * y_scale_);
    }
    // Radii follow the horizontal scale alone, so circles stay round even when the two scales
    // differ.
    double x_length(double units) const { return units * x_scale_; }

  private:
    QRectF units_;
    QPointF origin_;
    double x_scale_ = 1, y_scale_ = 1;
};

// The text font, sized so that it covers as many twips on this device as on any other.
QFont device_font(const Canvas& canvas, const QPaintDevice* device, double pixels_per_twip) {
    QFont font = canvas.text_font();
    const double device_dpi = device ? device->logicalDpiY() : kReferenceDpi;
    // Qt converts points to pixels with the device's own resolution, so the factor makes up the
    // difference to the scale wanted. Painting at 300 dpi on a device reporting 96 gives 3.125,
    // and a 10 point font becomes 31.25 points.
    const double factor = pixels_per_twip * kTwipsPerInch / device_dpi;
    // Qt reports a point size of -1 for a font set in pixels; such a font keeps its size.
    if (std::abs(factor - 1) > 1e-9 && font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * factor);
    }
    return font;
}

void paint(const Canvas& canvas, QPainter& painter, QPointF origin, double pixels_per_twip,
           const ReplayOptions& options = {}) {
    const DeviceMapping to_device(canvas, origin, pixels_per_twip);
    const QSizeF area = canvas.size() * pixels_per_twip;
    painter.fillRect(QRectF(origin, area), canvas.background());
    const QFont font = device_font(canvas, painter.device(), pixels_per_twip);
    painter.setFont(font);
    // Measured on the target device, so that the ascent is in the same pixels as the positions.
    const QFontMetricsF metrics(font, painter.device());
    // One pixel at the resolution the windows were laid out at, in whole device pixels.
    const double pen_width =
        std::max(1.0, std::round(pixels_per_twip * kTwipsPerInch / kReferenceDpi));
    for (const DrawOp& op : canvas.display_list()) {
        const QPointF a = to_device(op.from);
        // The start point decides for every kind of primitive; a line's end and a circle's radius
        // are checked separately below.
        if (!paintable(a) || (op.text_anchor && !options.text_anchors)) {
            continue;
        }
        QPen pen(op.colour);
        // A cosmetic pen keeps its width in device pixels under any painter transform. At 300 dpi
        // the width is 300 / 96 = 3.125, rounded to 3.
        pen.setCosmetic(true);
        pen.setWidthF(pen_width);
        pen.setStyle(op.dotted ? Qt::DotLine : Qt::SolidLine);
        painter.setPen(pen);
        switch (op.kind) {
            case DrawOp::Kind::Point:
                painter.drawPoint(a);
                break;
            case DrawOp::Kind::Line: {
                const QPointF b = to_device(op.to);
                if (paintable(b)) {
                    painter.drawLine(a, b);
                }
                break;
            }
            case DrawOp::Kind::Circle: {
                const double r = to_device.x_length(op.radius);
                if (std::abs(r) < 1e6) {
                    painter.drawEllipse(a, r, r);
                }
                break;
            }
            case DrawOp::Kind::Text:
                // Qt places text by its baseline while the display list holds its top, hence the
                // added ascent.
                painter.drawText(QPointF(a.x(), a.y() + metrics.ascent()), op.text);
                break;
        }
    }
}

QImage blank_image(QSize pixels, double dpi, const QColor& background) {
    // QImage treats a zero width or height as a null image, which cannot be painted on, so each
    // side is at least one pixel.
    QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // Image resolution is stored per metre, and an inch is 0.0254 m: 96 dpi becomes 3780.
    const int dots_per_metre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dots_per_metre);
    image.setDotsPerMeterY(dots_per_metre);
    image.fill(background);
    return image;
}

}  // namespace

void replay(const Canvas& canvas, QPainter& painter, double dpi) {
    if (!usable(dpi)) {
        return;
    }
    paint(canvas, painter, QPointF(0, 0), pixels_per_twip(dpi));
}

QRectF render_to_painter(const Canvas& canvas, QPainter& painter, const QRectF& target,
                         const ReplayOptions& options) {
    const QSizeF twips = canvas.size();
    if (!usable(twips.width()) || !usable(twips.height()) || !usable(target.width()) ||
        !usable(target.height())) {
        return {};
    }
    // The smaller ratio keeps both sides inside the target. A canvas of 9405 x 5820 twips in 1000
    // x 1000 pixels is painted about 1000 x 619; the rest of the target is not touched.
    const double scale = std::min(target.width() / twips.width(), target.height() / twips.height());
    paint(canvas, painter, target.topLeft(), scale, options);
    return QRectF(target.topLeft(), twips * scale);
}

QImage render_to_image(const Canvas& canvas, double dpi) {
    if (!usable(dpi)) {
        dpi = kReferenceDpi;
    }
    // The cap of a million pixels per side, applied below before rounding, keeps huge sizes within
    // the range of int.
    const QSizeF pixels = canvas.size() * pixels_per_twip(dpi);
    // A canvas too large for an image is refused by QImage itself (a null image), not here.
    const QSize whole(static_cast<int>(std::lround(std::min(pixels.width(), 1e6))),
                      static_cast<int>(std::lround(std::min(pixels.height(), 1e6))));
    QImage image = blank_image(whole, dpi, canvas.background());
    if (image.isNull()) {
        return image;
    }
    QPainter painter(&image);
    paint(canvas, painter, QPointF(0, 0), pixels_per_twip(dpi));
    return image;
}

QImage render_to_image(const Canvas& canvas, QSize pixels, const ReplayOptions& options) {
    // The resolution given here does not set the picture's scale, which comes from fitting the
    // canvas into the pixels; device_font compensates for it in the text size.
    QImage image = blank_image(pixels, kReferenceDpi, canvas.background());
    if (image.isNull()) {
        return image;
    }
    QPainter painter(&image);
    render_to_painter(canvas, painter, QRectF(image.rect()), options);
    return image;
}

}  // namespace dalcor
