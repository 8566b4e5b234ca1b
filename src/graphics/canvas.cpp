/*
 * Records drawing calls in a display list instead of painting them, each with the coordinates as
 * given and its colour settled at the time of the call. The current point links the calls: each
 * primitive moves it, and line_to and print_text start from it. A user scale does not convert what
 * is already recorded, so it belongs before the drawing. Changes to the picture end in changed(),
 * which passes them to the listener if there is one.
 */
#include "graphics/canvas.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPalette>
#include <cmath>

#include "graphics/fonts.h"
#include "graphics/units.h"

namespace dalcor {

namespace {

bool finite(double x, double y) {
    return std::isfinite(x) && std::isfinite(y);
}

bool usable_dpi(double dpi) {
    return std::isfinite(dpi) && dpi > 0;
}

}  // namespace

// A default QSizeF is -1 by -1, which set_size ignores, so size_ stays invalid until a real size
// is set.
Canvas::Canvas(QSizeF twips, double dpi) : dpi_(usable_dpi(dpi) ? dpi : kReferenceDpi) {
    set_size(twips);
    const QPalette palette;
    foreground_ = palette.color(QPalette::WindowText);
    background_ = palette.color(QPalette::Base);
    text_font_ = sans_serif_font(8.25, true);
}

void Canvas::set_size(QSizeF twips) {
    if (!finite(twips.width(), twips.height()) || twips.width() < 0 || twips.height() < 0) {
        return;
    }
    // Setting the same size again does not notify the listener.
    if (twips != size_) {
        size_ = twips;
        changed();
    }
}

void Canvas::set_dpi(double dpi) {
    if (usable_dpi(dpi)) {
        dpi_ = dpi;
    }
}

// Only a zero extent is refused, as nothing can be mapped with it. A negative one is kept and
// turns the axis round, so that y can grow upwards.
void Canvas::set_user_scale(double left, double top, double width, double height) {
    if (!finite(left, top) || !finite(width, height) || width == 0 || height == 0) {
        return;
    }
    user_scale_ = true;
    scale_ = QRectF(left, top, width, height);
    changed();
}

void Canvas::clear_user_scale() {
    user_scale_ = false;
    changed();
}

QRectF Canvas::units_rect() const {
    return user_scale_ ? scale_ : QRectF(QPointF(0, 0), size_);
}

void Canvas::set_background(const QColor& colour) {
    background_ = colour;
    changed();
}

// Recorded texts carry no font of their own. The new font sets the line step of later print_text
// calls, and the listener is not told.
void Canvas::set_text_font(const QFont& font) {
    text_font_ = font;
}

// Scale, colours, font and the dotted setting survive; only the list and the current point are
// reset.
void Canvas::clear() {
    ops_.clear();
    current_ = user_scale_ ? scale_.topLeft() : QPointF(0, 0);
    changed();
}

void Canvas::point(double x, double y, std::optional<QColor> colour) {
    add_point(x, y, colour, false);
}

void Canvas::text_anchor(double x, double y, std::optional<QColor> colour) {
    add_point(x, y, colour, true);
}

// A skipped point leaves the current point where it was, so a following line_to starts from the
// last accepted position.
void Canvas::add_point(double x, double y, std::optional<QColor> colour, bool text_anchor) {
    if (!finite(x, y)) {
        return;
    }
    current_ = {x, y};
    ops_.push_back({DrawOp::Kind::Point,
                    current_,
                    current_,
                    0,
                    colour.value_or(foreground_),
                    false,
                    {},
                    text_anchor});
    changed();
}

void Canvas::line(double x1, double y1, double x2, double y2, std::optional<QColor> colour) {
    if (!finite(x1, y1) || !finite(x2, y2)) {
        return;
    }
    current_ = {x2, y2};
    ops_.push_back(
        {DrawOp::Kind::Line, {x1, y1}, {x2, y2}, 0, colour.value_or(foreground_), dotted_, {}});
    changed();
}

void Canvas::line_to(double x, double y, std::optional<QColor> colour) {
    line(current_.x(), current_.y(), x, y, colour);
}

void Canvas::circle(double x, double y, double radius, std::optional<QColor> colour) {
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
    changed();
}

// The entry is stored before the current point moves. x goes back to the left edge of the area,
// not to where this text began, so a column of texts needs its point set before each one.
void Canvas::print_text(const QString& text) {
    ops_.push_back({DrawOp::Kind::Text, current_, current_, 0, foreground_, false, text});
    current_ = {user_scale_ ? scale_.left() : 0.0, current_.y() + line_height_units()};
    changed();
}

double Canvas::line_height_units() const {
    // Measured on a device of the canvas's resolution, not on whatever screen is there.
    QImage probe(1, 1, QImage::Format_RGB32);
    // QImage takes whole dots per metre: 96 dpi gives 3779.5, rounded to 3780.
    const int dots_per_metre = static_cast<int>(std::lround(dpi_ / 0.0254));
    probe.setDotsPerMeterX(dots_per_metre);
    probe.setDotsPerMeterY(dots_per_metre);
    const double twips = QFontMetricsF(text_font_, &probe).height() / pixels_per_twip(dpi_);
    if (user_scale_) {
        // The sign of the scale's height is kept: with -100 units over 2000 twips, a line of 200
        // twips is -10 units, so the next line still lies lower on the area. A height of 0 would
        // divide by zero.
        return size_.height() > 0 ? twips * scale_.height() / size_.height() : 0.0;
    }
    return twips;
}

void Canvas::changed() const {
    if (listener_.call) {
        listener_.call();
    }
}

}  // namespace dalcor
