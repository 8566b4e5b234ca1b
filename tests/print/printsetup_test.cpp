#include "print/qt/printsetup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

namespace dalcor {
namespace {

// Answers the next modal dialog with Cancel as soon as it shows.
void cancel_next_dialog() {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->reject();
            timer->deleteLater();
        }
    });
    timer->start(20);
}

TEST(PrintSetupTest, CancellingTheDialogChangesNothing) {
    PrintSetup setup;
    setup.printer().setPageOrientation(QPageLayout::Landscape);
    setup.printer().setCopyCount(3);
    QPrinter* before = &setup.printer();
    cancel_next_dialog();
    EXPECT_FALSE(setup.choose(nullptr));
    EXPECT_EQ(&setup.printer(), before);
    EXPECT_EQ(setup.printer().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(setup.printer().copyCount(), 3);
}

TEST(PrintSetupTest, PrintToFileUsesTheChosenNameAndOtherwiseANewOne) {
    QTemporaryDir dir;
    PrintSetup setup;
    setup.set_pdf_folder(dir.path());
    const QString generated = setup.pdf_path("report");
    EXPECT_TRUE(generated.startsWith(dir.path() + "/dalcor-report-")) << generated.toStdString();
    EXPECT_TRUE(generated.endsWith(".pdf"));
    QFile taken(generated);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    EXPECT_EQ(setup.pdf_path("report"), generated.chopped(4) + "-2.pdf");

    setup.printer().setOutputFileName(dir.filePath("chosen.pdf"));
    EXPECT_TRUE(setup.prints_to_pdf());
    EXPECT_EQ(setup.pdf_path("report"), dir.filePath("chosen.pdf"));
}

}  // namespace
}  // namespace dalcor
