/*
 * Shows one of three things: a drawing made to the view's size, a finished picture, or a text.
 * Each setter clears the other two sources, and paintEvent() picks whichever is set. canvas()
 * keeps the last drawing and makes it again only for a new size or a new draw function.
 */
#include "ui/study/studypictureview.h"

#include <QPainter>
#include <QPalette>

#include "graphics/fonts.h"
#include "graphics/replay.h"
#include "ui/framework/twips.h"

namespace dalcor {

StudyPictureView::StudyPictureView(const char* name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void StudyPictureView::set_drawing(std::function<void(Canvas&)> draw) {
    draw_ = std::move(draw);
    fitted_.reset();
    message_.clear();
    // Without this, a new drawing at an unchanged size would still show the old canvas.
    drawn_valid_ = false;
    update();
}

void StudyPictureView::set_picture(const Canvas& picture) {
    draw_ = nullptr;
    fitted_ = picture;
    message_.clear();
    update();
}

void StudyPictureView::set_message(const QString& text) {
    draw_ = nullptr;
    fitted_.reset();
    message_ = text;
    update();
}

const Canvas& StudyPictureView::canvas() const {
    if (fitted_) {
        return *fitted_;
    }
    const QSizeF size(pixels_to_twips(width()), pixels_to_twips(height()));
    if (!drawn_valid_ || drawn_.size() != size) {
        drawn_ = Canvas(size, screen_dpi());
        drawn_.set_background(Qt::white);
        drawn_.set_foreground(Qt::black);
        drawn_.set_text_font(sans_serif_font(8.25, false));
        if (draw_) {
            draw_(drawn_);
        }
        drawn_valid_ = true;
    }
    return drawn_;
}

void StudyPictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (fitted_) {
        render_to_painter(*fitted_, painter, QRectF(rect()), kPictureReplay);
    } else if (draw_) {
        render_to_painter(canvas(), painter, QRectF(rect()), kPictureReplay);
    } else {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, message_);
    }
    painter.setPen(QColor(160, 160, 160));
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle; taking 1
    // off keeps the frame inside the view.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace dalcor
