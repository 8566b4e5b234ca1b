#include "ui/plots/drawingsurface.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <cmath>

#include "ui/framework/twips.h"

namespace dalcor {

namespace {

bool finite(double x, double y) {
    return std::isfinite(x) && std::isfinite(y);
}

// Far outside any window: painting such coordinates only costs time, so they are not painted
// (they stay in the display list).
bool paintable(QPointF p) {
    return std::abs(p.x()) < 1e6 && std::abs(p.y()) < 1e6;
}

}  // namespace

DrawingSurface::DrawingSurface(QWidget* parent) : QWidget(parent) {
    foreground_ = palette().color(QPalette::WindowText);
    background_ = palette().color(QPalette::Base);
    text_font_ = font();
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DrawingSurface::set_user_scale(double left, double top, double width, double height) {
    if (!finite(left, top) || !finite(width, height) || width == 0 || height == 0) {
        return;
    }
    user_scale_ = true;
    scale_left_ = left;
    scale_top_ = top;
    scale_width_ = width;
    scale_height_ = height;
    update();
}

void DrawingSurface::clear_user_scale() {
    user_scale_ = false;
    update();
}

void DrawingSurface::set_background(const QColor& colour) {
    background_ = colour;
    update();
}

void DrawingSurface::clear() {
    ops_.clear();
    current_ = user_scale_ ? QPointF(scale_left_, scale_top_) : QPointF(0, 0);
    update();
}

void DrawingSurface::point(double x, double y, std::optional<QColor> colour) {
    if (!finite(x, y)) {
        return;
    }
    current_ = {x, y};
    ops_.push_back(
        {DrawOp::Kind::Point, current_, current_, 0, colour.value_or(foreground_), false, {}});
    update();
}

void DrawingSurface::line(double x1, double y1, double x2, double y2,
                          std::optional<QColor> colour) {
    if (!finite(x1, y1) || !finite(x2, y2)) {
        return;
    }
    current_ = {x2, y2};
    ops_.push_back(
        {DrawOp::Kind::Line, {x1, y1}, {x2, y2}, 0, colour.value_or(foreground_), dotted_, {}});
    update();
}

void DrawingSurface::line_to(double x, double y, std::optional<QColor> colour) {
    line(current_.x(), current_.y(), x, y, colour);
}

void DrawingSurface::circle(double x, double y, double radius, std::optional<QColor> colour) {
    if (!finite(x, y) || !std::isfinite(radius)) {
        return;
    }
    current_ = {x, y};
    ops_.push_back({DrawOp::Kind::Circle,
                    current_,
                    current_,
                    radius,
                    colour.value_or(foreground_),
                    false,
                    {}});
    update();
}

void DrawingSurface::print_text(const QString& text) {
    ops_.push_back({DrawOp::Kind::Text, current_, current_, 0, foreground_, false, text});
    current_ = {user_scale_ ? scale_left_ : 0.0, current_.y() + line_height_units()};
    update();
}

double DrawingSurface::x_pixels_per_unit() const {
    if (user_scale_) {
        return width() / scale_width_;
    }
    return 1.0 / twips_per_pixel();
}

QPointF DrawingSurface::to_pixels(QPointF units) const {
    if (user_scale_) {
        return {(units.x() - scale_left_) * width() / scale_width_,
                (units.y() - scale_top_) * height() / scale_height_};
    }
    const double per = twips_per_pixel();
    return {units.x() / per, units.y() / per};
}

double DrawingSurface::line_height_units() const {
    const double pixels = QFontMetricsF(text_font_).height();
    if (user_scale_) {
        return height() > 0 ? pixels * scale_height_ / height() : 0.0;
    }
    return pixels * twips_per_pixel();
}

void DrawingSurface::paint(QPainter& painter) const {
    painter.fillRect(rect(), background_);
    painter.setFont(text_font_);
    const QFontMetricsF metrics(text_font_);
    for (const DrawOp& op : ops_) {
        const QPointF a = to_pixels(op.from);
        if (!paintable(a)) {
            continue;
        }
        QPen pen(op.colour);
        pen.setCosmetic(true);
        pen.setWidth(1);
        pen.setStyle(op.dotted ? Qt::DotLine : Qt::SolidLine);
        painter.setPen(pen);
        switch (op.kind) {
            case DrawOp::Kind::Point:
                painter.drawPoint(a);
                break;
            case DrawOp::Kind::Line: {
                const QPointF b = to_pixels(op.to);
                if (paintable(b)) {
                    painter.drawLine(a, b);
                }
                break;
            }
            case DrawOp::Kind::Circle: {
                const double r = op.radius * x_pixels_per_unit();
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

void DrawingSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter);
}

QImage DrawingSurface::render_image() const {
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter painter(&image);
    paint(painter);
    return image;
}

}  // namespace dalcor
