/*
 * Checks the probability plot in two layers: the function that turns a cumulative percentage into
 * a position on the scale, and the picture built from such positions. The picture is read from the
 * display list, where a residual r lies at x = 6250 + 1050 * r and a scale position p at y = 4830
 * - 240 * p. Tests of the window call make_run() first, while those of the scale need only the
 * prompts that catch its message. The picture is drawn once; a later activation only decides
 * whether the window stays open.
 */
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "plotsfixture.h"
#include "ui/framework/mnemonics.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/twips.h"
#include "ui/plots/probabilityplotwindow.h"
#include "ui/plots/probabilityprompts.h"

namespace dalcor::test {
namespace {

// The y coordinate of the x-axis. Scale positions are measured upwards from it, and y grows
// downwards, so heights are subtracted.
constexpr double kBottom = 4830;

class ProbabilityPlotTest : public PlotsFixture {
  protected:
    ProbabilityPlotWindow* open_plot() {
        auto* window = open_as<ProbabilityPlotWindow>(names::kProbabilityPlot);
        EXPECT_NE(window, nullptr);
        return window;
    }
};

TEST_F(ProbabilityPlotTest, ScalePositionsInterpolateTheTable) {
    // Percentages at or below the low end, even -1, give position 0 without a message, and 99.99
    // is the top at 15.68.
    const struct {
        double percent, position;
    } cases[] = {{50, 7.83},         {0.005, 0},          {0.01, 0},         {99.99, 15.68},
                 {14.7059, 5.61941}, {85.2941, 10.05941}, {0.5938, 2.50943}, {-1, 0},
                 {99.95, 14.79}};
    for (const auto& c : cases) {
        // The tolerance is half a unit in the fifth decimal, the precision to which the expected
        // positions are written.
        EXPECT_NEAR(probability_scale_position(c.percent, prompts), c.position, 5e-6) << c.percent;
    }
    // A tabulated percentage gives exactly its position.
    for (std::size_t k = 1; k < PROBABILITY_SCALE.size(); ++k) {
        // Compared exactly, since a tabulated percentage must not pick up rounding from the
        // interpolation.
        EXPECT_EQ(probability_scale_position(PROBABILITY_SCALE[k].percent, prompts),
                  PROBABILITY_SCALE[k].position)
            << k;
        // The loop starts at 1 so that each row has a predecessor. Percentages must rise strictly,
        // or two neighbours would enclose an interval of no width.
        EXPECT_LT(PROBABILITY_SCALE[k - 1].percent, PROBABILITY_SCALE[k].percent);
    }
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(ProbabilityPlotTest, APercentageAboveTheScaleShowsErrorAndTakesTheTop) {
    // Just past the last percentage, 99.99. Unlike the low end, the high end reports the value,
    // yet it still returns a position that can be drawn.
    EXPECT_EQ(probability_scale_position(99.995, prompts), 15.68);
    ASSERT_EQ(prompts.messages(), QStringList{"error"});
    EXPECT_EQ(prompts.last_message()->icon, MessageIcon::None);
    EXPECT_EQ(prompts.last_message()->buttons, MessageButtons::Ok);
}

// N = 4: plotting positions 14.7059 .. 85.2941, residuals -5, 0, 1.5 and 5.
TEST_F(ProbabilityPlotTest, PointsStandAtTheirResidualsAndScaleHeights) {
    make_run();
    ProbabilityPlotWindow* window = open_plot();
    const DrawingSurface& surface = *window->drawing_surface();
    // The first point by hand: 100 * (1 - 0.375) / 4.25 = 14.7059 percent has position 5.61941, so
    // y = 4830 - 240 * 5.61941 = 3481.34, and x = 6250 - 5 * 1050 = 1000.
    const std::vector<QPointF> expected = {
        {1000, 3481.34}, {6250, 3102.14}, {6250 + 1.5 * 1050, 2797.06}, {11500, 2415.74}};

    // The marks are circles alone: no point is set at their centres before them.
    expect_no_point_before_circles(surface);
    const std::vector<DrawOp> circles = ops_of(surface, DrawOp::Kind::Circle);
    ASSERT_EQ(circles.size(), 4u);
    // The circles must come in ascending order of residual, because sorted_resid and plot_pos are
    // paired by index.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(circles[i].from.x(), expected[i].x());
        // The expected heights are rounded to two decimals, hence half a unit of the second.
        EXPECT_NEAR(circles[i].from.y(), expected[i].y(), 0.005);
        EXPECT_EQ(circles[i].radius, 45);
        EXPECT_EQ(circles[i].colour, palette_colour(4));
    }
}

TEST_F(ProbabilityPlotTest, GridLabelsAndReferenceLine) {
    make_run();
    ProbabilityPlotWindow* window = open_plot();
    const DrawingSurface& surface = *window->drawing_surface();
    // Each label stands at the height of its own percentage: " 50" at 4830 - 240 * 7.83 = 2950.8.
    // The longest text, " 99.9", starts further left, at 300.
    const struct {
        const char* label;
        double x, position;
    } grid[] = {{" 50", 475, 7.83}, {" 99.9", 300, 14.34}, {" 99", 475, 12.73}, {" 90", 475, 10.53},
                {" 10", 475, 5.13}, {" 1", 475, 2.92},     {" .1", 475, 1.30}};
    for (const auto& g : grid) {
        const DrawOp* label = find_text(surface, g.label);
        ASSERT_NE(label, nullptr) << g.label;
        EXPECT_EQ(label->from, QPointF(g.x, kBottom - 240 * g.position)) << g.label;
    }
    QStringList residual_labels;
    for (const DrawOp& text : texts(surface)) {
        // The row 180 units below the x-axis holds the residual labels.
        if (text.from.y() == kBottom + 180) {
            residual_labels << text.text;
        }
    }
    EXPECT_EQ(residual_labels,
              (QStringList{"-5", "-4", "-3", "-2", "-1", " 0", " 1", " 2", " 3", " 4", " 5"}));

    // The reference line goes through residual 0 at 50 percent, drawn solid.
    const std::vector<DrawOp> lines = ops_of(surface, DrawOp::Kind::Line);
    // The line is found by its left end, at residual -2.96: 6250 - 2.96 * 1050 = 3142. Its right
    // end mirrors this at 9358.
    const auto reference = std::find_if(lines.begin(), lines.end(), [](const DrawOp& op) {
        return std::abs(op.from.x() - 3142) < 1e-6;
    });
    ASSERT_NE(reference, lines.end());
    EXPECT_FALSE(reference->dotted);
    // The ends stand level with the labels " .1" and " 99.9": 4830 - 240 * 1.30 = 4518 and 4830 -
    // 240 * 14.34 = 1388.4.
    EXPECT_NEAR(reference->from.y(), 4518, 1e-6);
    EXPECT_NEAR(reference->to.x(), 9358, 1e-6);
    EXPECT_NEAR(reference->to.y(), 1388.4, 1e-6);
    for (const char* text : {"( DEV/SYX )", "CUM.FREQ. DISTR. (PROBABILITY SCALE)", "( % )"}) {
        EXPECT_NE(find_text(surface, text), nullptr) << text;
    }
}

TEST_F(ProbabilityPlotTest, WholeDrawingIsVisibleAndUndistorted) {
    make_run();
    ProbabilityPlotWindow* window = open_plot();
    EXPECT_EQ(window->windowTitle(), "Probability Plot");
    const DrawingSurface& surface = *window->drawing_surface();
    EXPECT_EQ(surface.size(), twips_size(9405, 5820));

    // Every primitive lies inside the area shown, with one scale in both directions.
    const QRectF view = probability_view(surface.size());
    EXPECT_NEAR(view.width() / surface.width(), view.height() / surface.height(), 1e-9);
    for (const DrawOp& op : surface.canvas().display_list()) {
        EXPECT_TRUE(view.contains(op.from)) << op.text.toStdString();
    }
    // These bounds also leave room around the start points: the rightmost mark reaches 11500 + 45
    // = 11545, inside 11600.
    EXPECT_LE(view.left(), 300);
    EXPECT_GE(view.right(), 11600);
    EXPECT_LE(view.top(), 400);
    EXPECT_GE(view.bottom(), 5700);
}

TEST_F(ProbabilityPlotTest, DrawnOnceAndClosedWhenItsRunNoLongerMatches) {
    make_run();
    ProbabilityPlotWindow* window = open_plot();
    ASSERT_NE(window->findChild<QMenu*>(names::kProbabilityPrintMenu), nullptr);
    EXPECT_EQ(shown_caption(window->findChild<QMenu*>(names::kProbabilityPrintMenu)->title()),
              "Print");
    EXPECT_EQ(window->findChild<QAction*>(names::kProbabilityPrintPlot)->text(), "print plot");

    // A later activation leaves the picture as it was drawn.
    const std::vector<DrawOp> drawn = ops_of(*window->drawing_surface(), DrawOp::Kind::Circle);
    // A redraw would show at once: the first circle would move from x = 1000 to 6250 + 1050 =
    // 7300.
    state.results.sorted_resid[1] = 1;
    state.settings.mrl = 2;
    activate(window);
    const std::vector<DrawOp> after = ops_of(*window->drawing_surface(), DrawOp::Kind::Circle);
    ASSERT_EQ(after.size(), drawn.size());
    EXPECT_EQ(after.front().from, drawn.front().from);
    EXPECT_TRUE(windows.is_open(names::kProbabilityPlot));

    // The group's time was 40 in the recorded run, so the run no longer matches and the window
    // closes. The change of mrl above did not have this effect.
    state.data.group_time[2] = 41;
    activate(window);
    flush_deletes();
    EXPECT_FALSE(windows.is_open(names::kProbabilityPlot));

    // The data are set back and recorded as a new run, so that the plot can open again. The old
    // window is closed, so its pointer must be replaced.
    make_run();
    window = open_plot();
    auto* back = window->findChild<QAction*>(names::kProbabilityBack);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(shown_caption(back->text()), "Back");
    back->trigger();
    flush_deletes();
    EXPECT_FALSE(windows.is_open(names::kProbabilityPlot));
}

}  // namespace
}  // namespace dalcor::test
