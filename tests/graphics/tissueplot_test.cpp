#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <cmath>
#include <map>
#include <string>

#include "analysis/study/studyanalysis.h"
#include "data/datafile.h"
#include "data/study/studyqv.h"
#include "graphics/replay.h"
#include "graphics/tissueplot.h"

// The plots of a study tissue: any number of animals, each drawn inside the frame of the
// tissue's own axes, and for a tissue that fits the Results window the very picture that window
// draws from its records.
namespace dalcor::test {
namespace {

using study::Study;
using study::Tissue;
using study::TissueAnalysis;

constexpr PlotPicture kPlots[] = {PlotPicture::TotalCurve, PlotPicture::Probability,
                                  PlotPicture::Deviation};

// The name comes from the number of samples already there, so names run A1, A2 and so on without
// repeating within a tissue. Each sample gets a single concentration, marked Below::None.
void add_sample(Tissue& tissue, double time, double conc) {
    tissue.samples.push_back(
        {"A" + std::to_string(tissue.samples.size() + 1), time, {{conc, study::Below::None}}});
}

Study one_tissue_study(const Tissue& tissue, study::TimeUnit unit = study::TimeUnit::Days) {
    Study s;
    s.time_unit = unit;
    s.tissues.push_back(tissue);
    return s;
}

// 20 time points of 100 animals, every 6 hours up to 120, beyond the default tmax of 50:
// c = 5000 e^(-0.03 t) spread by up to e^(+-0.15), so the largest values (about 5800) lie above
// the default top of the concentration axis (1000).
Study large_study() {
    Tissue tissue;
    tissue.name = "fillet";
    tissue.mrl = 100;
    for (int i = 1; i <= 20; ++i) {
        for (int a = 0; a < 100; ++a) {
            // For a fixed i, (a + 7i) % 100 takes each value from 0 to 99 once, so each time point
            // gets the same even spread from -0.15 to 0.15. The 7i only changes which animal gets
            // which value: at i = 1 animal 0 has 0.15 * (14 / 99 - 1), about -0.129.
            const double spread = 0.15 * (2.0 * ((a + 7 * i) % 100) / 99 - 1);
            add_sample(tissue, 6.0 * i, 5000 * std::exp(-0.03 * 6 * i + spread));
        }
    }
    return one_tissue_study(tissue, study::TimeUnit::Hours);
}

// Edges in canvas units, with y growing downwards, so top is the smaller number.
struct Frame {
    double left, top, right, bottom;
    double radius;  // of the data marks
};

Frame frame_of(PlotPicture kind) {
    switch (kind) {
        case PlotPicture::TotalCurve:
            return {1000, 300, 8500, 5100, 30};
        case PlotPicture::Probability:
            return {1000, 30, 11500, 4830, 45};
        case PlotPicture::Deviation:
            return {1000, 300, 8500, 5100, 30};
    }
    // Reached only for a value outside the enumerators; the frame is then all zeros.
    return {};
}

// The radius is compared exactly, which works because the expected radii are small whole numbers.
// Any other circle of that radius would be counted too, so the size check in the caller also
// guards the selection.
std::vector<QPointF> data_marks(const Canvas& canvas, double radius) {
    std::vector<QPointF> marks;
    for (const DrawOp& op : canvas.display_list()) {
        if (op.kind == DrawOp::Kind::Circle && op.radius == radius) {
            marks.push_back(op.from);
        }
    }
    return marks;
}

TEST(TissuePlot, EveryAnimalOfTwentyTimesAHundredLiesInsideTheFrame) {
    const Study study = large_study();
    const TissueAnalysis tissue = study::analyse_tissue(study, 0);
    ASSERT_TRUE(tissue.analysis) << tissue.refusal;
    ASSERT_FALSE(tissue.fits_window);
    EXPECT_EQ(plot_time_axis_label(study.time_unit), "time (hours)");

    for (const PlotPicture kind : kPlots) {
        SCOPED_TRACE(plot_picture_name(kind).toStdString());
        const Frame frame = frame_of(kind);
        const std::vector<QPointF> marks =
            data_marks(draw_tissue_plot(kind, study, tissue), frame.radius);
        ASSERT_EQ(marks.size(), 2000u);
        std::map<double, int> per_column;
        for (const QPointF& mark : marks) {
            EXPECT_GE(mark.x(), frame.left);
            EXPECT_LE(mark.x(), frame.right);
            EXPECT_GE(mark.y(), frame.top);
            EXPECT_LE(mark.y(), frame.bottom);
            ++per_column[mark.x()];
        }
        if (kind != PlotPicture::Probability) {
            // 100 animals at each of 20 times, evenly apart from the time axis's origin.
            ASSERT_EQ(per_column.size(), 20u);
            const double per_step = per_column.begin()->first - 1000;
            int i = 1;
            for (const auto& [x, count] : per_column) {
                EXPECT_NEAR(x, 1000 + per_step * i, 1e-6) << "at " << 6 * i << " hours";
                EXPECT_EQ(count, 100) << "at " << 6 * i << " hours";
                ++i;
            }
        }
    }
}

void expect_same_display_list(const Canvas& obtained, const Canvas& expected) {
    EXPECT_EQ(obtained.units_rect(), expected.units_rect());
    const auto& a = obtained.display_list();
    const auto& b = expected.display_list();
    // Must come before the loop, which indexes both lists by the length of the first. A fatal
    // failure leaves only this helper; the calling test goes on to its next plot.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE("operation " + std::to_string(i));
        EXPECT_EQ(a[i].kind, b[i].kind);
        EXPECT_EQ(a[i].from, b[i].from);
        EXPECT_EQ(a[i].to, b[i].to);
        EXPECT_EQ(a[i].radius, b[i].radius);
        EXPECT_EQ(a[i].colour, b[i].colour);
        EXPECT_EQ(a[i].dotted, b[i].dotted);
        EXPECT_EQ(a[i].text, b[i].text);
        EXPECT_EQ(a[i].text_anchor, b[i].text_anchor);
    }
}

Tissue example_tissue(const char* file, double mrl) {
    DataSet data;
    const auto read = read_data_file(std::string(DALCOR_EXAMPLES) + "/" + file, data);
    // ASSERT cannot be used in a function that returns a value, so a failure is recorded and the
    // function carries on. The error text is evaluated only when the check fails, so error() is
    // not asked of a result that holds a value.
    EXPECT_TRUE(read) << file << ": " << read.error().reason;
    auto tissue = study::data_set_tissue(data, mrl);
    EXPECT_TRUE(tissue) << tissue.error();
    return tissue ? *tissue : Tissue{};
}

// Three times of two animals whose concentrations rise: the engine refuses them.
Tissue rising_tissue() {
    Tissue tissue;
    tissue.name = "rising";
    tissue.mrl = 0.5;
    for (const double t : {1.0, 2.0, 4.0}) {
        add_sample(tissue, t, t);
        add_sample(tissue, t, 1.5 * t);
    }
    return tissue;
}

// The engine's per-animal vectors drawn as the records' cells are, on the window's axes:
// unequal groups (five-groups has 5, 4, 5, 6 and 5 animals) and values above the axis show any
// shift between the two.
TEST(TissuePlot, ATissueThatFitsTheWindowDrawsWhatItsRecordsDraw) {
    const struct {
        const char* name;
        Tissue tissue;
    } cases[] = {{"worked example", example_tissue("worked-example.qv", 0.5)},
                 {"five groups", example_tissue("five-groups.qv", 0.3)},
                 {"rising", rising_tissue()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Study study = one_tissue_study(c.tissue);
        const TissueAnalysis tissue = study::analyse_tissue(study, 0);
        ASSERT_TRUE(tissue.fits_window) << tissue.window_misfit;
        EXPECT_EQ(tissue.analysis.has_value(), std::string(c.name) != "rising");
        for (const PlotPicture kind : kPlots) {
            SCOPED_TRACE(plot_picture_name(kind).toStdString());
            expect_same_display_list(draw_plot_picture(kind, tissue_plot_input(study, tissue)),
                                     draw_plot_picture(kind, tissue.state));
        }
    }
}

// Eight times of two animals (beyond the window's seven), the concentrations falling evenly on
// a logarithmic scale from `highest` to `lowest`.
Tissue eight_times(double step, double highest, double lowest, double mrl, double tmax = 50) {
    Tissue tissue;
    tissue.name = "eight";
    tissue.mrl = mrl;
    tissue.tmax = tmax;
    for (int i = 0; i < 8; ++i) {
        // Even steps on the logarithmic scale: from 100 to 1 the values run 100, 51.8, 26.8 and so
        // on, reaching 1 at i = 7. The two animals lie a factor 1.05 above and below, so their
        // geometric mean stays c.
        const double c = highest * std::pow(lowest / highest, i / 7.0);
        add_sample(tissue, step * (i + 1), c * 1.05);
        add_sample(tissue, step * (i + 1), c / 1.05);
    }
    return tissue;
}

TEST(TissuePlot, AxesOfATissueBeyondTheWindowCoverItsData) {
    const struct {
        const char* name;
        Tissue tissue;
        double tmax;
        double dev_xmax;  // the deviation plot's time axis reaches the last time point
        int log_cmax;
    } cases[] = {
        {"within the start scales", eight_times(5, 100, 1, 0.5), 50, 40, 3},
        {"last time beyond tmax", eight_times(9, 100, 1, 0.5), 80, 80, 3},
        {"last time beyond a tmax below 1", eight_times(0.1, 100, 1, 0.5, 0.5), 0.8, 0.8, 3},
        {"above 1000", eight_times(5, 5500, 50, 0.5), 50, 40, 4},
        {"below 0.01", eight_times(5, 50, 0.001, 0.5), 50, 40, 2},
        {"MRL above the data", eight_times(5, 100, 1, 2000), 50, 40, 4},
        {"tmax far beyond the data", eight_times(7.3, 100, 1, 0.5, 200), 200, 60, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Study study = one_tissue_study(c.tissue);
        const TissueAnalysis tissue = study::analyse_tissue(study, 0);
        ASSERT_FALSE(tissue.fits_window);
        const PlotScales scales = tissue_plot_scales(study, tissue);
        EXPECT_EQ(scales.tmax, c.tmax);
        EXPECT_DOUBLE_EQ(scales.dev_xmax, c.dev_xmax);
        EXPECT_EQ(scales.log_cmax, c.log_cmax);
    }
}

TEST(TissuePlot, ATissueTheEngineRefusesGetsItsFramesOnly) {
    // The highest and lowest arguments are swapped, so the values climb from 1 to 100 and the
    // engine gives no analysis.
    Tissue tissue = eight_times(5, 1, 100, 0.5);  // rising
    const Study study = one_tissue_study(tissue);
    const TissueAnalysis analysis = study::analyse_tissue(study, 0);
    ASSERT_FALSE(analysis.analysis);
    for (const PlotPicture kind : kPlots) {
        const Canvas canvas = draw_tissue_plot(kind, study, analysis);
        // Checked along with the marks, since an entirely empty canvas would also have none.
        EXPECT_FALSE(canvas.display_list().empty());
        EXPECT_TRUE(data_marks(canvas, frame_of(kind).radius).empty());
    }
}

// Pictures of the 20 x 100 tissue's plots under DALCOR_SCREENSHOTS, to be looked at.
TEST(TissuePlot, PicturesOfTheLargeTissue) {
    const Study study = large_study();
    const TissueAnalysis tissue = study::analyse_tissue(study, 0);
    // Saving does not create directories, so the folder has to exist first; mkpath also succeeds
    // when it already does.
    QDir().mkpath(DALCOR_SCREENSHOTS);
    for (const PlotPicture kind : kPlots) {
        // 1262 x 776 pixels is the total curve's 9465 x 5820 twips at 7.5 twips a pixel.
        const QImage image = render_to_image(draw_tissue_plot(kind, study, tissue),
                                             QSize(1262, 776), kPictureReplay);
        const QString path =
            QStringLiteral(DALCOR_SCREENSHOTS "/tissue-%1.png").arg(plot_picture_name(kind));
        EXPECT_TRUE(image.save(path)) << path.toStdString();
    }
}

}  // namespace
}  // namespace dalcor::test
