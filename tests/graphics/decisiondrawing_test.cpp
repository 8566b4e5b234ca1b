#include <gtest/gtest.h>

#include <QRectF>
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "analysis/study/picturefigures.h"
#include "analysis/study/studyanalysis.h"
#include "data/study/studyfile.h"
#include "graphics/chartparts.h"
#include "graphics/decisiondrawing.h"
#include "graphics/influencedrawing.h"

// The decision picture read back from its recording: the curves are found as the chains of
// line segments of one colour that the canvas holds, and where they cross the MRL line is
// compared with the withdrawal times of the table.
namespace dalcor::test {
namespace {

using study::Study;

Study three_tissues() {
    auto read = study::read_study_file(DALCOR_EXAMPLES "/three-tissues.dalcor");
    EXPECT_TRUE(read) << (read ? "" : read.error());
    return read ? *read : Study{};
}

struct Segment {
    QPointF from, to;
};

// The runs of connected line segments of `colour`, in drawing order.
std::vector<std::vector<Segment>> chains_of(const Canvas& canvas, const QColor& colour) {
    std::vector<std::vector<Segment>> chains;
    bool open = false;
    for (const DrawOp& op : canvas.display_list()) {
        if (op.kind != DrawOp::Kind::Line || op.colour != colour) {
            open = false;
            continue;
        }
        if (open && chains.back().back().to == op.from) {
            chains.back().push_back({op.from, op.to});
        } else {
            chains.push_back({{op.from, op.to}});
        }
        open = true;
    }
    return chains;
}

// The x at which the chain first passes from above the line y to below it.
std::optional<double> crossing(const std::vector<Segment>& chain, double y) {
    for (const Segment& s : chain) {
        if (s.from.y() < y && s.to.y() >= y) {
            return s.from.x() +
                   (s.to.x() - s.from.x()) * (y - s.from.y()) / (s.to.y() - s.from.y());
        }
    }
    return std::nullopt;
}

// The longest horizontal black line: the MRL's.
double mrl_line_y(const Canvas& canvas) {
    double y = 0, longest = 0;
    for (const DrawOp& op : canvas.display_list()) {
        if (op.kind == DrawOp::Kind::Line && op.colour == chart::kInk && op.from.y() == op.to.y() &&
            std::abs(op.to.x() - op.from.x()) > longest) {
            longest = std::abs(op.to.x() - op.from.x());
            y = op.from.y();
        }
    }
    return y;
}

TEST(DecisionDrawing, EachTissuesCurvesCrossTheMrlLineAtItsWithdrawalTimes) {
    const Study s = three_tissues();
    const study::StudyAnalysis analysis = study::analyse_tissues(s);
    Canvas canvas(kDecisionPictureSize);
    const DecisionFrame frame = draw_decision(canvas, study::decision_figures(s, analysis));
    const double y_one = mrl_line_y(canvas);
    EXPECT_DOUBLE_EQ(y_one, frame.y_of(1));
    const auto time_of = [&](double x) { return (x - frame.left) / frame.width * frame.time_end; };
    // The step of the grid for tmax 50: the crossing lies between the time found and the one
    // before it.
    const double step = 0.01;
    for (std::size_t k = 0; k < s.tissues.size(); ++k) {
        SCOPED_TRACE(s.tissues[k].name);
        const auto& figures = analysis.tissues[k].figures;
        ASSERT_TRUE(figures.withdrawal_time && figures.exact_withdrawal_time);
        auto chains = chains_of(canvas, chart::series_colour(k));
        std::sort(chains.begin(), chains.end(),
                  [](const auto& a, const auto& b) { return a.size() > b.size(); });
        ASSERT_GT(chains.size(), 1u);
        // The program's formula: one unbroken line.
        const auto formula = crossing(chains.front(), y_one);
        ASSERT_TRUE(formula);
        EXPECT_LE(time_of(*formula), *figures.withdrawal_time + 1e-9);
        EXPECT_GE(time_of(*formula), *figures.withdrawal_time - step - 1e-9);
        // The exact limit: dashes, one of them open and crossing the line (marks are closed).
        std::vector<double> dashed;
        for (std::size_t c = 1; c < chains.size(); ++c) {
            const auto& chain = chains[c];
            if (chain.size() >= 2 && chain.front().from != chain.back().to) {
                if (const auto x = crossing(chain, y_one)) {
                    dashed.push_back(time_of(*x));
                }
            }
        }
        ASSERT_EQ(dashed.size(), 1u);
        EXPECT_LE(dashed[0], *figures.exact_withdrawal_time + 1e-9);
        EXPECT_GE(dashed[0], *figures.exact_withdrawal_time - step - 1e-9);
    }
}

QRectF text_rect(const Canvas& canvas, const DrawOp& op) {
    return QRectF(op.from, chart::text_size(canvas, op.text));
}

// A study whose tissues all fall below their MRLs within a day of each other: their labels
// compete for the same place.
Study crowded_study(int count) {
    Study s = three_tissues();
    Study crowded = s;
    crowded.tissues.clear();
    for (int k = 0; k < count; ++k) {
        study::Tissue t = s.tissues[0];
        t.name = "tissue " + std::to_string(k + 1);
        t.mrl = 0.5 - 0.2 * k / count;
        crowded.tissues.push_back(t);
    }
    return crowded;
}

TEST(DecisionDrawing, NoTextOverlapsAnotherOrACurve) {
    // Five tissues' labels compete for one place, sixteen tissues' legend for the picture's height.
    for (const Study& s : {three_tissues(), crowded_study(5), crowded_study(16)}) {
        const study::StudyAnalysis analysis = study::analyse_tissues(s);
        for (const QSizeF size : {kDecisionPictureSize, QSizeF(14000, 4000)}) {
            Canvas canvas(size);
            draw_decision(canvas, study::decision_figures(s, analysis));
            std::vector<QRectF> texts;
            for (const DrawOp& op : canvas.display_list()) {
                if (op.kind == DrawOp::Kind::Text) {
                    texts.push_back(text_rect(canvas, op));
                }
            }
            for (std::size_t i = 0; i < texts.size(); ++i) {
                EXPECT_TRUE(QRectF(QPointF(0, 0), size).contains(texts[i]))
                    << "text " << i << " of " << s.tissues.size() << " tissues";
                for (std::size_t j = i + 1; j < texts.size(); ++j) {
                    EXPECT_FALSE(texts[i].intersects(texts[j]))
                        << "texts " << i << " and " << j << " of " << s.tissues.size();
                }
            }
            // No curve runs through a text (the curves are the tissues' colours).
            for (std::size_t k = 0; k < s.tissues.size(); ++k) {
                for (const auto& chain : chains_of(canvas, chart::series_colour(k))) {
                    if (chain.size() < 10) {
                        continue;
                    }
                    for (const Segment& seg : chain) {
                        for (const QRectF& t : texts) {
                            EXPECT_FALSE(t.contains(seg.from)) << s.tissues[k].name;
                        }
                    }
                }
            }
        }
    }
}

TEST(DecisionDrawing, TissuesDifferInColourAndMarkAndARefusedTissueSaysSo) {
    std::set<QRgb> colours;
    std::set<int> marks;
    for (std::size_t k = 0; k < 8; ++k) {
        colours.insert(chart::series_colour(k).rgb());
        marks.insert(static_cast<int>(chart::series_mark(k)));
    }
    EXPECT_EQ(colours.size(), 6u);  // Okabe and Ito's without yellow and black
    EXPECT_EQ(marks.size(), 8u);

    Study s = three_tissues();
    // Rising concentrations: the engine refuses the tissue.
    for (auto& sample : s.tissues[1].samples) {
        sample.assays[0].value = sample.time * 10;
    }
    const study::StudyAnalysis analysis = study::analyse_tissues(s);
    ASSERT_FALSE(analysis.tissues[1].computed());
    Canvas canvas(kDecisionPictureSize);
    draw_decision(canvas, study::decision_figures(s, analysis));
    std::vector<std::string> texts;
    for (const DrawOp& op : canvas.display_list()) {
        if (op.kind == DrawOp::Kind::Text) {
            texts.push_back(op.text.toStdString());
        }
    }
    const auto has = [&](const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    };
    EXPECT_TRUE(has("kidney: no curve"));
    EXPECT_TRUE(has("upper tolerance limit / MRL"));
    EXPECT_TRUE(has("time (days)"));
    // A tissue without a period leaves the product without one.
    EXPECT_TRUE(has("withdrawal period none"));
    for (const auto& chain : chains_of(canvas, chart::series_colour(1))) {
        EXPECT_LT(chain.size(), 5u);  // the legend's mark and line only
    }
}

TEST(InfluenceDrawing, BarsRunFromTheOwnPeriodByTheMoveInOrder) {
    study::InfluenceFigures f;
    f.tissue = "liver";
    f.withdrawal_period = 7;
    f.exact_withdrawal_period = 7;
    f.bars = {{"g2a3", 10, 9, 3, 2, false}, {"time 4 days", 5, 6, -2, -1, false}};
    f.rules = {{"half", 7, 7, true, ""}, {"limit", 8, 8, false, ""}};
    Canvas canvas(kInfluencePictureSize);
    const InfluenceFrame frame = draw_influence(canvas, f);
    // The hatched bars' outlines: the longest horizontal lines of the formula's colour.
    std::vector<std::pair<double, double>> bars;  // (y, right end minus left end)
    for (const DrawOp& op : canvas.display_list()) {
        if (op.kind == DrawOp::Kind::Line && op.colour == chart::series_colour(0) &&
            op.from.y() == op.to.y() && std::abs(op.from.x() - frame.zero_x) < 1e-6) {
            bars.emplace_back(op.from.y(), (op.to.x() - op.from.x()) / frame.per_unit);
        }
    }
    ASSERT_GE(bars.size(), 2u);
    std::sort(bars.begin(), bars.end());
    EXPECT_NEAR(bars.front().second, 3, 1e-9);
    EXPECT_NEAR(bars.back().second, -2, 1e-9);
    std::vector<std::string> texts;
    for (const DrawOp& op : canvas.display_list()) {
        if (op.kind == DrawOp::Kind::Text) {
            texts.push_back(op.text.toStdString());
        }
    }
    for (const char* t : {"g2a3", "time 4 days", "half the limit (own)", "the limit",
                          "own period 7 days (exact 7 days)", "move of the period (days)"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
    }
}

TEST(InfluenceDrawing, KeepsTheFifteenLargestMovesOfTheSensitivity) {
    const Study s = three_tissues();
    const std::size_t muscle = 2;
    study::Sensitivity sensitivity = study::analyse_sensitivity(s, muscle);
    // Twenty animals that each move the period by their number of days.
    sensitivity.influence.clear();
    for (int k = 1; k <= 20; ++k) {
        study::LeftOut row;
        row.animal = "a" + std::to_string(k);
        row.periods = {*sensitivity.periods.withdrawal_period + (k % 2 ? k : -k),
                       sensitivity.periods.exact_withdrawal_period, ""};
        sensitivity.influence.push_back(row);
    }
    study::LeftOut lost;
    lost.time = 21;
    lost.periods = {std::nullopt, std::nullopt, "no time up to tmax"};
    sensitivity.influence.push_back(lost);
    const study::InfluenceFigures f = study::influence_figures(s, muscle, sensitivity);
    ASSERT_EQ(f.bars.size(), 15u);
    EXPECT_EQ(f.bars[0].label, "time 21 days");
    EXPECT_TRUE(f.bars[0].period_lost);
    EXPECT_EQ(f.bars[1].label, "a20");
    EXPECT_EQ(f.bars[1].move, -20);
    EXPECT_EQ(f.bars[2].label, "a19");
    EXPECT_EQ(f.bars[14].label, "a7");
    EXPECT_EQ(f.left_out_count, 21u);
}

}  // namespace
}  // namespace dalcor::test

namespace dalcor::test {
namespace {

// MRLs, tmax and factors at the edges of what the study accepts: the pictures are drawn, every
// primitive at a finite place, and no text shows a value that is not a number.
TEST(DecisionDrawing, EdgesOfTheSettingsDrawNothingThatIsNotANumber) {
    const struct {
        const char* name;
        double mrl, tmax, factor;
    } cases[] = {{"tiny MRL", 1e-300, 50, 1},      {"huge MRL", 1e300, 50, 1},
                 {"longest tmax", 0.5, 100000, 1}, {"shortest tmax", 0.5, 0.01, 1},
                 {"huge factor", 0.5, 50, 1e200},  {"tiny factor", 0.5, 50, 1e-200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        study::Study s = three_tissues();
        for (study::Tissue& t : s.tissues) {
            t.mrl = c.mrl;
            t.tmax = c.tmax;
            t.factor = c.factor;
        }
        const study::StudyAnalysis analysis = study::analyse_tissues(s);
        const study::DecisionFigures figures = study::decision_figures(s, analysis);
        EXPECT_TRUE(std::isfinite(figures.time_end) && figures.time_end > 0);
        for (const Canvas& canvas :
             {decision_picture(figures), influence_picture(study::influence_figures(
                                             s, 0, study::analyse_sensitivity(s, 0)))}) {
            ASSERT_FALSE(canvas.display_list().empty());
            for (const DrawOp& op : canvas.display_list()) {
                EXPECT_TRUE(std::isfinite(op.from.x()) && std::isfinite(op.from.y()));
                EXPECT_TRUE(std::isfinite(op.to.x()) && std::isfinite(op.to.y()));
                EXPECT_FALSE(op.text.contains("nan") || op.text.contains("inf"))
                    << op.text.toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace dalcor::test
