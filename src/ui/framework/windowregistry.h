#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

// The windows of the program by object name ("Results", "invoer1", "Plot2", ...). A window is
// opened through its factory, closed with the window (WA_DeleteOnClose), and opening a window
// that is open only brings it to the front; its menu bar gets its Alt + letter keys. Windows reach
// each other through the registry, so that no window needs another's header.
namespace dalcor {

class ResultsView;

class WindowRegistry {
  public:
    using Factory = std::function<QWidget*()>;

    void add_factory(const QString& name, Factory factory);

    // The open window of that name, or null.
    QWidget* find(const QString& name) const;
    template <typename T>
    T* find_as(const QString& name) const {
        return qobject_cast<T*>(find(name));
    }
    bool is_open(const QString& name) const { return find(name) != nullptr; }

    // Brings an open window to the front, or creates, shows and activates it. Returns null when
    // no factory knows the name.
    QWidget* open(const QString& name);
    // Closes the window if it is open and opens it afresh.
    QWidget* reopen(const QString& name);
    void close(const QString& name);
    // Closes this window: through the registry when it is the open window of its name, else as
    // a plain window (one a test built itself).
    void close(QWidget* window);
    // Closes every window of the program ("Exit").
    void close_all();

    // The Results window, when it is open.
    ResultsView* results() const;

    // Puts a window built elsewhere (a test's own, or one built before the registry knew it)
    // under its object name.
    void adopt(QWidget* window);

  private:
    QHash<QString, Factory> factories_;
    mutable QHash<QString, QPointer<QWidget>> open_;
};

}  // namespace dalcor
