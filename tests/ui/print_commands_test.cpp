#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <functional>

#include "data/objectnames.h"
#include "support/toolrun.h"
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

TEST_F(PrintCommandsTest, EachPlotPrintsItsCapturedImage) {
    const struct {
        const char* window;
        const char* show;
        const char* print;
    } plots[] = {
        {names::kTotalCurvePlot, names::kShowTotalPlot, names::kPrintPlot},
        {names::kProbabilityPlot, names::kShowProbabilityPlot, names::kProbabilityPrintPlot},
        {names::kDeviationPlot, names::kShowDeviationPlot, names::kPrintPlot}};
    analyse_example_by_menu();
    for (const auto& plot : plots) {
        SCOPED_TRACE(plot.window);
        trigger(names::kResultsWindow, plot.show);
        ASSERT_NE(windows.find(plot.window), nullptr);
        trigger(plot.window, plot.print);
        reported_pdf();
        auto* picture = windows.find(plot.window)->findChild<QLabel*>(names::kPicture1);
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->pixmap().isNull());
        // The inner drawing area only, at its pixel size: no menu bar, no frame.
        auto* window = qobject_cast<QMainWindow*>(windows.find(plot.window));
        ASSERT_NE(window, nullptr);
        const QWidget* inner = window->centralWidget();
        EXPECT_EQ(picture->pixmap().deviceIndependentSize().toSize(), inner->size());
        EXPECT_LT(inner->height(), window->height());
        EXPECT_FALSE(picture->isVisible());
        prompts.clear_records();
    }
}

}  // namespace
}  // namespace dalcor::test
