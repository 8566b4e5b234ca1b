#include "ui/framework/boxtext.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace dalcor {

namespace {

// QLineEdit keeps this many pixels free on each side of its text, inside the text margins.
constexpr int kLineEditInnerMargin = 2;

// The width QLineEdit gives its text: the style's contents rectangle of the frame, less the
// text margins and the inner margin on both sides.
int text_area_width(const QLineEdit* box) {
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->contentsRect();
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const QMargins margins = box->textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * kLineEditInnerMargin;
}

}  // namespace

bool box_text_fits(const QLineEdit* box, const QString& text) {
    // QLineEdit scrolls once the text and the cursor no longer fit.
    const int cursor_width = box->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, box);
    return QFontMetricsF(box->font()).horizontalAdvance(text) + 1 + cursor_width <=
           text_area_width(box);
}

void refresh_box_tooltip(QLineEdit* box) {
    const QString text = box->text();
    box->setToolTip(box_text_fits(box, text) ? QString() : text);
}

void show_box_text(QLineEdit* box, const QString& text) {
    box->setText(text);
    box->setCursorPosition(0);
    refresh_box_tooltip(box);
}

}  // namespace dalcor
