#include "ui/framework/boxtext.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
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

// Selects the whole text with the cursor at its start, which keeps the start in view: typing
// still replaces the whole text, and Shift+End still selects from the start.
void select_all_from_start(QLineEdit* box) {
    const int length = static_cast<int>(box->text().size());
    box->setSelection(length, -length);
}

// Whether the focus left for another control. A context menu, a message box or another window
// takes it only for a while: the cursor stays where the user types, as typing goes on there.
bool moves_on(const QFocusEvent* event) {
    return event->reason() != Qt::PopupFocusReason &&
           event->reason() != Qt::ActiveWindowFocusReason;
}

// QLineEdit selects the whole text of a box tabbed into with the cursor at its end, and keeps the
// cursor where it was when the focus leaves: either way a text wider than the box shows its tail.
// This filter lets the box handle the focus first, then brings the cursor back to the start.
class StartInView : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* object, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::FocusIn && type != QEvent::FocusOut) {
            return false;
        }
        auto* box = static_cast<QLineEdit*>(object);
        // The box's own handling, then the cursor; the event does not reach the box twice.
        static_cast<QObject*>(box)->event(event);
        const bool whole = box->selectedText() == box->text() && !box->text().isEmpty();
        if (whole) {
            select_all_from_start(box);
        } else if (type == QEvent::FocusOut && moves_on(static_cast<QFocusEvent*>(event))) {
            box->setCursorPosition(0);
        }
        return true;
    }
};

constexpr const char* kStartInViewProperty = "dalcor_start_in_view";

// A key pressed with Alt reaches a box only when no menu of the window has that letter, and
// QLineEdit would then type the letter as if Alt were not held. Alt with Ctrl is left alone: it
// is AltGr on some keyboards, which types characters such as "@".
class NoAltTyping : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const Qt::KeyboardModifiers held = static_cast<QKeyEvent*>(event)->modifiers();
        return held.testFlag(Qt::AltModifier) && !held.testFlag(Qt::ControlModifier);
    }
};

}  // namespace

void keep_start_in_view(QLineEdit* box) {
    if (box->property(kStartInViewProperty).toBool()) {
        return;
    }
    box->setProperty(kStartInViewProperty, true);
    box->installEventFilter(new StartInView(box));
}

void ignore_alt_typing(QLineEdit* box) {
    box->installEventFilter(new NoAltTyping(box));
}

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
    keep_start_in_view(box);
    box->setText(text);
    box->setCursorPosition(0);
    refresh_box_tooltip(box);
}

}  // namespace dalcor
