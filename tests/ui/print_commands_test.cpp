#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "support/toolrun.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/printcommands.h"
#include "ui/plots/drawingsurface.h"
#include "ui/plots/plotwindow.h"
#include "uifixture.h"

// The print entries of the Results window and the plot windows, on a machine without a printer:
// every document goes to a PDF file in the fixture's folder and the program says where.
namespace dalcor::test {
namespace {

class PrintCommandsTest : public UiFixture {
  public:
    // The PDF a print command reported, after checking the report's wording.
    QString reported_pdf() {
        const PromptRecord* shown = prompts.last_message();
        if (!shown) {
            ADD_FAILURE() << "no message after printing";
            return {};
        }
        const QString prefix = "the printout was saved as ";
        EXPECT_TRUE(shown->text.startsWith(prefix)) << shown->text.toStdString();
        EXPECT_TRUE(shown->text.endsWith(" !!!"));
        const QString path = shown->text.mid(prefix.size()).chopped(4);
        EXPECT_TRUE(QFileInfo(path).absolutePath().startsWith(pdf_folder.path()));
        EXPECT_GT(QFileInfo(path).size(), 0) << path.toStdString();
        return path;
    }
};

TEST_F(PrintCommandsTest, RefusalsPrintNothing) {
    windows.open(names::kResultsWindow);
    trigger(names::kResultsWindow, names::kPrintFile);
    trigger(names::kResultsWindow, names::kPrintReport);
    EXPECT_EQ(prompts.messages(), QStringList({"select a data file!!!", "no report available!!!"}));
    EXPECT_TRUE(QDir(pdf_folder.path()).isEmpty());
}

TEST_F(PrintCommandsTest, ListingAndReportGoToPdfFiles) {
    analyse_example_by_menu();
    trigger(names::kResultsWindow, names::kPrintFile);
    const QString listing = pdf_text(reported_pdf());
    EXPECT_TRUE(listing.contains("Experiment number:")) << listing.toStdString();
    EXPECT_TRUE(listing.contains("corrected concentration"));

    trigger(names::kResultsWindow, names::kPrintReport);
    const QString report = pdf_text(reported_pdf());
    // pdftotext closes up letter-spaced headings.
    EXPECT_TRUE(QString(report).remove(' ').contains("ANOVA-RESULTS")) << report.toStdString();
    EXPECT_TRUE(report.contains("CALCULATED WITHDRAWALTIME"));
    EXPECT_TRUE(report.contains("6.26999999999991"));
}

TEST_F(PrintCommandsTest, ReportOfResultsThatNoLongerMatchIsRefused) {
    analyse_example_by_menu();
    prompts.answer("2");
    trigger(names::kResultsWindow, names::kSetMrl);
    prompts.clear_records();
    trigger(names::kResultsWindow, names::kPrintReport);
    EXPECT_EQ(prompts.messages(), QStringList({"analyse the data file!!!"}));
}

// The page holds the window's drawing replayed as vector drawing: its texts read back as text
// and the PDF carries no image (a screen grab would be one image and no text).
TEST_F(PrintCommandsTest, EachPlotPrintsItsDrawingNotAScreenGrab) {
    const struct {
        const char* window;
        const char* show;
        const char* print;
        const char* text;  // a text of the plot
    } plots[] = {{names::kTotalCurvePlot, names::kShowTotalPlot, names::kPrintPlot, "1000"},
                 {names::kProbabilityPlot, names::kShowProbabilityPlot,
                  names::kProbabilityPrintPlot, "CUM.FREQ. DISTR. (PROBABILITY SCALE)"},
                 {names::kDeviationPlot, names::kShowDeviationPlot, names::kPrintPlot,
                  "x standard-deviation"}};
    analyse_example_by_menu();
    for (const auto& plot : plots) {
        SCOPED_TRACE(plot.window);
        trigger(names::kResultsWindow, plot.show);
        QWidget* window = windows.find(plot.window);
        ASSERT_NE(window, nullptr);
        trigger(plot.window, plot.print);
        const QString pdf = reported_pdf();
        EXPECT_TRUE(pdf_text(pdf).contains(plot.text)) << pdf_text(pdf).toStdString();
        EXPECT_TRUE(pdf_info(pdf).contains(QRegularExpression("Pages:\\s+1\\n")));
        const ToolRun images = run_program("pdfimages", {"-list", pdf});
        ASSERT_EQ(images.status, 0) << images.err_text().toStdString();
        // A header of two lines and no image below it.
        EXPECT_EQ(images.out_text().trimmed().split('\n').size(), 2)
            << images.out_text().toStdString();
        EXPECT_EQ(window->findChild<QLabel*>(), nullptr) << "no hidden picture holds a grab";
        prompts.clear_records();
    }
}

// A print service that does not answer (cupsd stopped): the look-up waits on its own thread while
// the window thread's event loop goes on, and its end, the user's Cancel or the program giving up
// sends the printout to a PDF file that says why.
class PrintServiceWaitTest : public PrintCommandsTest {
  public:
    PrintServiceWaitTest() {
        printing.force_pdf_output(false);
        // Answers "no printer" once released; until then it blocks as a hung service does.
        printing.set_printer_lookup([released = released_] {
            while (!released->load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return QStringList{};
        });
    }
    ~PrintServiceWaitTest() override { release(); }

    void release() { released_->store(true); }

    // Runs `step` on the window thread's event loop as soon as it turns while a print waits.
    void on_event_loop(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

  private:
    std::shared_ptr<std::atomic<bool>> released_ = std::make_shared<std::atomic<bool>>(false);
};

TEST_F(PrintServiceWaitTest, TheEventLoopRunsWhileTheLookupWaits) {
    analyse_example_by_menu();
    bool loop_ran = false;
    on_event_loop([&] {
        loop_ran = true;
        release();
    });
    trigger(names::kResultsWindow, names::kPrintFile);
    EXPECT_TRUE(loop_ran);
    const PromptRecord* shown = prompts.last_message();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->text.startsWith("no printer was found: the printout was saved as "))
        << shown->text.toStdString();
    EXPECT_EQ(shown->icon, MessageIcon::Information);
}

TEST_F(PrintServiceWaitTest, CancelOrGivingUpSavesThePrintoutAsPdf) {
    analyse_example_by_menu();
    // The wait dialog shows after a moment; its Cancel ends the wait.
    int cancelled = 0;
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* wait = qobject_cast<QProgressDialog*>(widget);
            if (wait && wait->objectName() == names::kPrintWait && wait->isVisible()) {
                EXPECT_TRUE(wait->labelText().startsWith("waiting for the print service"));
                wait->findChild<QPushButton*>()->click();
                ++cancelled;
            }
        }
    });
    cancel.start(20);
    trigger(names::kResultsWindow, names::kPrintReport);
    cancel.stop();
    EXPECT_EQ(cancelled, 1);
    const QString saved = "the print service did not answer: the printout was saved as ";
    ASSERT_NE(prompts.last_message(), nullptr);
    EXPECT_TRUE(prompts.last_message()->text.startsWith(saved))
        << prompts.last_message()->text.toStdString();

