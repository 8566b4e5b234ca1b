#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include "print/qt/printoutcome.h"

class QPainter;

namespace dalcor {

class Canvas;
class PrintSetup;

// Where a picture goes on a page of `page` size: at the top-left corner, as large as it can be
// with its proportions kept. A picture relatively wider than the page (or as wide) fills the
// width, any other the height; the empty strip is at the right or at the bottom.
QRectF picture_scaled_rect(QSizeF picture, QSizeF page);

// Replays the canvas (the whole area a plot window shows) on the painter's device by that rule,
// the device's full paint area being the page: lines and texts stay vector drawing. Returns the
// rectangle drawn into (empty for a canvas of no size). Does not end the page.
QRectF print_picture_scaled(QPainter& painter, const Canvas& picture);

// One document of one portrait page holding the canvas, on the program's printer or as a PDF
// file (see run_print_job). The printer's own orientation stays as print setup chose it.
PrintOutcome print_picture(PrintSetup& setup, const Canvas& picture, const QString& document_name);

}  // namespace dalcor
