#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>

#include "graphics/replay.h"
#include "plotsfixture.h"
#include "ui/framework/objectnames.h"
#include "ui/plots/drawingsurface.h"
#include "ui/plots/plotwindow.h"
#include "ui/shell/resultswindow.h"

// Window and picture sizes in pixels as literal numbers: the layout's twips divided by 15 by
// hand, the screen of the tests having 96 dots per inch (1440 twips an inch).
namespace dalcor::test {
namespace {

class GeometryTest : public PlotsFixture {
  protected:
    void SetUp() override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->logicalDotsPerInchX(), 96.0) << "the sizes below hold at 96 dpi";
    }
};

TEST_F(GeometryTest, ResultsWindowAndItsPicture) {
    auto* results = open_as<ResultsWindow>(names::kResultsWindow);
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->size(), QSize(629, 447));
    EXPECT_EQ(results->picture()->geometry(), QRect(32, 16, 417, 265));
    EXPECT_EQ(results->picture()->canvas().size(), QSizeF(6255, 3975));
    EXPECT_EQ(results->findChild<QListWidget*>(names::kFile1)->geometry(),
              QRect(464, 128, 153, 145));
}

TEST_F(GeometryTest, DisclaimerWindow) {
    QWidget* form3 = windows.open(names::kDisclaimerWindow);
    ASSERT_NE(form3, nullptr);
    EXPECT_EQ(form3->size(), QSize(399, 352));
    EXPECT_EQ(form3->findChild<DrawingSurface*>(names::kPicture1)->size(), QSize(401, 353));
}

// Windows laid out at fixed places cannot be resized: a resizable one gets a resize handle from
// the window manager, a strip below its buttons that looks like a widget cut off.
TEST_F(GeometryTest, FixedLayoutsAreOfOneSize) {
    make_run();
    for (const char* name :
         {names::kResultsWindow, names::kRawDataWindow, names::kCorrectedDataWindow,
          names::kNewDataDialog, names::kGeneralDataDialog, names::kDisclaimerWindow}) {
        QWidget* window = windows.open(name);
        ASSERT_NE(window, nullptr) << name;
        EXPECT_EQ(window->minimumSize(), window->maximumSize()) << name;
        EXPECT_EQ(window->size(), window->minimumSize()) << name;
        windows.close(name);
    }
}

TEST_F(GeometryTest, PlotClientAreas) {
    make_run();
    const struct {
        const char* name;
        QSize client;
        QSizeF twips;
    } plots[] = {
        {names::kTotalCurvePlot, {631, 388}, {9465, 5820}},
        {names::kProbabilityPlot, {627, 388}, {9405, 5820}},
        {names::kDeviationPlot, {628, 389}, {9420, 5835}},
    };
    for (const auto& p : plots) {
        auto* window = open_as<PlotWindow>(p.name);
        ASSERT_NE(window, nullptr) << p.name;
        EXPECT_EQ(window->drawing_surface()->size(), p.client) << p.name;
        EXPECT_EQ(window->drawing_surface()->canvas().size(), p.twips) << p.name;
        // An image made from the canvas alone, at the screen's resolution, is what the window
        // shows.
        EXPECT_EQ(render_to_image(window->drawing_surface()->canvas(), 96.0),
                  window->drawing_surface()->render_image())
            << p.name;
    }
}

}  // namespace
}  // namespace dalcor::test
