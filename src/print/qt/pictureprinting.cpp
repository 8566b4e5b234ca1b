/*
 * Scales a plot canvas to the largest size that fits a page with its proportions kept, and replays
 * it there as vector drawing. Printing hands that drawing to run_print_job as a callback on an
 * open painter, so one piece of code serves both the printer and the PDF file.
 */
#include "print/qt/pictureprinting.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include "data/messages.h"
#include "graphics/canvas.h"
#include "graphics/replay.h"
#include "print/qt/printjob.h"
#include "print/qt/printsetup.h"

namespace dalcor {

QRectF picture_scaled_rect(QSizeF picture, QSizeF page) {
    // The negated test also catches NaN sizes, and it keeps the ratios below from dividing by
    // zero.
    if (!(picture.width() > 0 && picture.height() > 0 && page.width() > 0 && page.height() > 0)) {
        return {};
    }
    const double pic_ratio = picture.width() / picture.height();
    const double prn_ratio = page.width() / page.height();
    // A 200 x 100 picture on a 210 x 297 page has ratio 2 against about 0.71, so it becomes 210 x
    // 105.
    if (pic_ratio >= prn_ratio) {
        return QRectF(0, 0, page.width(), page.width() / pic_ratio);
    }
    return QRectF(0, 0, page.height() * pic_ratio, page.height());
}

QRectF print_picture_scaled(QPainter& painter, const Canvas& picture) {
    const QPaintDevice* device = painter.device();
    if (device == nullptr) {
        return {};
    }
    const QRectF target =
        picture_scaled_rect(picture.size(), QSizeF(device->width(), device->height()));
    if (target.isEmpty()) {
        return {};
    }
    return render_to_painter(picture, painter, target);
}

PrintOutcome print_picture(PrintSetup& setup, const Canvas& picture, const QString& document_name) {
    if (picture.size().isEmpty()) {
        return print_failure(QString(messages::kNoPictureToPrint));
    }
    PageRequest portrait;
    portrait.orientation = QPageLayout::Portrait;
    return run_print_job(
        setup, document_name,
        [&picture](QPainter& painter, QPagedPaintDevice&, QString&) {
            print_picture_scaled(painter, picture);
            return true;
        },
        portrait);
}

}  // namespace dalcor
