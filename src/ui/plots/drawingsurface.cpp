/*
 * Shows a canvas measured in twips on a widget measured in pixels. Painting and render_image()
 * both replay the canvas through synced(), which first gives it the present resolution and size.
 */
#include "ui/plots/drawingsurface.h"

#include <QPainter>
#include <QPalette>

#include "graphics/replay.h"
#include "ui/framework/twips.h"

namespace dalcor {

DrawingSurface::DrawingSurface(QWidget* parent) : QWidget(parent) {
    canvas_.set_dpi(screen_dpi());
    canvas_.set_foreground(palette().color(QPalette::WindowText));
    canvas_.set_background(palette().color(QPalette::Base));
    canvas_.set_text_font(font());
    canvas_.set_change_listener([this] { update(); });
    // Qt no longer erases the widget before painting, so replay() has to cover all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Canvas& DrawingSurface::synced() const {
    canvas_.set_dpi(screen_dpi());
    canvas_.set_size(QSizeF(pixels_to_twips(width()), pixels_to_twips(height())));
    return canvas_;
}

void DrawingSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    replay(synced(), painter, screen_dpi());
}

QImage DrawingSurface::render_image() const {
    // A null image cannot be painted on, hence at least 1 x 1 pixel.
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter painter(&image);
    replay(synced(), painter, screen_dpi());
    return image;
}

}  // namespace dalcor
