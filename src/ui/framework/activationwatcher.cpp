/*
 * Filters the events of the whole application for window activations and remembers whether the
 * last window that counted was the watched one. The callback runs only when the watched window
 * follows another one.
 */
#include "ui/framework/activationwatcher.h"

#include <QApplication>
#include <QEvent>
#include "ui/framework/objectnames.h"

namespace dalcor {

ActivationWatcher::ActivationWatcher(QWidget* watched,
                                     std::function<void()> on_activated_after_other)
    : QObject(watched),
      watched_(watched),
      on_activated_after_other_(std::move(on_activated_after_other)) {
    qApp->installEventFilter(this);
}

ActivationWatcher::~ActivationWatcher() {
    qApp->removeEventFilter(this);
}

bool ActivationWatcher::counts(const QWidget* window) {
    if (window->objectName() == QLatin1String(names::kPrompt)) {
        return false;
    }
    const Qt::WindowType type = window->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

void ActivationWatcher::window_activated(QWidget* window) {
    if (!window || !counts(window)) {
        return;
    }
    const bool other_before = other_was_active_;
    // Updated before the callback runs, so an activation raised inside it compares with the new
    // state. Another window, a prompt and then the watched window give one call; the watched
    // window, a prompt and the watched window again give none.
    other_was_active_ = window != watched_;
    if (window == watched_ && other_before && on_activated_after_other_) {
        on_activated_after_other_();
    }
}

void ActivationWatcher::mark_active(QWidget* window) {
    if (window && counts(window)) {
        other_was_active_ = window != watched_;
    }
}

bool ActivationWatcher::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::WindowActivate && object->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(object);
        // Qt sends WindowActivate to the child widgets of a window too, and those must not pass
        // for windows.
        if (widget->isWindow()) {
            window_activated(widget);
        }
    }
    return QObject::eventFilter(object, event);
}

}  // namespace dalcor
