#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QPixmap>

#include "ui/framework/objectnames.h"
#include "ui/shell/resultsview.h"
#include "uifixture.h"

// Opens each window of the program in a typical session and saves a picture of it under
// DALCOR_SCREENSHOTS, so that the windows can be looked at without a display.
namespace dalcor::test {
namespace {

class ScreenshotTour : public UiFixture {
  protected:
    void save(QWidget* window, const QString& name) {
        ASSERT_NE(window, nullptr) << name.toStdString();
        QDir().mkpath(DALCOR_SCREENSHOTS);
        const QString path = QStringLiteral(DALCOR_SCREENSHOTS "/%1.png").arg(name);
        EXPECT_TRUE(window->grab().save(path)) << path.toStdString();
    }
};

TEST_F(ScreenshotTour, TypicalSession) {
    QWidget* start = windows.open(names::kStartWindow);
    save(start, names::kStartWindow);
    start->findChild<QAction*>(names::kDisclaimer)->trigger();
    save(windows.find(names::kDisclaimerWindow), names::kDisclaimerWindow);
    start->findChild<QAction*>(names::kContinue)->trigger();
    flush_deletes();

    QWidget* results = windows.find(names::kResultsWindow);
    ASSERT_NE(results, nullptr);
    load_example();
    windows.results()->show_data_fields();
    windows.results()->refresh_dataset_field();
    windows.results()->clear_graph();
    windows.results()->draw_graph();
    prompts.answer("0.5");
    results->findChild<QAction*>(names::kSetMrl)->trigger();
    results->findChild<QAction*>(names::kAnalyse)->trigger();
    EXPECT_TRUE(prompts.messages().isEmpty());
    save(results, "Results");
    results->findChild<QAction*>("summ")->trigger();
    save(windows.find("Summary"), "Summary");

    // "open file" shows the drive, folder and file lists beside the emptied fields.
    results->findChild<QAction*>(names::kOpenFile)->trigger();
    flush_deletes();
    save(windows.find(names::kResultsWindow), "Results-open-file");
}

}  // namespace
}  // namespace dalcor::test
