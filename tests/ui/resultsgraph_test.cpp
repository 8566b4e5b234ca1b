/*
 * Checks the drawing of the results graph on a bare canvas, without any window. A test fills in
 * the state by hand, calls draw and then picks operations out of the canvas's display list by
 * kind, colour or position. The list keeps the order of drawing, and many checks rely on it: the
 * axes come first, the regression's marker stands before that of the tolerance limit, and the
 * PREVIEW label is last. Drawing again adds to the same canvas, so tests that draw several times
 * clear it in between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/records.h"
#include "graphics/canvas.h"
#include "graphics/colours.h"
#include "graphics/resultsgraph.h"

namespace dalcor::test {
namespace {

// The plot area in twips, with y growing downwards. For a Tmax of 50 one time unit is 4500 / 50 =
// 90 twips wide, and one of the five decades is 2880 / 5 = 576 twips high. The 90, 450 and 576 in
// the tests come from here.
constexpr double kLeft = 800, kTop = 350, kWidth = 4500, kHeight = 2880;
constexpr double kBottom = kTop + kHeight;

class ResultsGraphTest : public ::testing::Test {
  protected:
    // gtest builds a new fixture for each test, so state and canvas start afresh. With a log Cmax
    // of 3 the axis runs from 1E-02 to 1E+03, so a concentration c lies log10(c) + 2 decades above
    // the bottom.
    ResultsGraphTest() {
        apply_start_values(state);
        state.settings.log_cmax = 3;
        state.settings.percentile = Percentile::P95;
    }

    // The frame the drawing used (its own: the records hold none).
    PlotFrame draw() {
        // The graph object lives only for this call. The frame is returned as a copy and stays
        // usable afterwards.
        ResultsGraph graph(state, surface);
        graph.draw_results_graph();
        return graph.frame();
    }

    // Returns copies in drawing order, so a result remains valid after the canvas is cleared.
    std::vector<DrawOp> ops_of(DrawOp::Kind kind) const {
        std::vector<DrawOp> found;
        for (const DrawOp& op : surface.display_list()) {
            if (op.kind == kind) {
                found.push_back(op);
            }
        }
        return found;
    }
    std::vector<DrawOp> markers() const {
        std::vector<DrawOp> found;
        for (const DrawOp& op : ops_of(DrawOp::Kind::Line)) {
            // Colour and dots are both needed: the MRL line is dotted too but dark cyan, and the
            // data circles are dark red but not lines.
            if (op.dotted && op.colour == kDarkRed) {
                found.push_back(op);
            }
        }
        return found;
    }
    // The texts printed from x (the labels of one axis).
    std::vector<DrawOp> texts_at_x(double x) const {
        std::vector<DrawOp> found;
        for (const DrawOp& op : ops_of(DrawOp::Kind::Text)) {
            if (std::abs(op.from.x() - x) < 1e-9) {
                found.push_back(op);
            }
        }
        return found;
    }

    // A regression falling one decade per 10 time units from `c0` at t = 0.
    void set_regression(double c0, double sxy = 0) {
        // Intercept and slope are in natural logarithms, so the concentration at time t is c0 *
        // 10^(-t / 10): from 100 it falls to 1 at t = 20. A positive sxy is passed where the
        // tolerance limit has to lie apart from the regression.
        state.flags.draw_fit = DrawFit::Curves;
        state.data.ntot = 10;
        state.results.icpt = std::log(c0);
        state.results.slope = -std::log(10.0) / 10;
        state.results.sxy = sxy;
        state.results.mean_t = 10;
        state.results.sxx = 500;
    }

    AppState state;
    Canvas surface;
};

TEST_F(ResultsGraphTest, AxesTicksAndFrame) {
    const PlotFrame frame = draw();
    const auto lines = ops_of(DrawOp::Kind::Line);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].from, QPointF(kLeft, kTop));
    EXPECT_EQ(lines[0].to, QPointF(kLeft, kBottom));
    EXPECT_EQ(lines[1].from, QPointF(kLeft, kBottom));
    EXPECT_EQ(lines[1].to, QPointF(kLeft + kWidth, kBottom));
    EXPECT_EQ(lines[0].colour, kDarkBlue);
    // Eleven time ticks 45 twips long, 450 apart.
    for (int k = 0; k <= 10; ++k) {
        // The two axes take the first two places among the lines, so the time ticks begin at index
        // 2.
        const DrawOp& tick = lines[static_cast<std::size_t>(2 + k)];
        EXPECT_EQ(tick.from, QPointF(kLeft + 450 * k, kBottom)) << k;
        EXPECT_EQ(tick.to, QPointF(kLeft + 450 * k, kBottom + 45)) << k;
    }
    EXPECT_EQ(frame.width, kWidth);
    EXPECT_EQ(frame.height, kHeight);
    EXPECT_EQ(frame.x_per_unit, kWidth / 50);
    EXPECT_EQ(frame.y_per_decade, kHeight / 5);
}

TEST_F(ResultsGraphTest, DecadeLabelsWithTheirTicks) {
    struct Case {
        int log_cmax;
        std::vector<QString> labels;  // bottom to top
    };
    const Case cases[] = {
        {3, {"1E-02", "1E-01", "1E+00", "1E+01", "1E+02", "1E+03"}},
        {0, {"1E-05", "1E-04", "1E-03", "1E-02", "1E-01", "1E+00"}},
        // Above 5 the axis still spans five decades, labelled where points are placed.
        {7, {"1E+02", "1E+03", "1E+04", "1E+05", "1E+06", "1E+07"}},
    };
    for (const Case& c : cases) {
        surface.clear();
        state.settings.log_cmax = c.log_cmax;
        draw();
        const auto labels = texts_at_x(kLeft - 700);
        ASSERT_EQ(labels.size(), c.labels.size()) << c.log_cmax;
        for (std::size_t k = 0; k < labels.size(); ++k) {
            EXPECT_EQ(labels[k].text, c.labels[k]) << c.log_cmax;
            // Each label is printed 2880 / 50 = 57.6 twips above its decade. For k = 1 that is
            // 3230 - 576 - 57.6 = 2596.4.
            EXPECT_NEAR(labels[k].from.y(), kBottom - 576.0 * k - kHeight / 50, 1e-9);
        }
    }
    // Ticks: 90 twips at each decade, 45 at 2 and 5 times each decade below the top.
    std::vector<double> long_ticks, short_ticks;
    // Looks at the last case only, since the canvas was cleared before each one. Ticks are the
    // horizontal lines that end on the vertical axis; the time axis and the MRL line end at the
    // right edge instead.
    for (const DrawOp& op : ops_of(DrawOp::Kind::Line)) {
        if (op.to.x() == kLeft && op.from.y() == op.to.y()) {
            (kLeft - op.from.x() == 90 ? long_ticks : short_ticks).push_back(op.from.y());
        }
    }
    EXPECT_EQ(long_ticks.size(), 7u);  // the bottom corner's and six decades
    // Two short ticks in each of five decades. The first two lie about 173 and 403 twips above the
    // bottom.
    ASSERT_EQ(short_ticks.size(), 10u);
    EXPECT_NEAR(short_ticks[0], kBottom - 576 * std::log10(2.0), 1e-9);
    EXPECT_NEAR(short_ticks[1], kBottom - 576 * std::log10(5.0), 1e-9);
}

TEST_F(ResultsGraphTest, TimeLabels) {
    struct Case {
        double tmax;
        std::vector<QString> first;
        QString last;
    };
    // Labels are a tenth of Tmax apart, and numbers below 1 have no leading zero: a Tmax of 5
    // gives .5 at the first step.
    const Case cases[] = {{50, {" 0 ", " 5 ", " 10 "}, " 50 "}, {5, {" 0 ", " .5 ", " 1 "}, " 5 "}};
    for (const Case& c : cases) {
        surface.clear();
        state.settings.tmax = c.tmax;
        draw();
        std::vector<DrawOp> labels;
        for (const DrawOp& op : ops_of(DrawOp::Kind::Text)) {
            // The time labels share one height, 3230 + 4500 / 25 = 3410, which tells them apart
            // from the other texts.
            if (op.from.y() == kBottom + kWidth / 25) {
                labels.push_back(op);
            }
        }
        ASSERT_EQ(labels.size(), 11u);
        for (std::size_t k = 0; k < c.first.size(); ++k) {
            EXPECT_EQ(labels[k].text, c.first[k]);
        }
        EXPECT_EQ(labels[10].text, c.last);
        for (std::size_t k = 0; k < labels.size(); ++k) {
            EXPECT_NEAR(labels[k].from.x(), kLeft - 100 + 450.0 * k, 1e-9);
        }
    }
}

TEST_F(ResultsGraphTest, MrlLineOnlyWhenSet) {
    auto mrl_lines = [&] {
        std::vector<DrawOp> found;
        for (const DrawOp& op : ops_of(DrawOp::Kind::Line)) {
            if (op.colour == kDarkCyan) {
                found.push_back(op);
            }
        }
        return found;
    };
    // The start value of the MRL is 0, which has no logarithm and so no place on the axis.
    draw();
    EXPECT_TRUE(mrl_lines().empty());

    surface.clear();
    state.settings.mrl = 0.5;
    draw();
    const auto lines = mrl_lines();
    ASSERT_EQ(lines.size(), 1u);
    // log10(0.5) + 2 is about 1.699 decades, or 979 twips above the bottom.
    const double y = kBottom - 576 * (std::log10(0.5) + 2);
    EXPECT_TRUE(lines[0].dotted);
    EXPECT_NEAR(lines[0].from.y(), y, 1e-9);
    EXPECT_EQ(lines[0].from.x(), kLeft);
    EXPECT_EQ(lines[0].to.x(), kLeft + kWidth);
    // The dotted style has to be switched off again, or whatever is drawn next would be dotted as
    // well.
    EXPECT_FALSE(surface.dotted());
}

TEST_F(ResultsGraphTest, CurvesAndMarkersWhereTheyReachTheMrl) {
    state.settings.mrl = 1;
    set_regression(100, 0.2);
    draw();
    const auto found = markers();
    ASSERT_EQ(found.size(), 2u);
    // The regression reaches 1 at t = 20: its marker stands one step (0.125) before or at it.
    const double regression_x = found[0].from.x();
    EXPECT_GE(regression_x, kLeft + 90 * 19.875 - 1e-6);
    EXPECT_LE(regression_x, kLeft + 90 * 20 + 1e-6);
    EXPECT_EQ(found[0].to, QPointF(regression_x, kBottom));
    // One step of 0.125 changes the regression by 0.0125 decades, so a marker one step early still
    // lies within the 0.02 allowed.
    EXPECT_NEAR(found[0].from.y(), kBottom - 576 * 2, 576 * 0.02);
    // The tolerance limit lies above the regression, so it reaches the MRL later.
    EXPECT_GT(found[1].from.x(), regression_x);
    EXPECT_EQ(found[1].to.y(), kBottom);

    // Both curves are single points in the text colour, none below the bottom decade.
    int curve_points = 0;
    for (const DrawOp& op : ops_of(DrawOp::Kind::Point)) {
        if (op.colour == surface.foreground() && op.from.x() > kLeft && op.from.y() < kBottom) {
            ++curve_points;
        }
    }
    // The regression needs 40 time units to fall from 100 to 1E-02, which is about 320 steps, so
    // more than 600 points are reached only if both curves are drawn.
    EXPECT_GT(curve_points, 600);
}

TEST_F(ResultsGraphTest, NoCurvesWithoutAFitOrBelowTheBottomDecade) {
    state.settings.mrl = 1;
    draw();
    // Axes, labels and the MRL line make up this count. Equal counts below therefore mean that
    // neither curve points nor markers were added.
    const std::size_t without_fit = surface.display_list().size();

    set_regression(0.005);  // below 1E-02 from t = 0
    surface.clear();
    draw();
    EXPECT_EQ(surface.display_list().size(), without_fit);
    EXPECT_TRUE(markers().empty());

    set_regression(100);
    // Has to follow set_regression, which switches the curves on. This regression would be
    // visible, so only the flag keeps it away.
    state.flags.draw_fit = DrawFit::AfterChange;
    surface.clear();
    draw();
    EXPECT_EQ(surface.display_list().size(), without_fit);
}

TEST_F(ResultsGraphTest, ToleranceCurveBelowTheMrlAtTheStartMarksItsOwnFirstPoint) {
    state.settings.mrl = 1;
    set_regression(0.5, 0.01);
    draw();
    // Both curves begin below the MRL of 1, so neither crosses it; each still gets a marker, at
    // the left edge.
    const auto found = markers();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].from.x(), kLeft);  // regression: its point at t = 0, seen at t = 0.125
    EXPECT_EQ(found[1].from.x(), kLeft);  // tolerance limit: its own point at t = 0
    EXPECT_GT(found[1].from.y(), kTop);
    EXPECT_LT(found[1].from.y(), found[0].from.y());  // higher up: above the regression
}

TEST_F(ResultsGraphTest, DataPointsAreCirclesAndNonPositiveConcentrationsAreSkipped) {
    state.settings.factor = 2;
    state.data.gtot = 2;
    state.data.ntot = 4;
    state.data.group_size[1] = 2;
    state.data.group_size[2] = 2;
    state.data.group_time[1] = 0;
    state.data.group_time[2] = 10;
    state.data.conc[1][1] = 5;    // 10 after the factor
    state.data.conc[2][1] = 0;    // no logarithm: left out
    state.data.conc[1][2] = -3;   // left out
    state.data.conc[2][2] = 0.5;  // 1
    state.data.conc[3][2] = 99;   // beyond the group's size: not drawn
    draw();
    const auto circles = ops_of(DrawOp::Kind::Circle);
    ASSERT_EQ(circles.size(), 2u);
    // 5 times the factor 2 is 10, three decades above the bottom at t = 0. The second circle is
    // 0.5 * 2 = 1, two decades up, at 10 * 90 = 900 twips from the left.
    EXPECT_EQ(circles[0].from, QPointF(kLeft, kBottom - 576 * 3));
    EXPECT_EQ(circles[1].from, QPointF(kLeft + 900, kBottom - 576 * 2));
    EXPECT_EQ(circles[0].radius, 30);
    EXPECT_EQ(circles[0].colour, kDarkRed);
}

TEST_F(ResultsGraphTest, TextsAndPreviewLabel) {
    state.texts.x_text = "days";
    state.texts.y_text = "mg/kg";
    state.texts.centre_text = "study";
    draw();
    const auto texts = ops_of(DrawOp::Kind::Text);
    // The checks below count back from the end of the list, because the number of axis labels
    // before these four texts does not matter here.
    ASSERT_GE(texts.size(), 4u);
    const DrawOp* last = &texts[texts.size() - 1];
    EXPECT_EQ(last->text, "PREVIEW");
    EXPECT_EQ(last->from, QPointF(4500, 200));
    EXPECT_EQ(texts[texts.size() - 4].text, "days");
    EXPECT_EQ(texts[texts.size() - 4].from, QPointF(7500, 4700));
    EXPECT_EQ(texts[texts.size() - 3].from, QPointF(1100, 400));
    EXPECT_EQ(texts[texts.size() - 2].from, QPointF(5500, 1400));
}

TEST_F(ResultsGraphTest, UnusableSettingsDrawNothingNonFinite) {
    // Each value is extreme in its own way: a Tmax of 0 leaves no time scale, and the others lie
    // hundreds of decades away from the axis.
    state.settings.tmax = 0;
    state.settings.mrl = 1e-300;
    set_regression(1e300, 1e300);
    // Set after set_regression, which would put the number back to 10.
    state.data.ntot = 2;  // the tolerance factor has no square root
    draw();
    for (const DrawOp& op : surface.display_list()) {
        EXPECT_TRUE(std::isfinite(op.from.x()) && std::isfinite(op.from.y()));
        EXPECT_TRUE(std::isfinite(op.to.x()) && std::isfinite(op.to.y()));
    }
}

}  // namespace
}  // namespace dalcor::test
