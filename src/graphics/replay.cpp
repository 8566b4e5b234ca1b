#include "graphics/replay.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QList>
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

// A set point as a filled square of the pen's width around it, which every renderer paints (a
// stroke of no length, as QPainter::drawPoint writes into a PDF file, is dropped by some). A
// one-pixel pen covers the pixel the point rounds to, as drawPoint does.
QRectF point_square(QPointF at, double pen_width) {
    if (pen_width <= 1) {
        return QRectF(std::round(at.x()), std::round(at.y()), 1, 1);
    }
    return QRectF(at.x() - pen_width / 2, at.y() - pen_width / 2, pen_width, pen_width);
}

// Dotted lines as a dash pattern of their own, with flat ends, in place of Qt's dotted pen style
// (whose square caps PDF renderers draw differently): the dots a window and a picture show
// today. A one-pixel line has a dot on and two off; a wider one dashes of two pen widths and gaps
// of one, starting and ending half a width beyond the line's ends, as the square caps drew them.
void set_dotted(QPen& pen, double pen_width) {
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern(pen_width <= 1 ? QList<qreal>{1, 2} : QList<qreal>{2, 1});
}

QLineF dotted_line(QPointF a, QPointF b, double pen_width) {
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (length == 0) {
        return QLineF(a, b);
    }
    const QPointF half = (b - a) / length * (pen_width / 2);
    return QLineF(a - half, b + half);
}

void paint(const Canvas& canvas, QPainter& painter, QPointF origin, double pixels_per_twip,
           const ReplayOptions& options = {}) {
    const DeviceMapping to_device(canvas, origin, pixels_per_twip);
    const QSizeF area = canvas.size() * pixels_per_twip;
    painter.fillRect(QRectF(origin, area), canvas.background());
    const QFont font = device_font(canvas, painter.device(), pixels_per_twip);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    // One pixel at the resolution the windows were laid out at, in whole device pixels.
    const double pen_width =
        std::max(1.0, std::round(pixels_per_twip * kTwipsPerInch / kReferenceDpi));
    for (const DrawOp& op : canvas.display_list()) {
        const QPointF a = to_device(op.from);
        if (!paintable(a) || (op.text_anchor && !options.text_anchors)) {
            continue;
        }
        QPen pen(op.colour);
        pen.setCosmetic(true);
        pen.setWidthF(pen_width);
        if (op.dotted) {
            set_dotted(pen, pen_width);
        }
        painter.setPen(pen);
        switch (op.kind) {
            case DrawOp::Kind::Point:
                painter.fillRect(point_square(a, pen_width), op.colour);
                break;
            case DrawOp::Kind::Line: {
                const QPointF b = to_device(op.to);
                if (paintable(b)) {
                    painter.drawLine(op.dotted ? dotted_line(a, b, pen_width) : QLineF(a, b));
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
