// Shared main of the test programs: a QApplication on the offscreen platform, so that window
// tests and plain tests run alike without a display.
#include <gtest/gtest.h>
#include <QApplication>

#include "ui/shell/helpmenu.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // "user guide" must never start the system's browser from a test; a test that needs the
    // opener sets its own.
    dalcor::set_url_opener([](const QUrl&, const std::function<void()>& failed) { failed(); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
