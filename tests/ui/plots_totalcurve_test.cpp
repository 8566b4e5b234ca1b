/*
 * Checks the total curve plot through the primitives it records: axis labels and ticks, data
 * marks, the two curves' markers at the MRL, the texts and the scale commands. Tests call
 * make_run(), adjust the shared settings or texts, and only then call open_plot(), because the
 * window draws from that state. Expected heights come from y_of(), which reads the same log_cmax
 * setting as the plot. Loops close the window after each case so that the next one starts with a
 * new drawing.
 */
#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <cmath>

#include "plotsfixture.h"
#include "ui/framework/mnemonics.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/twips.h"
#include "ui/plots/totalcurvewindow.h"

namespace dalcor::test {
namespace {

// The plot's origin in twips. The time axis runs 7500 to the right of it and the five decades rise
// 960 each, so the top lies at 5100 - 4800 = 300.
constexpr double kLeft = 1000;
constexpr double kBottom = 5100;

class TotalCurveTest : public PlotsFixture {
  protected:
    TotalCurveWindow* open_plot() {
        auto* window = open_as<TotalCurveWindow>(names::kTotalCurvePlot);
        EXPECT_NE(window, nullptr);
        return window;
    }

    // Where a concentration lies on the axis of five decades ending at 10^log_cmax.
    double y_of(double c) const {
        // The x-axis stands for 10^(log_cmax - 5). With log_cmax = 3 that is 0.01, and c = 0.1
        // gives 5100 - 960 * (-1 + 2) = 4140. The setting is read at the time of the call, so it
        // must not change between the drawing and the check. c must be above zero.
        return kBottom - 960 * (std::log10(c) - (state.settings.log_cmax - 5));
    }

