#include <gtest/gtest.h>

#include <QRectF>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/run.h"
#include "analysis/study/studyanalysis.h"
#include "data/datafile.h"
#include "data/study/studyfile.h"
#include "graphics/colours.h"
#include "graphics/tissueplot.h"

// The plots of the reports and exports, on axes fitted to the data: every mark inside the frame,
// tick labels that span the data, axis titles with units, values below a limit marked apart
// with a legend, the LOQ drawn, animals named by their identifiers.
namespace dalcor::test {
namespace {

using study::Study;
using study::TissueAnalysis;

constexpr PlotPicture kPlots[] = {PlotPicture::TotalCurve, PlotPicture::Probability,
                                  PlotPicture::Deviation};

// In hours: an injection site from about 10^5 down to 58 ug/kg by 336 hours, its last animal
// ("118") 30 times its group's others, and a muscle in mg/kg whose three animals at 336 hours
// all lie below the LOQ of 0.01 (drawn at half of it, 0.005).
Study report_study() {
    const auto read =
        study::read_study_file(std::string(DALCOR_FIXTURES) + "/study/report-plots.dalcor");
    EXPECT_TRUE(read) << read.error();
    return read ? *read : Study{};
}

// Below the time axis's labels: the legend, whose mark is drawn of lines too.
constexpr double kLegendBand = 5600;

QRectF frame_of(PlotPicture kind) {
    return kind == PlotPicture::Probability ? QRectF(QPointF(1000, 30), QPointF(11500, 4830))
                                            : QRectF(QPointF(1000, 300), QPointF(8500, 5100));
}

bool within(const QRectF& r, QPointF p, double margin = 1e-6) {
    return p.x() >= r.left() - margin && p.x() <= r.right() + margin && p.y() >= r.top() - margin &&
           p.y() <= r.bottom() + margin;
}

struct PlacedText {
    QPointF at;
    QString text;
};

std::vector<PlacedText> texts_of(const Canvas& canvas) {
    std::vector<PlacedText> texts;
    QPointF anchor;
    for (const DrawOp& op : canvas.display_list()) {
        if (op.kind == DrawOp::Kind::Point && op.text_anchor) {
            anchor = op.from;
        } else if (op.kind == DrawOp::Kind::Text) {
            texts.push_back({anchor, op.text});
        }
    }
    return texts;
}

bool has_text(const Canvas& canvas, const QString& text) {
    const auto texts = texts_of(canvas);
    return std::any_of(texts.begin(), texts.end(),
                       [&text](const PlacedText& t) { return t.text == text; });
}

// The numbers written left of the y-axis (`left`) or under the x-axis (`below`).
std::vector<double> axis_numbers(const Canvas& canvas, bool left) {
    std::vector<double> numbers;
    for (const PlacedText& t : texts_of(canvas)) {
        bool ok = false;
        const double v = t.text.trimmed().toDouble(&ok);
        if (ok && (left ? t.at.x() < 1000 && t.at.y() < 5100 : t.at.y() > 5100)) {
            numbers.push_back(v);
        }
    }
    return numbers;
}

std::size_t circles_of_radius(const Canvas& canvas, double radius) {
    const auto& ops = canvas.display_list();
    return static_cast<std::size_t>(
        std::count_if(ops.begin(), ops.end(), [radius](const DrawOp& op) {
            return op.kind == DrawOp::Kind::Circle && op.radius == radius;
        }));
}

TEST(ReportPlot, EveryMarkCurveAndLineLiesInsideTheFrame) {
    const Study study = report_study();
    const study::StudyAnalysis analysis = study::analyse_tissues(study);
    ASSERT_EQ(analysis.tissues.size(), 2u);
    for (const TissueAnalysis& tissue : analysis.tissues) {
        SCOPED_TRACE(study.tissues[tissue.index].name);
        ASSERT_TRUE(tissue.analysis) << tissue.refusal;
        for (const PlotPicture kind : kPlots) {
            SCOPED_TRACE(plot_picture_name(kind).toStdString());
            const QRectF frame = frame_of(kind);
            // Ticks and grid start up to 210 twips left of the y-axis and up to 105 below the
            // x-axis; the marks of values below a limit stand up to 45 twips around their value.
            const QRectF around = frame.adjusted(-220, -50, 50, 110);
            const Canvas canvas = draw_tissue_plot(kind, study, tissue);
            std::size_t marks = 0;
            for (const DrawOp& op : canvas.display_list()) {
                if (op.kind == DrawOp::Kind::Circle) {
                    ++marks;
                    EXPECT_TRUE(within(frame, op.from)) << op.from.x() << ", " << op.from.y();
                } else if (op.kind == DrawOp::Kind::Point && !op.text_anchor) {
                    EXPECT_TRUE(within(around, op.from)) << op.from.x() << ", " << op.from.y();
                } else if (op.kind == DrawOp::Kind::Line && op.from.y() < kLegendBand) {
                    EXPECT_TRUE(within(around, op.from) && within(around, op.to))
                        << op.from.x() << ", " << op.from.y() << " to " << op.to.x() << ", "
                        << op.to.y();
                }
            }
            EXPECT_GT(marks, 0u);
        }
    }
    // On the window's fixed axes most of the injection site lay above the frame.
    const Canvas window = draw_plot_picture(PlotPicture::TotalCurve, analysis.tissues[0].state);
    std::size_t outside = 0;
    for (const DrawOp& op : window.display_list()) {
        outside +=
            op.kind == DrawOp::Kind::Circle && !within(frame_of(PlotPicture::TotalCurve), op.from);
    }
    EXPECT_GE(outside, 10u);
}

TEST(ReportPlot, TickLabelsSpanTheDataAndTheAxesAreTitledWithUnits) {
    const Study study = report_study();
    const study::StudyAnalysis analysis = study::analyse_tissues(study);
    const struct {
        const char* concentration_title;
        double lowest, highest;  // of the values drawn, after the below-limit rule
    } cases[] = {{"concentration (µg/kg)", 57.79, 106000}, {"concentration (mg/kg)", 0.005, 1.03}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(study.tissues[i].name);
        const TissueAnalysis& tissue = analysis.tissues[i];
        const Canvas total = draw_tissue_plot(PlotPicture::TotalCurve, study, tissue);
        const std::vector<double> decades = axis_numbers(total, true);
        ASSERT_FALSE(decades.empty());
        EXPECT_LE(*std::min_element(decades.begin(), decades.end()), cases[i].lowest);
        EXPECT_GE(*std::max_element(decades.begin(), decades.end()), cases[i].highest);
        EXPECT_TRUE(has_text(total, QString::fromUtf8(cases[i].concentration_title)));
        EXPECT_TRUE(has_text(total, "MRL"));
        const Canvas deviation = draw_tissue_plot(PlotPicture::Deviation, study, tissue);
        for (const Canvas* canvas : {&total, &deviation}) {
            // The samples run to 336 hours, the withdrawal times beyond.
            const std::vector<double> times = axis_numbers(*canvas, false);
            ASSERT_FALSE(times.empty());
            EXPECT_GE(*std::max_element(times.begin(), times.end()), 336);
            EXPECT_TRUE(has_text(*canvas, "time (hours)"));
            EXPECT_FALSE(has_text(*canvas, "time"));
        }
    }
}

TEST(ReportPlot, ValuesBelowTheLimitHaveTheirOwnMarkLegendAndTheLoqALine) {
    const Study study = report_study();
    const study::StudyAnalysis analysis = study::analyse_tissues(study);
    const QString legend = QStringLiteral("below a limit (drawn at the value its rule gives)");
    const struct {
        std::size_t tissue;
        std::size_t circles;  // of the 18 animals, those above their limits
        bool legend;
    } cases[] = {{0, 18, false}, {1, 15, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(study.tissues[c.tissue].name);
        const TissueAnalysis& tissue = analysis.tissues[c.tissue];
        for (const PlotPicture kind : {PlotPicture::TotalCurve, PlotPicture::Deviation}) {
            SCOPED_TRACE(plot_picture_name(kind).toStdString());
            const Canvas canvas = draw_tissue_plot(kind, study, tissue);
            EXPECT_EQ(circles_of_radius(canvas, 30), c.circles);
            EXPECT_EQ(has_text(canvas, legend), c.legend);
        }
    }
    // The muscle's LOQ of 0.01 as a horizontal line across the frame at the decade labelled .01.
    const Canvas total = draw_tissue_plot(PlotPicture::TotalCurve, study, analysis.tissues[1]);
    EXPECT_TRUE(has_text(total, "LOQ"));
    double label_y = NAN;
    for (const PlacedText& t : texts_of(total)) {
        if (t.text.trimmed() == ".01" && t.at.x() < 1000) {
            label_y = t.at.y();
        }
    }
    ASSERT_FALSE(std::isnan(label_y));
    double from = 1e9, to = -1e9;
    for (const DrawOp& op : total.display_list()) {
        if (op.kind == DrawOp::Kind::Line && op.colour == palette_colour(2)) {
            // Labels stand a fiftieth of the frame's height (96 twips) above their tick.
            EXPECT_DOUBLE_EQ(op.from.y(), label_y + 96);
            EXPECT_DOUBLE_EQ(op.to.y(), label_y + 96);
            from = std::min({from, op.from.x(), op.to.x()});
            to = std::max({to, op.from.x(), op.to.x()});
        }
    }
    EXPECT_DOUBLE_EQ(from, 1000);
    EXPECT_GT(to, 8300);
    // The injection site has no LOQ.
    EXPECT_FALSE(
        has_text(draw_tissue_plot(PlotPicture::TotalCurve, study, analysis.tissues[0]), "LOQ"));
}

// 10 times of 10 animals on one line, one animal 1000 times its group's others: its
// standardised residual lies beyond the window's -5 to 5.
TEST(ReportPlot, AResidualBeyondFiveStandardDeviationsStaysInsideTheFrame) {
    study::Tissue tissue;
    tissue.name = "kidney";
    tissue.mrl = 1;
    tissue.tmax = 1000;
    for (int i = 1; i <= 10; ++i) {
        for (int a = 0; a < 10; ++a) {
            const double c =
                100 * std::exp(-0.1 * i) * (1 + 0.01 * a) * (i == 5 && a == 0 ? 1000 : 1);
            tissue.samples.push_back(
                {std::to_string(100 * i + a), 5.0 * i, {{c, study::Below::None}}});
        }
    }
    Study study;
    study.tissues.push_back(tissue);
    const TissueAnalysis analysis = study::analyse_tissue(study, 0);
    ASSERT_TRUE(analysis.analysis) << analysis.refusal;
    const PlotInput input = tissue_report_plot_input(study, analysis);
    EXPECT_GT(input.scales.dev_range, 5);
    for (const PlotPicture kind : {PlotPicture::Probability, PlotPicture::Deviation}) {
        SCOPED_TRACE(plot_picture_name(kind).toStdString());
        const Canvas canvas = draw_tissue_plot(kind, study, analysis);
        EXPECT_EQ(circles_of_radius(canvas, kind == PlotPicture::Probability ? 45 : 30), 100u);
        for (const DrawOp& op : canvas.display_list()) {
            if (op.kind == DrawOp::Kind::Circle) {
                EXPECT_TRUE(within(frame_of(kind), op.from)) << op.from.x() << ", " << op.from.y();
            }
        }
    }
}

TEST(ReportPlot, AnAnalysedDataSetNamesNoUnit) {
    DataSet data;
    ASSERT_TRUE(read_data_file(std::string(DALCOR_EXAMPLES) + "/worked-example.qv", data));
    AppState state;
    apply_start_values(state);
    state.data = data;
    state.settings.mrl = 0.5;
    ASSERT_EQ(run_analysis(state).kind, RunOutcome::Kind::Computed);
    ASSERT_TRUE(state.results.input.present);
    const PlotInput input = fitted_to_data(plot_input(state), QString());
    const Canvas total = draw_plot_picture(PlotPicture::TotalCurve, input);
    EXPECT_TRUE(has_text(total, "concentration"));
    EXPECT_TRUE(has_text(total, "time"));
    EXPECT_TRUE(has_text(draw_plot_picture(PlotPicture::Deviation, input), "time"));
    for (const PlacedText& t : texts_of(total)) {
        EXPECT_FALSE(t.text.contains("(")) << t.text.toStdString();
    }
}

}  // namespace
}  // namespace dalcor::test