    // A second print waits for the same look-up, still unanswered, and gives up at once.
    printing.set_give_up_ms(0);
    prompts.clear_records();
    trigger(names::kResultsWindow, names::kPrintFile);
    ASSERT_NE(prompts.last_message(), nullptr);
    EXPECT_TRUE(prompts.last_message()->text.startsWith(saved));
    EXPECT_EQ(QDir(pdf_folder.path()).entryList({"*.pdf"}, QDir::Files).size(), 2);
}

// A job sent to a queue is reported below the window's client area, which keeps its size.
TEST_F(PrintCommandsTest, TheStatusBarGrowsTheWindowAndLeavesTheClientArea) {
    analyse_example_by_menu();
    trigger(names::kResultsWindow, names::kShowTotalPlot);
    auto* window = qobject_cast<PlotWindow*>(windows.find(names::kTotalCurvePlot));
    ASSERT_NE(window, nullptr);
    const QSize client = window->drawing_surface()->size();
    show_in_status_bar(window, "sent to pdfq: 4 pages");
    show_in_status_bar(window, "sent to pdfq: 1 page");
    QApplication::processEvents();
    const auto* status = window->statusBar()->findChild<QLabel*>(names::kPrintStatus);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), "sent to pdfq: 1 page");
    EXPECT_EQ(window->drawing_surface()->size(), client);
}

}  // namespace
}  // namespace dalcor::test