    // The time labels, read along the axis.
    static QStringList time_labels(const DrawingSurface& surface) {
        QStringList labels;
        for (const DrawOp& op : PlotsFixture::texts(surface)) {
            if (op.from.y() == kBottom + 300) {
                labels << op.text;
            }
        }
        return labels;
    }
};

TEST_F(TotalCurveTest, WindowHasItsCaptionMenusAndHiddenControls) {
    make_run();
    TotalCurveWindow* window = open_plot();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Total Curve ");
    EXPECT_EQ(window->drawing_surface()->size(), twips_size(9465, 5820));
    // Pairs each entry's object name with its text. The order matters, because entries are
    // compared with the menu's actions by index.
    const struct {
        const char* menu;
        const char* title;
        std::vector<std::pair<const char*, const char*>> entries;
    } menus[] = {
        {names::kTotalTextMenu,
         "Text",
         {{"text_x", "text x-axis"}, {"text_y", "text y-axis"}, {"text_c", "text centre"}}},
        {"plot_print",
         "Print",
         {{"print_setup", "print setup"},
          {"print_plot", "print plot"},
          {"save_picture", "save picture..."}}},
        {"plot_scales", "Scales", {{"plot_xmax", "x-max"}, {"plot_ymax", "y-max "}}},
    };
    for (const auto& m : menus) {
        auto* menu = window->findChild<QMenu*>(m.menu);
        ASSERT_NE(menu, nullptr) << m.menu;
        EXPECT_EQ(shown_caption(menu->title()), m.title);
        // Stops on a wrong size, since the loop below indexes the actions.
        ASSERT_EQ(menu->actions().size(), static_cast<qsizetype>(m.entries.size()));
        for (std::size_t i = 0; i < m.entries.size(); ++i) {
            EXPECT_EQ(menu->actions()[i]->objectName(), m.entries[i].first);
            EXPECT_EQ(menu->actions()[i]->text(), m.entries[i].second);
        }
    }
    auto* back = window->findChild<QAction*>(names::kBackForm2);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(shown_caption(back->text()), "Back");
    EXPECT_TRUE(window->menuBar()->actions().contains(back));
    auto* dialog = window->findChild<QWidget*>(names::kCMDialog1);
    ASSERT_NE(dialog, nullptr);
    // isHidden() tells that the control itself was hidden; isVisible() would also be false just
    // because a parent is not shown.
    EXPECT_TRUE(dialog->isHidden());

    back->trigger();
    flush_deletes();
    EXPECT_FALSE(windows.is_open(names::kTotalCurvePlot));
}

// Labels, data, curves and the MRL line share one placement: each label stands 96 twips above
// the height of its own value, also when the axis ends above 10^5.
TEST_F(TotalCurveTest, ConcentrationLabelsStandWhereTheirValuesLie) {
    // Every decade contributes three labels: its upper end, then 2 and 5 times its lower end. Five
    // decades give 15 labels, listed from the bottom decade up.
    const struct {
        int log_cmax;
        QStringList labels;
        QString bottom;  // the value at the x-axis, which has no label
    } cases[] = {
        {3,
         {" .1", " .02", " .05", " 1", " .2", " .5", " 10", " 2", " 5", " 100", " 20", " 50",
          " 1000", " 200", " 500"},
         " .01"},
        {7,
         {" 1000", " 200", " 500", " 10000", " 2000", " 5000", " 100000", " 20000", " 50000",
          " 1000000", " 200000", " 500000", " 10000000", " 2000000", " 5000000"},
         " 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log_cmax);
        make_run();
        // Set after make_run(), which puts log_cmax back to its starting value.
        state.settings.log_cmax = c.log_cmax;
        // Puts the MRL one decade above the x-axis: 0.1 for log Cmax 3 and 1000 for 7. The height
        // is then the same in both cases.
        state.settings.mrl = std::pow(10.0, c.log_cmax - 4);
        TotalCurveWindow* window = open_plot();
        const DrawingSurface& surface = *window->drawing_surface();

        const std::vector<DrawOp> labels = texts_at_x(surface, kLeft - 900);
        EXPECT_EQ(text_list(labels), c.labels);
        for (const DrawOp& label : labels) {
            EXPECT_NEAR(label.from.y(), y_of(label.text.toDouble()) - 96, 1e-6)
                << label.text.toStdString();
        }
        EXPECT_EQ(find_text(surface, c.bottom), nullptr);

        // Five decade ticks of 150 and ten minor ticks of 75 twips at the labels' heights.
        int decade_ticks = 0, minor_ticks = 0;
        for (const DrawOp& line : ops_of(surface, DrawOp::Kind::Line)) {
            // A tick is a horizontal line that ends on the y-axis. Lines at kBottom are left out
            // because the lowest value has no tick in the counts.
            if (line.to.x() == kLeft && line.from.y() == line.to.y() && line.from.y() < kBottom) {
                EXPECT_EQ(line.colour, palette_colour(1));
                // The comparison adds 1 when the tick has this length, so a tick of another length
                // is counted in neither total and shows up as a wrong sum.
                decade_ticks += line.from.x() == kLeft - 150;
                minor_ticks += line.from.x() == kLeft - 75;
            }
        }
        EXPECT_EQ(decade_ticks, 5);
        EXPECT_EQ(minor_ticks, 10);

        // An MRL one decade above the axis lies at y = 4140 (0.1 when log Cmax is 3).
        const std::vector<DrawOp> lines = ops_of(surface, DrawOp::Kind::Line);
        const auto mrl_line = std::find_if(lines.begin(), lines.end(), [](const DrawOp& op) {
            return op.dotted && op.colour == palette_colour(1) && op.from.y() == op.to.y();
        });
        ASSERT_NE(mrl_line, lines.end());
        // Allows for the rounding of the logarithm, which an exact comparison would not.
        EXPECT_DOUBLE_EQ(mrl_line->from.y(), 4140);
        EXPECT_EQ(mrl_line->from.x(), kLeft);
        EXPECT_EQ(mrl_line->to.x(), kLeft + 7500);
        windows.close(names::kTotalCurvePlot);
        flush_deletes();
    }
}

TEST_F(TotalCurveTest, DataMarksStandAtTheirTimesAndConcentrations) {
    make_run();
    TotalCurveWindow* window = open_plot();
    std::vector<QPointF> centres;
    for (const DrawOp& circle : ops_of(*window->drawing_surface(), DrawOp::Kind::Circle)) {
        EXPECT_EQ(circle.radius, 30);
        EXPECT_EQ(circle.colour, palette_colour(4));
        centres.push_back(circle.from);
    }
    // sx = 150 twips per time unit; the concentration 0 has no mark.
    EXPECT_EQ(centres, (std::vector<QPointF>{{4000, y_of(1)}, {4000, y_of(2)}, {7000, y_of(0.5)}}));
    EXPECT_EQ(
        time_labels(*window->drawing_surface()),
        (QStringList{" 0", " 5", " 10", " 15", " 20", " 25", " 30", " 35", " 40", " 45", " 50"}));
}

// The marker stands at the last point drawn before the curve first reaches the MRL: with
// c(t) = 10 e^(-t/2) and MRL 0.1 that is t = 9.125, one step of 0.125 before the crossing.
TEST_F(TotalCurveTest, MarkersStandWhereTheCurvesReachTheMrl) {
    const struct {
        const char* name;
        // icpt is the natural logarithm of the concentration at t = 0, so log(10.0) starts the
        // curve at 10. With sxy = 0 the tolerance curve coincides with the regression curve, and
        // both markers share one x.
        double icpt, slope, sxy, mrl;
        // Empty where no marker is expected. At slope -0.01 the concentration is still 10 e^(-0.5)
        // = 6.07 at t = 50, far above 0.1. An MRL of 0.001 would be reached at about t = 18.4, but
        // it lies below the axis, so no marker is drawn.
        std::vector<double> marker_x;  // regression curve, then tolerance curve
    } cases[] = {
        {"both curves cross",
         std::log(10.0),
         -0.5,
         0,
         0.1,
         {kLeft + 150 * 9.125, kLeft + 150 * 9.125}},
        {"at the MRL from the start", std::log(0.05), -0.5, 0, 0.1, {kLeft, kLeft}},
        {"above the MRL up to tmax", std::log(10.0), -0.01, 0, 0.1, {}},
        {"MRL below the axis", std::log(10.0), -0.5, 0, 0.001, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_run(c.icpt, c.slope, c.sxy);
        state.settings.mrl = c.mrl;
        TotalCurveWindow* window = open_plot();
        std::vector<double> xs;
        for (const DrawOp& marker : markers(*window->drawing_surface())) {
            xs.push_back(marker.from.x());
            // A marker is a vertical line from the curve down to the x-axis.
            EXPECT_EQ(marker.to.x(), marker.from.x());
            EXPECT_EQ(marker.to.y(), kBottom);
            // Picks out the case that begins below the MRL. The curve starts at 0.05 there, so the
            // marker's top is at about y = 4429.
            if (c.marker_x == std::vector<double>{kLeft, kLeft}) {
                // Each curve's marker starts at its own point of t = 0.
                EXPECT_NEAR(marker.from.y(), y_of(0.05), 1e-9);
            }
        }
        // Exact comparison works because 9.125 is exact in binary; the expected x is 1000 +
        // 1368.75 = 2368.75. It also checks that the cases without a crossing have no marker.
        EXPECT_EQ(xs, c.marker_x);
        // The MRL line stands at the MRL's height, below the x-axis when the MRL is below it.
        const std::vector<DrawOp> lines = ops_of(*window->drawing_surface(), DrawOp::Kind::Line);
        const auto mrl_line = std::find_if(lines.begin(), lines.end(), [](const DrawOp& op) {
            return op.dotted && op.colour == palette_colour(1);
        });
        ASSERT_NE(mrl_line, lines.end());
        EXPECT_NEAR(mrl_line->from.y(), y_of(c.mrl), 1e-9);
        // With log Cmax 3 the x-axis stands for 0.01. An MRL of 0.001 is one decade lower, at y =
        // 5100 + 960 = 6060.
        EXPECT_EQ(mrl_line->from.y() > kBottom, c.mrl < 0.01);
        windows.close(names::kTotalCurvePlot);
        flush_deletes();
    }
}

TEST_F(TotalCurveTest, TolerancePassesTheMrlAfterTheRegression) {
    // A positive sxy lifts the tolerance curve above the regression curve, so it comes down to the
    // MRL later. The regression marker must stay where it is with sxy = 0.
    make_run(std::log(10.0), -0.5, 0.3);
    TotalCurveWindow* window = open_plot();
    const std::vector<DrawOp> found = markers(*window->drawing_surface());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].from.x(), kLeft + 150 * 9.125);
    EXPECT_GT(found[1].from.x(), found[0].from.x());
}

TEST_F(TotalCurveTest, TextCommandsCoverTheOldTextAndDrawTheNewInBlack) {
    const struct {
        const char* action;
        const char* prompt;
        // A pointer to member lets one loop set and read three different text fields.
        std::string PlotTexts::*text;
        QPointF position;
    } cases[] = {
        {names::kTotalTextX, "enter text x-axis", &PlotTexts::x_text, {7500, 4700}},
        {names::kTotalTextY, "enter text y-axis", &PlotTexts::y_text, {1100, 400}},
        {names::kTotalTextCentre, "enter text centre", &PlotTexts::centre_text, {5500, 1400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        make_run();
        // Set before the window opens, so that the old text is already on the picture when the
        // command replaces it.
        state.texts.*c.text = "old";
        TotalCurveWindow* window = open_plot();
        const DrawingSurface& surface = *window->drawing_surface();
        // Remembers the length of the list, so that the primitives added by the command can be
        // told from the first drawing.
        const std::size_t before = surface.canvas().display_list().size();

        prompts.answer("new");
        window->findChild<QAction*>(c.action)->trigger();
        ASSERT_EQ(prompts.asked(), QStringList{c.prompt});
        EXPECT_EQ(prompts.records().back().default_answer, "old");
        EXPECT_EQ(state.texts.*c.text, "new");

        const std::vector<DrawOp> added(surface.canvas().display_list().begin() + before,
                                        surface.canvas().display_list().end());
        // Two primitives for the old text and two for the new. The command paints over the picture
        // instead of clearing it, so the old text stays in the list, repeated in colour 15, until
        // the next full redraw.
        ASSERT_EQ(added.size(), 4u);
        EXPECT_EQ(added[0].colour, palette_colour(15));
        EXPECT_EQ(added[1].text, "old");
        EXPECT_EQ(added[1].colour, palette_colour(15));
        EXPECT_EQ(added[3].text, "new");
        EXPECT_EQ(added[3].colour, palette_colour(0));
        for (const DrawOp& op : added) {
            EXPECT_EQ(op.from, c.position);
        }
        // The foreground must be back at colour 0, or later drawing would come out in the covering
        // colour.
        EXPECT_EQ(surface.canvas().foreground(), palette_colour(0));

        // The redraw that follows shows only the new text.
        activate(window);
        EXPECT_EQ(find_text(surface, "old"), nullptr);
        const DrawOp* shown = find_text(surface, "new");
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->from, c.position);
        EXPECT_EQ(shown->colour, palette_colour(0));

        // Cancel gives the empty text.
        prompts.answer("");
        window->findChild<QAction*>(c.action)->trigger();
        EXPECT_EQ(state.texts.*c.text, "");
        windows.close(names::kTotalCurvePlot);
        flush_deletes();
        // The next case compares the whole list of prompts, so those of this case must go first.
        prompts.clear_records();
    }
}

TEST_F(TotalCurveTest, XMaxAsksAgainUntilATimeAboveZeroAndRedraws) {
    make_run();
    TotalCurveWindow* window = open_plot();
    // The first three answers fail the check for a value above zero and the fourth exceeds 100000,
    // which has its own message. The fifth is accepted, so there are five prompts and four
    // messages.
    prompts.answers({"0", "-5", "abc", "200000", "100"});
    window->findChild<QAction*>(names::kTotalXMax)->trigger();

    EXPECT_EQ(prompts.asked(), QStringList(5, "enter Tmax"));
    // The prompt offers the current setting as its default.
    EXPECT_EQ(prompts.records().front().default_answer, "50");
    EXPECT_EQ(prompts.messages(),
              (QStringList{"Tmax must be >0!!!", "Tmax must be >0!!!", "Tmax must be >0!!!",
                           "Tmax must be >0 and at most 100000!!!"}));
    EXPECT_EQ(prompts.last_message()->title, "program-message");
    EXPECT_EQ(prompts.last_message()->icon, MessageIcon::Question);
    EXPECT_EQ(state.settings.tmax, 100);
    // The picture follows at once, without an activation. The axis has ten steps, so a maximum of
    // 100 puts the labels 10 apart.
    EXPECT_EQ(
        time_labels(*window->drawing_surface()),
        (QStringList{" 0", " 10", " 20", " 30", " 40", " 50", " 60", " 70", " 80", " 90", " 100"}));

    prompts.clear_records();
    prompts.answer("");
    window->findChild<QAction*>(names::kTotalXMax)->trigger();
    EXPECT_EQ(state.settings.tmax, 100);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(TotalCurveTest, YMaxTakesTheWholePartOfAnAnswerAboveZero) {
    const QString refusal = "log Cmax must be >0!!!";
    // Fractions are written with the system locale, because the command reads them that way. 2.9
    // becomes 2, where rounding would give 3, the value already set. 0.5 is refused although it is
    // above zero, as its whole part is 0. 309 is refused because 10^309 is beyond the range of a
    // double.
    const struct {
        QString answer;
        int log_cmax;
        QString message;
    } cases[] = {
        {QLocale::system().toString(2.9), 2, {}},
        {QLocale::system().toString(0.5), 3, refusal},
        {"-5", 3, refusal},
        {"abc", 3, refusal},
        {"309", 3, "log Cmax must be >0 and at most 308!!!"},
        {"", 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        make_run();
        // Set here so that the check further down can show that changing the scale does not
        // withdraw the analysis.
        state.flags.analysed = true;
        TotalCurveWindow* window = open_plot();
        prompts.clear_records();
        prompts.answer(c.answer);
        window->findChild<QAction*>(names::kTotalYMax)->trigger();
        // A single prompt even after a refusal: unlike x-max, this command does not ask again.
        EXPECT_EQ(prompts.asked(), QStringList{"enter log Cmax"});
        // Also shows that make_run() restored the setting, since the first case leaves it at 2.
        EXPECT_EQ(prompts.records().front().default_answer, "3");
        EXPECT_EQ(prompts.messages(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        EXPECT_EQ(state.settings.log_cmax, c.log_cmax);
        // The top label follows the setting.
        EXPECT_NE(find_text(*window->drawing_surface(), c.log_cmax == 2 ? " 100" : " 1000"),
                  nullptr);
        EXPECT_TRUE(state.flags.analysed);
        windows.close(names::kTotalCurvePlot);
        flush_deletes();
    }
}

TEST_F(TotalCurveTest, ActivationCentresAndRedrawsWithTheCurrentSettings) {
    make_run();
    TotalCurveWindow* window = open_plot();
    // Starts away from the centre, so that the position checked below must come from the
    // activation.
    window->move(0, 0);
    state.settings.tmax = 10;
    state.settings.mrl = 1;  // the MRL only changes the drawing
    activate(window);
    const QRect screen = window->screen()->geometry();
    EXPECT_LE(std::abs(window->frameGeometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(window->frameGeometry().center().y() - screen.center().y()), 1);
    EXPECT_EQ(time_labels(*window->drawing_surface()).back(), " 10");
    EXPECT_TRUE(windows.is_open(names::kTotalCurvePlot));
}

TEST_F(TotalCurveTest, ActivationClosesAPlotWhoseRunNoLongerMatchesTheData) {
    make_run();
    TotalCurveWindow* window = open_plot();
    // The factor belongs to what the run was computed with, unlike tmax and the MRL in the test
    // above, so the activation closes the plot instead of redrawing it.
    state.settings.factor = 2;
    activate(window);
    // Pending deletions are carried out before the window list is asked.
    flush_deletes();
    EXPECT_FALSE(windows.is_open(names::kTotalCurvePlot));
}

}  // namespace
}  // namespace dalcor::test
