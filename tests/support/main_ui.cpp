// Shared main of the test programs that drive windows (ui, hardening): a QApplication on the
// offscreen platform, so that they run without a display.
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
