/*
 * Checks the plot of residuals against time by reading back the display list of its drawing
 * surface, so positions are compared as numbers and not as pixels. Each test records a small known
 * run with make_run() before it opens the window, since the plot closes on activation once the
 * data differ from the recorded run. Menu actions are triggered directly, prompts take answers
 * queued beforehand, and closing is checked after flush_deletes().
 */
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include "plotsfixture.h"
#include "ui/framework/mnemonics.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/twips.h"
#include "ui/plots/deviationplotwindow.h"

namespace dalcor::test {
namespace {

class DeviationPlotTest : public PlotsFixture {
  protected:
    DeviationPlotWindow* open_plot() {
        auto* window = open_as<DeviationPlotWindow>(names::kDeviationPlot);
        // EXPECT and not ASSERT: GoogleTest's fatal macros need a function returning void. A null
        // window is reported here and still returned to the test.
        EXPECT_NE(window, nullptr);
        return window;
    }

    static QStringList time_labels(const DrawingSurface& surface) {
        QStringList labels;
        for (const DrawOp& op : PlotsFixture::texts(surface)) {
            // The time labels stand 300 units below the x-axis at 5100, and this height is what
            // picks them out from the other texts.
            if (op.from.y() == 5400) {
                labels << op.text;
            }
        }
        return labels;
    }
};

TEST_F(DeviationPlotTest, WindowHasItsCaptionAndMenus) {
    make_run();
    DeviationPlotWindow* window = open_plot();
    EXPECT_EQ(window->windowTitle(), "Deviations plot ");
    EXPECT_EQ(window->drawing_surface()->size(), twips_size(9420, 5835));
    EXPECT_EQ(shown_caption(window->findChild<QMenu*>(names::kDeviationPrintMenu)->title()),
              "Print");
    EXPECT_EQ(window->findChild<QAction*>(names::kPrintPlot)->text(), "print plot");
    EXPECT_EQ(shown_caption(window->findChild<QMenu*>(names::kDeviationScaleMenu)->title()),
              "Scales");
    EXPECT_EQ(window->findChild<QAction*>(names::kDeviationXAxis)->text(), "x-axis");
    auto* back = window->findChild<QAction*>(names::kBackForm2);
    ASSERT_NE(back, nullptr);
    // Finding the action by name does not show where it sits, so the menu bar itself is asked for
    // it.
    EXPECT_TRUE(window->menuBar()->actions().contains(back));
    back->trigger();
    flush_deletes();
    EXPECT_FALSE(windows.is_open(names::kDeviationPlot));
}

TEST_F(DeviationPlotTest, GridLabelsAndResidualPositions) {
    make_run();
    DeviationPlotWindow* window = open_plot();
    const DrawingSurface& surface = *window->drawing_surface();

    // The residual labels stand 375 left of the y-axis at 1000. They come in drawing order from
    // the top, so labels[k] belongs to residual 5 - k.
    const std::vector<DrawOp> labels = texts_at_x(surface, 1000 - 375);
    EXPECT_EQ(text_list(labels),
              (QStringList{" 5", " 4", " 3", " 2", " 1", " 0", "-1", "-2", "-3", "-4", "-5"}));
    int dotted = 0;
    for (const DrawOp& line : ops_of(surface, DrawOp::Kind::Line)) {
        if (line.dotted) {
            // The counter is both the row number and the index of the label beside it: row 3 lies
            // at 300 + 480 * 3 = 1740, next to " 2".
            EXPECT_EQ(line.from, QPointF(850, 300 + 480 * dotted));
            EXPECT_EQ(line.to, QPointF(8500, 300 + 480 * dotted));
            EXPECT_EQ(labels[dotted].from.y(), line.from.y());
            ++dotted;
        }
    }
    // Without this count the loop above would also pass on a surface with no dotted line.
    EXPECT_EQ(dotted, 11);
    EXPECT_EQ(time_labels(surface), (QStringList{" 0", " 5", " 10", " 15", " 20", " 25", " 30",
                                                 " 35", " 40", " 45", " 50"}));

    // Residuals 0, 5, -5 and 1.5 of animals sampled at times 20 and 40: sx = 150, sy = 480.
    // The marks are circles alone: no point is set at their centres before them.
    expect_no_point_before_circles(surface);
    const std::vector<DrawOp> circles = ops_of(surface, DrawOp::Kind::Circle);
    ASSERT_EQ(circles.size(), 4u);
    std::vector<QPointF> centres;
    for (const DrawOp& circle : circles) {
        centres.push_back(circle.from);
    }
    // The marks come group by group. The last one has x = 1000 + 150 * 40 = 7000 and y = 2700 -
    // 480 * 1.5 = 1980.
    EXPECT_EQ(centres,
              (std::vector<QPointF>{{4000, 2700}, {4000, 300}, {7000, 5100}, {7000, 1980}}));
    EXPECT_EQ(circles[0].radius, 30);
    EXPECT_EQ(circles[0].colour, palette_colour(4));
    EXPECT_NE(find_text(surface, "time"), nullptr);
    EXPECT_EQ(find_text(surface, "x standard-deviation")->from, QPointF(1100, 400));
}

TEST_F(DeviationPlotTest, XAxisAsksAgainUntilATimeAboveZero) {
    make_run();
    DeviationPlotWindow* window = open_plot();
    // The first three answers are each refused with a message and a new prompt, and the fourth is
    // taken: four prompts, three messages.
    prompts.answers({"0", "-1", "abc", "10"});
    window->findChild<QAction*>(names::kDeviationXAxis)->trigger();
    EXPECT_EQ(prompts.asked(), QStringList(4, "enter Tmax"));
    EXPECT_EQ(prompts.records().front().default_answer, "50");
    EXPECT_EQ(prompts.messages(), QStringList(3, "Tmax must be >0!!!"));
    EXPECT_EQ(prompts.last_message()->title, "program-message");
    EXPECT_EQ(prompts.last_message()->icon, MessageIcon::Question);
    EXPECT_EQ(state.settings.dev_xmax, 10);
    // The new range goes into dev_xmax alone; tmax must keep its 50.
    EXPECT_EQ(state.settings.tmax, 50);
    EXPECT_EQ(time_labels(*window->drawing_surface()),
              (QStringList{" 0", " 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", " 10"}));

    prompts.answer("");
    window->findChild<QAction*>(names::kDeviationXAxis)->trigger();
    EXPECT_EQ(state.settings.dev_xmax, 10);
}

TEST_F(DeviationPlotTest, ActivationCentresAndRedrawsOrClosesWhenTheRunIsStale) {
    make_run();
    DeviationPlotWindow* window = open_plot();
    // Moved into the corner first, so that a centred window can only come from the activation.
    window->move(0, 0);
    state.settings.dev_xmax = 20;
    activate(window);
    const QRect screen = window->screen()->geometry();
    // QRect::center() works in whole pixels, so the two centres may differ by one.
    EXPECT_LE(std::abs(window->frameGeometry().center().x() - screen.center().x()), 1);
    EXPECT_EQ(time_labels(*window->drawing_surface()).back(), " 20");

    // The recorded run had 0.5 here, so the data no longer match it. The change of dev_xmax above
    // only led to a redraw.
    state.data.conc[1][2] = 0.6;
    activate(window);
    flush_deletes();
    EXPECT_FALSE(windows.is_open(names::kDeviationPlot));
}

}  // namespace
}  // namespace dalcor::test
