#include <QDir>
#include <QPixmap>

#include "plotsfixture.h"
#include "ui/framework/objectnames.h"

// Saves pictures of the three plot windows drawn from the worked example under
// DALCOR_SCREENSHOTS, so that they can be looked at without a display.
namespace dalcor::test {
namespace {

class ScreenshotPlots : public PlotsFixture {};

TEST_F(ScreenshotPlots, PlotsOfTheWorkedExample) {
    analyse_example();
    state.texts.x_text = "time (days)";
    state.texts.y_text = "concentration (mg/kg)";
    state.texts.centre_text = "EXAMPLE 1, pig liver";
    QDir().mkpath(DALCOR_SCREENSHOTS);
    for (const char* name :
         {names::kTotalCurvePlot, names::kProbabilityPlot, names::kDeviationPlot}) {
        QWidget* window = windows.open(name);
        ASSERT_NE(window, nullptr) << name;
        const QString path =
            QStringLiteral(DALCOR_SCREENSHOTS "/%1.png").arg(QString::fromLatin1(name).toLower());
        EXPECT_TRUE(window->grab().save(path)) << path.toStdString();
    }
}

}  // namespace
}  // namespace dalcor::test
