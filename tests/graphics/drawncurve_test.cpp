#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/tolerancecurve.h"
#include "data/records.h"
#include "graphics/canvas.h"
#include "graphics/resultsgraph.h"
#include "graphics/totalcurvedrawing.h"

// The drawn upper tolerance-limit curve pinned by values worked out outside the program: Python 3
// (math module, doubles) evaluating c_u(t) = exp(icpt + slope t + sxy k(t)) with
// k(t) = (z sqrt(f) + g q(t)) sqrt(f) / (f - g^2), q(t) = sqrt(z^2 + h(t) (f - g^2)),
// h(t) = 1/N + (t - mean_t)^2 / sxx, g = 1.6449 and f = 2N - 5 in both places. The run's
// search has 2N - 4 in the last factor; with these numbers that moves every value below by more
// than 1 percent, and every plotted height by about 3 twips.
namespace dalcor::test {
namespace {

// N = 10, icpt = ln 100, slope = -0.1, sxy = 0.2, mean_t = 10, sxx = 500.
AnalysisResults regression() {
    AnalysisResults r;
    r.icpt = std::log(100.0);
    r.slope = -0.1;
    r.sxy = 0.2;
    r.mean_t = 10;
    r.sxx = 500;
    return r;
}

struct CurveValue {
    double z;
    double t;
    double limit;
};

constexpr CurveValue kDrawnLimit[] = {
    {kZ95, 0, 194.14571104353303}, {kZ95, 10, 67.50055071919846}, {kZ95, 20, 26.274764793250107},
    {kZ95, 40, 4.644355820006963}, {kZ99, 0, 241.16220211560633}, {kZ99, 10, 84.76764838118706},
    {kZ99, 20, 32.63775492928084}, {kZ99, 40, 5.63347248666388},
};

TEST(DrawnToleranceCurve, MatchesTheFormulaWithTwoNMinusFive) {
    const AnalysisResults r = regression();
    for (const CurveValue& v : kDrawnLimit) {
        EXPECT_NEAR(drawn_tolerance_limit(r, 10, v.z, v.t), v.limit, v.limit * 1e-12)
            << "z " << v.z << ", t " << v.t;
    }
}

// Where the tolerance curve (drawn after the regression curve) has its point at x.
std::vector<double> heights_at(const Canvas& canvas, double x) {
    std::vector<double> found;
    for (const DrawOp& op : canvas.display_list()) {
        if (op.kind == DrawOp::Kind::Point && std::abs(op.from.x() - x) < 1e-9) {
            found.push_back(op.from.y());
        }
    }
    return found;
}

AppState state_with_regression() {
    AppState state;
    apply_start_values(state);
    state.settings.tmax = 50;
    state.settings.log_cmax = 3;
    state.settings.mrl = 0.01;
    state.settings.percentile = Percentile::P95;
    state.results = regression();
    return state;
}

TEST(DrawnToleranceCurve, TotalCurvePlotsItAtTheseHeights) {
    AppState state = state_with_regression();
    state.results.input.present = true;
    state.results.input.ntot = 10;
    Canvas canvas(kTotalCurveSize);
    draw_total_curve(canvas, state);
    // x = 1000 + 150 t; y = 5100 - 960 (log10 c + 2).
    const struct {
        double x, y;
    } expected[] = {{1000, 983.3973112303574},
                    {2500, 1423.8649765059208},
                    {4000, 1817.2427164846017},
                    {7000, 2539.7515342762053}};
    for (const auto& e : expected) {
        const std::vector<double> heights = heights_at(canvas, e.x);
        ASSERT_GE(heights.size(), 2u) << e.x;  // the regression's point, then the limit's
        EXPECT_NEAR(heights.back(), e.y, 1e-6) << e.x;
    }
}

TEST(DrawnToleranceCurve, LinesAreSolidAgainAfterTheMarkers) {
    AppState state = state_with_regression();
    state.settings.mrl = 10;  // both curves reach it before tmax
    state.results.input.present = true;
    state.results.input.ntot = 10;
    Canvas canvas(kTotalCurveSize);
    draw_total_curve(canvas, state);
    int markers = 0;
    for (const DrawOp& op : canvas.display_list()) {
        markers += op.kind == DrawOp::Kind::Line && op.dotted && op.from.x() > 1000 ? 1 : 0;
    }
    EXPECT_EQ(markers, 2);
    // A redraw starts with the axes: they must not come out dotted.
    EXPECT_FALSE(canvas.dotted());
}

TEST(DrawnToleranceCurve, PreviewPlotsItAtTheseHeights) {
    AppState state = state_with_regression();
    state.flags.draw_fit = DrawFit::Curves;
    state.data.ntot = 10;
    Canvas canvas(kResultsGraphSize);
    ResultsGraph(state, canvas).draw_results_graph();
    // x = 800 + 90 t; y = 3230 - 576 (log10 c + 2).
    const struct {
        double x, y;
    } expected[] = {{800, 760.0383867382147},
                    {1700, 1024.318985903552},
                    {2600, 1260.3456298907608},
                    {4400, 1693.8509205657233}};
    for (const auto& e : expected) {
        const std::vector<double> heights = heights_at(canvas, e.x);
        ASSERT_GE(heights.size(), 2u) << e.x;
        EXPECT_NEAR(heights.back(), e.y, 1e-6) << e.x;
    }
}

}  // namespace
}  // namespace dalcor::test
