#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <functional>

#include "support/toolrun.h"
#include "ui/framework/objectnames.h"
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

}  // namespace
}  // namespace dalcor::test
