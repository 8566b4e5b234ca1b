#pragma once

#include <QImage>
#include <QWidget>

#include "graphics/canvas.h"

// The widget that shows a canvas (graphics/canvas.h) at the screen's resolution. The canvas
// covers the widget: it follows the widget's size, and the widget repaints whenever the canvas
// changes. Windows draw on canvas(); tests read its display list.
namespace dalcor {

class DrawingSurface : public QWidget {
    Q_OBJECT
  public:
    explicit DrawingSurface(QWidget* parent = nullptr);

    Canvas& canvas() { return synced(); }
    const Canvas& canvas() const { return synced(); }

    // The drawing at the widget's size (what the screen shows).
    QImage render_image() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The canvas with the widget's present size (a hidden widget hears of its size only when it
    // is shown, so the size is taken whenever the canvas is used).
    Canvas& synced() const;

    mutable Canvas canvas_;
};

}  // namespace dalcor
