#include "print/qt/printsetup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "print/qt/printjob.h"

namespace dalcor {
namespace {

// Answers the next modal dialog with Cancel as soon as it shows. The timer belongs to the test,
// so that it cannot fire into a later one.
std::unique_ptr<QTimer> cancel_next_dialog() {
    auto timer = std::make_unique<QTimer>();
    QObject::connect(timer.get(), &QTimer::timeout, [timer = timer.get()] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->reject();
            timer->stop();
        }
    });
    // The timer repeats, because the dialog may not be up at the first tick; it stops once it has
    // rejected one.
    timer->start(20);
    return timer;
}

TEST(PrintSetupTest, CancellingTheDialogChangesNothing) {
    PrintSetup setup;
    setup.printer().setPageOrientation(QPageLayout::Landscape);
    setup.printer().setCopyCount(3);
    QPrinter* before = &setup.printer();
    // Started before choose(), since it can only fire in the event loop that runs while the dialog
    // is open.
    const auto canceller = cancel_next_dialog();
    EXPECT_FALSE(setup.choose(nullptr));
    EXPECT_EQ(&setup.printer(), before);
    EXPECT_EQ(setup.printer().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(setup.printer().copyCount(), 3);
}

TEST(PrintSetupTest, PrintToFileUsesTheChosenNameAndOtherwiseANewOne) {
    QTemporaryDir dir;
    PrintSetup setup;
    setup.set_pdf_folder(dir.path());
    setup.set_clock([] { return QDateTime(QDate(2003, 1, 5), QTime(9, 7, 3)); });
    const QString generated = setup.pdf_path("report");
    EXPECT_EQ(generated, dir.filePath("dalcor-report-20030105-090703.pdf"));
    // With the plain name and the one ending in -2 both on disk, the next free name ends in -3.
    for (const char* taken_name :
         {"dalcor-report-20030105-090703.pdf", "dalcor-report-20030105-090703-2.pdf"}) {
        QFile taken(dir.filePath(taken_name));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(setup.pdf_path("report"), dir.filePath("dalcor-report-20030105-090703-3.pdf"));

    // A file name set on the printer wins over the folder and the clock.
    setup.printer().setOutputFileName(dir.filePath("chosen.pdf"));
    EXPECT_TRUE(setup.prints_to_pdf());
    EXPECT_EQ(setup.pdf_path("report"), dir.filePath("chosen.pdf"));
}

// A document's page: at least its own margins, those chosen in print setup and the printer's
// least, the document's own blank margin counting towards the last two; the orientation it fixes.
TEST(JobLayoutTest, MarginsAreTheWidestThatApply) {
    const struct {
        double chosen_mm;  // in print setup (and the printer's least, which a PDF printer has not)
        PageRequest request;
        double expected_mm;
    } cases[] = {
        {3.5, {}, 15},                             // a listing on a printer of small margins
        {25, {}, 25},                              // wider margins chosen
        {3.5, {QPageLayout::Portrait, 0, 18}, 0},  // the assessment report draws its own 18 mm
        {25, {QPageLayout::Portrait, 0, 18}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen_mm);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                        QMarginsF(c.chosen_mm, c.chosen_mm, c.chosen_mm, c.chosen_mm),
                        QPageLayout::Millimeter));
        const QPageLayout layout = job_layout(printer, c.request);
        EXPECT_EQ(layout.pageSize().id(), QPageSize::A4);
        EXPECT_EQ(layout.orientation(), c.request.orientation.value_or(QPageLayout::Landscape));
        const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
        EXPECT_NEAR(margins.left(), c.expected_mm, 0.01);
        EXPECT_NEAR(margins.top(), c.expected_mm, 0.01);
        EXPECT_NEAR(margins.right(), c.expected_mm, 0.01);
        EXPECT_NEAR(margins.bottom(), c.expected_mm, 0.01);
    }
}

}  // namespace
}  // namespace dalcor
