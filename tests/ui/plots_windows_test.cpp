#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "plotsfixture.h"
#include "ui/framework/mnemonics.h"
#include "ui/framework/objectnames.h"
#include "ui/plots/plotwindow.h"

// What the three plot windows have in common: their menu bars, and the axes every plot begins
// with (the y-axis, the x-axis, eleven ticks below it and one left of the origin, in this order
// and before anything else).
namespace dalcor::test {
namespace {

class PlotWindowsTest : public PlotsFixture {};

// The menu bar read from left to right: each menu by name with its entries' names in brackets,
// a command of the bar itself by its name.
QStringList menu_bar_layout(QMainWindow& window) {
    QStringList layout;
    for (QAction* action : window.menuBar()->actions()) {
        if (QMenu* menu = action->menu()) {
            QStringList entries;
            for (QAction* entry : menu->actions()) {
                entries << entry->objectName();
            }
            layout << menu->objectName() + "(" + entries.join(",") + ")";
        } else {
            layout << action->objectName();
        }
    }
    return layout;
}

TEST_F(PlotWindowsTest, MenuBarsHoldTheirMenusInOrder) {
    const struct {
        const char* window;
        QStringList layout;
    } cases[] = {
        {"Plot1",
         {"plot_text(text_x,text_y,text_c)", "plot_print(print_setup,print_plot,save_picture)",
          "plot_scales(plot_xmax,plot_ymax)", "back_form2"}},
        {"Plot2", {"PRINT_PROB(print_setup,print_pl,save_picture)", "BACK_PROB"}},
        {"Form2",
         {"print_dev(print_setup,print_plot,save_picture)", "scale_dev(x_axis)", "back_form2"}},
    };
    for (const auto& c : cases) {
        make_run();
        auto* window = open_as<PlotWindow>(c.window);
        ASSERT_NE(window, nullptr) << c.window;
        EXPECT_EQ(menu_bar_layout(*window), c.layout) << c.window;
        for (const QAction* action : window->menuBar()->actions()) {
            if (const QMenu* menu = action->menu()) {
                EXPECT_EQ(menu->font(), window->menuBar()->font()) << c.window;
                // One Print menu in every plot window: the same entries do the same things.
                if (shown_caption(menu->title()) == "Print") {
                    QStringList entries;
                    for (const QAction* entry : menu->actions()) {
                        entries << shown_caption(entry->text());
                    }
                    EXPECT_EQ(entries,
                              (QStringList{"print setup", "print plot", "save picture..."}))
                        << c.window;
                }
            }
        }
        windows.close(c.window);
        flush_deletes();
    }
}

// A plot's "Back" leads to the Results window: without it, the plots and the summary close too,
// and the program ends with its last window.
TEST_F(PlotWindowsTest, ClosingTheResultsWindowClosesThePlotsAndTheSummary) {
    analyse_example_by_menu();
    const char* shown[] = {names::kShowTotalPlot, names::kShowProbabilityPlot,
                           names::kShowDeviationPlot, names::kShowSummary};
    for (const char* entry : shown) {
        trigger(names::kResultsWindow, entry);
    }
    ASSERT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(", ").toStdString();
    const char* opened[] = {names::kTotalCurvePlot, names::kProbabilityPlot, names::kDeviationPlot,
                            names::kSummaryWindow};
    for (const char* name : opened) {
        ASSERT_TRUE(windows.is_open(name)) << name;
    }
    windows.open(names::kDisclaimerWindow);

    windows.find(names::kResultsWindow)->close();
    flush_deletes();
    for (const char* name : opened) {
        EXPECT_FALSE(windows.is_open(name)) << name;
    }
    EXPECT_TRUE(windows.is_open(names::kDisclaimerWindow)) << "no window of the run";
}

TEST_F(PlotWindowsTest, EachPlotBeginsWithItsAxesAndTicks) {
    const struct {
        const char* window;
        double left, top, bottom, width;
        bool blue_origin_tick;
    } cases[] = {
        {names::kTotalCurvePlot, 1000, 300, 5100, 7500, true},
        {names::kProbabilityPlot, 1000, 1080, 4830, 10500, false},
        {names::kDeviationPlot, 1000, 300, 5100, 7500, false},
    };
    const QColor blue = palette_colour(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        make_run();
        auto* window = open_as<PlotWindow>(c.window);
        ASSERT_NE(window, nullptr);
        const DrawingSurface& surface = *window->drawing_surface();
        const std::vector<DrawOp>& ops = surface.canvas().display_list();
        ASSERT_GE(ops.size(), 26u);

        const auto expect_line = [](const DrawOp& op, QPointF from, QPointF to, QColor colour) {
            EXPECT_EQ(op.kind, DrawOp::Kind::Line);
            EXPECT_EQ(op.from, from);
            EXPECT_EQ(op.to, to);
            EXPECT_EQ(op.colour, colour);
            EXPECT_FALSE(op.dotted);
        };
        const double l = c.left, b = c.bottom, w = c.width;
        expect_line(ops[0], {l, c.top}, {l, b}, blue);
        expect_line(ops[1], {l, b}, {l + w, b}, blue);
        for (int i = 0; i <= 10; ++i) {
            SCOPED_TRACE(i);
            const double x = l + i * w / 10;
            EXPECT_EQ(ops[2 + 2 * i].kind, DrawOp::Kind::Point);
            EXPECT_EQ(ops[2 + 2 * i].from, QPointF(x, b));
            expect_line(ops[3 + 2 * i], {x, b}, {x, b + w / 100}, blue);
        }
        EXPECT_EQ(ops[24].from, QPointF(l - w / 50, b));
        expect_line(ops[25], {l - w / 50, b}, {l, b},
                    c.blue_origin_tick ? blue : surface.canvas().foreground());
        windows.close(c.window);
        flush_deletes();
    }
}

}  // namespace
}  // namespace dalcor::test
