/*
 * Keeps the factories and the open windows in two hashes with the window name as key. open() asks
 * find() first and calls a factory only when no live window has the name. The open windows are
 * held as QPointers, so a window that was deleted on its own reads as null and find() drops its
 * entry.
 */
#include "ui/framework/windowregistry.h"

#include "ui/framework/mnemonics.h"
#include "ui/framework/objectnames.h"
#include "ui/shell/resultsview.h"

namespace dalcor {

void WindowRegistry::add_factory(const QString& name, Factory factory) {
    factories_.insert(name, std::move(factory));
}

QWidget* WindowRegistry::find(const QString& name) const {
    auto it = open_.find(name);
    if (it == open_.end()) {
        return nullptr;
    }
    if (it->isNull()) {
        open_.erase(it);
        return nullptr;
    }
    return it->data();
}

QWidget* WindowRegistry::open(const QString& name) {
    if (QWidget* window = find(name)) {
        window->show();
        window->raise();
        window->activateWindow();
        return window;
    }
    auto factory = factories_.find(name);
    if (factory == factories_.end()) {
        return nullptr;
    }
    QWidget* window = (*factory)();
    if (!window) {
        return nullptr;
    }
    window->setObjectName(name);
    window->setAttribute(Qt::WA_DeleteOnClose);
    give_window_mnemonics(window);
    open_.insert(name, window);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QWidget* WindowRegistry::reopen(const QString& name) {
    close(name);
    return open(name);
}

void WindowRegistry::close(const QString& name) {
    if (QWidget* window = find(name)) {
        // The entry goes first: deletion on close is deferred, and reopen() must not find the old
        // window while it still waits for it.
        open_.remove(name);
        window->close();
        // An adopted window may lack the attribute that open() sets, so it is deleted here.
        if (!window->testAttribute(Qt::WA_DeleteOnClose)) {
            window->deleteLater();
        }
    }
}

void WindowRegistry::close(QWidget* window) {
    if (!window) {
        return;
    }
    // Another window may carry the same object name; only the registered one is closed by name.
    if (find(window->objectName()) == window) {
        close(window->objectName());
    } else {
        window->close();
    }
}

void WindowRegistry::close_all() {
    // The keys are copied, since close() removes entries during the loop.
    const auto names = open_.keys();
    for (const QString& name : names) {
        close(name);
    }
}

ResultsView* WindowRegistry::results() const {
    return dynamic_cast<ResultsView*>(find(QString(names::kResultsWindow)));
}

void WindowRegistry::adopt(QWidget* window) {
    if (window) {
        open_.insert(window->objectName(), window);
    }
}

}  // namespace dalcor
