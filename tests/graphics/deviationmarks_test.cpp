/*
 * Fills in a small run result by hand, draws the deviation plot from it onto a canvas and reads
 * the recorded drawing operations back. Marks are picked out by their colour, so the checks do not
 * depend on when they are drawn among the other operations. One test pins a mark's centre, radius
 * and name; the other expects no trace of a mark when no animal is listed or the listed ones lie
 * outside the run.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/canvas.h"
#include "graphics/deviationdrawing.h"

// The report's deviation plot circles and names the animals it is given; the window's plot,
// drawn without them, marks nobody.
namespace dalcor::test {
namespace {

// One group of two animals at time 20; the second lies 2.5 deviations above the line, so at
// x = 1000 + 7500 / 50 * 20 = 4000, y = 2700 - 480 * 2.5 = 1500.
AppState two_animals() {
    AppState state;
    state.settings.dev_xmax = 50;
    AnalysisResults& r = state.results;
    r.input.present = true;
    r.residuals_defined = true;
    r.input.gtot = 1;
    r.input.group_size[1] = 2;
    r.input.group_time[1] = 20;
    // Residuals are indexed by animal and then group, both from 1, while a mark names the group
    // first: {1, 2} is std_resid[2][1].
    r.std_resid[1][1] = -0.5;
    r.std_resid[2][1] = 2.5;
    return state;
}

std::vector<DrawOp> marks_of(const Canvas& canvas) {
    std::vector<DrawOp> marks;
    for (const DrawOp& op : canvas.display_list()) {
        if (op.colour == marked_animal_colour()) {
            marks.push_back(op);
        }
    }
    return marks;
}

TEST(DeviationMarks, AMarkedAnimalIsCircledAndNamedAtItsResidual) {
    const AppState state = two_animals();
    Canvas canvas(kDeviationPlotSize);
    draw_deviation_plot(canvas, state, {{{1, 2, QStringLiteral("g1a2")}}});
    const auto marks = marks_of(canvas);
    const auto circle = std::find_if(marks.begin(), marks.end(), [](const DrawOp& op) {
        return op.kind == DrawOp::Kind::Circle;
    });
    ASSERT_NE(circle, marks.end());
    EXPECT_EQ(circle->from, QPointF(4000, 1500));
    EXPECT_EQ(circle->radius, kMarkedAnimalRadius);
    const auto name = std::find_if(marks.begin(), marks.end(),
                                   [](const DrawOp& op) { return op.kind == DrawOp::Kind::Text; });
    ASSERT_NE(name, marks.end());
    EXPECT_EQ(name->text, "g1a2");
}

TEST(DeviationMarks, NoneWithoutTheOptionOrForAnAnimalTheRunDoesNotHold) {
    const AppState state = two_animals();
    Canvas plain(kDeviationPlotSize);
    draw_deviation_plot(plain, state);
    EXPECT_TRUE(marks_of(plain).empty());

    Canvas beyond(kDeviationPlotSize);
    // The run holds one group of two animals, so animal 3 of group 1 and animal 1 of group 2 are
    // both beyond it.
    draw_deviation_plot(beyond, state,
                        {{{1, 3, QStringLiteral("g1a3")}, {2, 1, QStringLiteral("g2a1")}}});
    EXPECT_TRUE(marks_of(beyond).empty());
    // The equal length also rules out an extra operation in some other colour.
    EXPECT_EQ(beyond.display_list().size(), plain.display_list().size());
}

}  // namespace
}  // namespace dalcor::test
