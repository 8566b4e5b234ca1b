#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "graphics/canvas.h"
#include "print/printdocuments.h"
#include "print/printfixtures.h"
#include "print/qt/pictureprinting.h"
#include "print/qt/printoutcome.h"
#include "print/qt/printsetup.h"
#include "print/qt/textprinting.h"
#include "support/toolrun.h"

// Printing to a real CUPS queue with a PDF printer, as scripts/cups-print-test.sh sets one up
// (a server of its own; DALCOR_CUPS_QUEUE names the queue, DALCOR_CUPS_OUT the folder its PDF
// files arrive in, DALCOR_CUPS_PID the server). Skipped without them.
namespace dalcor {
namespace {

QString env(const char* name) {
    return qEnvironmentVariable(name);
}

class QueuePrintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        queue_ = env("DALCOR_CUPS_QUEUE");
        out_ = env("DALCOR_CUPS_OUT");
        if (queue_.isEmpty() || out_.isEmpty()) {
            GTEST_SKIP() << "no CUPS queue: scripts/cups-print-test.sh sets one up";
        }
        ASSERT_TRUE(folder_.isValid());
        // The queue's PDF printer names its files after the job and writes a name again: the
        // folder (the test script's own) starts empty, so that every file in it is new.
        for (const QString& file : arrived()) {
            QFile::remove(QDir(out_).filePath(file));
        }
        setup_.set_pdf_folder(folder_.path());
        setup_.printer().setPrinterName(queue_);
        ASSERT_EQ(setup_.printer().outputFormat(), QPrinter::NativeFormat);
    }

    // The PDF files the queue has written, and the first new one within a minute.
    QStringList arrived() const { return QDir(out_).entryList({"*.pdf"}, QDir::Files); }
    QString next_arrival(const QStringList& before) const {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000) {
            for (const QString& file : arrived()) {
                const QString path = QDir(out_).filePath(file);
                // cups-pdf writes the file in place; it is done when pdfinfo reads it.
                if (!before.contains(file) && test::run_program("pdfinfo", {path}).status == 0) {
                    return path;
                }
            }
            QThread::msleep(100);
        }
        return {};
    }

    static constexpr int kDpi = 50;
    // The first page of `pdf` in grey, rendered at kDpi.
    QImage first_page(const QString& pdf) const {
        const QString stem = QDir(folder_.path()).filePath("page");
        const test::ToolRun run =
            test::run_program("pdftoppm", {"-r", QString::number(kDpi), "-f", "1", "-l", "1",
                                           "-singlefile", "-gray", "-png", pdf, stem});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        QImage image = QImage(stem + ".png").convertToFormat(QImage::Format_Grayscale8);
        QFile::remove(stem + ".png");
        return image;
    }

    static int pages_of(const QString& pdf) {
        const auto pages =
            QRegularExpression("Pages:\\s+(\\d+)").match(test::pdf_info(pdf)).captured(1);
        return pages.isEmpty() ? -1 : pages.toInt();
    }

    test::ToolRun admin(const QString& command, const QStringList& args) const {
        return test::run_program(command, args);
    }

    QString queue_, out_;
    QTemporaryDir folder_;
    PrintSetup setup_;
};

