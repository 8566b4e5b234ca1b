#pragma once

#include <QObject>
#include <QWidget>
#include <functional>

// Tells a window when it becomes the active window after another window of the program was
// active. Message and input boxes (object name "prompt") and popups do not count: closing one
// gives the activation back to the window that opened it, which is no change of window.
namespace dalcor {

class ActivationWatcher : public QObject {
    Q_OBJECT
  public:
    // Watches every window activation of the application (an application-wide event filter).
    ActivationWatcher(QWidget* watched, std::function<void()> on_activated_after_other);
    ~ActivationWatcher() override;

    // Records that `window` became active; the events of the filter come through here, and tests
    // may call it directly.
    void window_activated(QWidget* window);
    // Records an activation that the caller has already dealt with, without telling the window.
    void mark_active(QWidget* window);

  protected:
    bool eventFilter(QObject* object, QEvent* event) override;

  private:
    static bool counts(const QWidget* window);

    QWidget* watched_;
    std::function<void()> on_activated_after_other_;
    // Whether the window activated last (prompts and popups aside) was another one; a window
    // that opens comes after whichever window was there before it.
    bool other_was_active_ = true;
};

}  // namespace dalcor