TEST_F(QueuePrintTest, EveryPageArrivesAndTheOutcomeSaysSo) {
    const AppState state = testing::example_state("seven-groups-of-fifteen.qv");
    const QStringList before = arrived();
    const PrintOutcome outcome = print_text_document(
        setup_, [&](PrintLayout& out) { print_listing(state, out); }, "listing");
    ASSERT_TRUE(outcome.has_value()) << outcome.error().toStdString();
    ASSERT_EQ(outcome->route, PrintRoute::Queue) << outcome->pdf_path.toStdString();
    EXPECT_GT(outcome->pages, 1);
    EXPECT_EQ(print_status_text(outcome),
              QStringLiteral("sent to %1: %2 pages").arg(queue_).arg(outcome->pages));
    EXPECT_FALSE(print_outcome_message(outcome));
    EXPECT_TRUE(QDir(folder_.path()).isEmpty()) << "no PDF file of the program's own";

    const QString pdf = next_arrival(before);
    ASSERT_FALSE(pdf.isEmpty()) << "nothing came out of the queue";
    EXPECT_EQ(pages_of(pdf), outcome->pages);
    // The queue's PDF printer makes its own file, whose text no longer reads back; what it shows
    // does. The listing keeps 15 mm from the page's edges: nothing dark in the outer 14 mm.
    const QImage page = first_page(pdf);
    ASSERT_FALSE(page.isNull());
    const int edge = int(14 / 25.4 * kDpi);
    int dark = 0, outside = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (page.constScanLine(y)[x] < 128) {
                ++dark;
                const bool inside =
                    x >= edge && y >= edge && x < page.width() - edge && y < page.height() - edge;
                outside += inside ? 0 : 1;
            }
        }
    }
    EXPECT_GT(dark, 1000) << "the page shows the listing";
    EXPECT_EQ(outside, 0);

    // A plot goes out portrait though print setup chose landscape, and the next listing
    // landscape again.
    setup_.printer().setPageOrientation(QPageLayout::Landscape);
    Canvas picture(QSizeF(9600, 7200));
    picture.line(0, 0, 9600, 7200);
    const QStringList before_plot = arrived();
    const PrintOutcome plot = print_picture(setup_, picture, "plot");
    ASSERT_TRUE(plot.has_value() && plot->route == PrintRoute::Queue);
    EXPECT_EQ(print_status_text(plot), QStringLiteral("sent to %1: 1 page").arg(queue_));
    const QString plot_pdf = next_arrival(before_plot);
    ASSERT_FALSE(plot_pdf.isEmpty());
    EXPECT_TRUE(
        test::pdf_info(plot_pdf).contains(QRegularExpression("Page size:\\s+595[.\\d]* x 842")))
        << test::pdf_info(plot_pdf).toStdString();
    EXPECT_EQ(setup_.printer().pageLayout().orientation(), QPageLayout::Landscape);
}

TEST_F(QueuePrintTest, ARejectingQueueGivesItsReasonAndThePrintoutIsKept) {
    ASSERT_EQ(admin("cupsreject", {"-r", "paper jam in tray 2", queue_}).status, 0);
    const AppState state = testing::example_state("worked-example.qv");
    const PrintOutcome outcome = print_text_document(
        setup_, [&](PrintLayout& out) { print_listing(state, out); }, "listing");
    ASSERT_EQ(admin("cupsaccept", {queue_}).status, 0);
    ASSERT_TRUE(outcome.has_value()) << outcome.error().toStdString();
    EXPECT_EQ(outcome->route, PrintRoute::Refused);
    EXPECT_TRUE(outcome->reason.contains("not accepting jobs")) << outcome->reason.toStdString();
    EXPECT_TRUE(outcome->reason.contains("paper jam in tray 2")) << outcome->reason.toStdString();
    const auto message = print_outcome_message(outcome);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text, QStringLiteral("the printer %1 refused the job (%2): the printout was "
                                            "saved as %3 !!!")
                                 .arg(queue_, outcome->reason, outcome->pdf_path)
                                 .toStdString());
    EXPECT_EQ(message->icon, MessageIcon::Information);
    EXPECT_TRUE(test::pdf_text(outcome->pdf_path).contains("Experiment number:"));
}

// The server stopped (as kill -STOP leaves it): the look-up is given up and the printout goes to
// a PDF file, saying why.
TEST_F(QueuePrintTest, AStoppedServiceIsGivenUpOn) {
    const qint64 server = env("DALCOR_CUPS_PID").toLongLong();
    if (server <= 0) {
        GTEST_SKIP() << "the server's process is not known";
    }
    setup_.set_give_up_ms(500);
    ASSERT_EQ(::kill(pid_t(server), SIGSTOP), 0);
    const AppState state = testing::example_state("worked-example.qv");
    const PrintOutcome outcome = print_text_document(
        setup_, [&](PrintLayout& out) { print_listing(state, out); }, "listing");
    ::kill(pid_t(server), SIGCONT);
    ASSERT_TRUE(outcome.has_value()) << outcome.error().toStdString();
    EXPECT_EQ(outcome->route, PrintRoute::NotReached);
    EXPECT_TRUE(print_outcome_message(outcome)->text.starts_with(
        "the print service did not answer: the printout was saved as "));
    EXPECT_GT(QFileInfo(outcome->pdf_path).size(), 0);
}

}  // namespace
}  // namespace dalcor
