#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>

#include "graphics/canvas.h"
#include "graphics/plotpictures.h"
#include "print/assessment/assessmentdocument.h"
#include "print/assessmentfixtures.h"
#include "print/qt/assessmentpdf.h"
#include "print/qt/pictureexport.h"
#include "support/toolrun.h"

// The program's PDF files as two renderers draw them: Ghostscript and poppler, at the same
// resolution, must show the same picture. A point drawn as a stroke of no length, or a dotted
// line left to the renderers' reading of square caps, comes out in one and not in the other.
namespace dalcor {
namespace {

constexpr int kDpi = 150;

bool installed(const char* program) {
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

// Every page of `pdf` rendered by one of the two renderers, in page order.
std::vector<QImage> rendered(const QString& pdf, bool ghostscript, const QString& folder) {
    const QString stem = QDir(folder).filePath(ghostscript ? "gs" : "pp");
    const test::ToolRun run =
        ghostscript ? test::run_program("gs", {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER",
                                               "-sDEVICE=png16m", QStringLiteral("-r%1").arg(kDpi),
                                               "-sOutputFile=" + stem + "-%03d.png", pdf})
                    : test::run_program("pdftoppm",
                                        {"-r", QString::number(kDpi), "-png", pdf, stem + "-page"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    QStringList files =
        QDir(folder).entryList({QFileInfo(stem).fileName() + "-*.png"}, QDir::Files, QDir::Name);
    std::vector<QImage> pages;
    for (const QString& file : files) {
        pages.push_back(
            QImage(QDir(folder).filePath(file)).convertToFormat(QImage::Format_Grayscale8));
        QFile::remove(QDir(folder).filePath(file));
    }
    return pages;
}

bool dark(const QImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
           image.constScanLine(y)[x] < 128;
}

bool dark_near(const QImage& image, int x, int y, int radius) {
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (dark(image, x + dx, y + dy)) {
                return true;
            }
        }
    }
    return false;
}

// How many dark pixels of `a` have no dark pixel of `b` within two pixels, and how many dark
// pixels `a` has. Edges and glyphs that the two rasterise a pixel apart still match.
std::pair<int, int> unmatched_dark(const QImage& a, const QImage& b) {
    int unmatched = 0, total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (dark(a, x, y)) {
                ++total;
                unmatched += dark_near(b, x, y, 2) ? 0 : 1;
            }
        }
    }
    return {unmatched, total};
}

class PdfRenderersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!installed("gs") || !installed("pdftoppm")) {
            GTEST_SKIP() << "Ghostscript (gs) and poppler (pdftoppm) are both needed";
        }
        ASSERT_TRUE(folder_.isValid());
    }

    // Renders `pdf` with both and expects every page to agree in its dark pixels.
    std::pair<std::vector<QImage>, std::vector<QImage>> expect_agreement(const QString& pdf) {
        std::vector<QImage> gs = rendered(pdf, true, folder_.path());
        std::vector<QImage> pp = rendered(pdf, false, folder_.path());
        EXPECT_FALSE(gs.empty());
        EXPECT_EQ(gs.size(), pp.size());
        for (std::size_t p = 0; p < std::min(gs.size(), pp.size()); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            // The two round the page's size in pixels each its own way.
            EXPECT_LE(std::abs(gs[p].width() - pp[p].width()), 1);
            EXPECT_LE(std::abs(gs[p].height() - pp[p].height()), 1);
            for (const auto& [unmatched, total] :
                 {unmatched_dark(gs[p], pp[p]), unmatched_dark(pp[p], gs[p])}) {
                EXPECT_GT(total, 0);
                // A lost curve or a dotted line drawn solid is hundreds of pixels and more; the
                // renderers' own differences stay within two pixels.
                EXPECT_LE(unmatched, total / 1000) << unmatched << " of " << total;
            }
        }
        return {std::move(gs), std::move(pp)};
    }

    QString path(const QString& name) const { return folder_.filePath(name); }

  private:
    QTemporaryDir folder_;
};

TEST_F(PdfRenderersTest, EveryPlotLooksTheSameInBoth) {
    const AppState state = testing::analysed_example("worked-example.qv");
    for (PlotPicture kind :
         {PlotPicture::TotalCurve, PlotPicture::Probability, PlotPicture::Deviation}) {
        SCOPED_TRACE(plot_picture_name(kind).toStdString());
        const Canvas canvas = draw_plot_picture(kind, state);
        const QString pdf = path(plot_picture_name(kind) + ".pdf");
        ASSERT_TRUE(export_picture(canvas, pdf).has_value());
        const auto [gs, pp] = expect_agreement(pdf);
        ASSERT_EQ(gs.size(), 1u);
        if (kind != PlotPicture::TotalCurve) {
            continue;
        }
        // The fitted line and the tolerance limit are walks of single points: each one of them
        // is on the page in both renderings. The page is the picture at 150 dpi, pixel for pixel.
        const double scale = std::min(kDefaultPictureSize.width() / canvas.size().width(),
                                      kDefaultPictureSize.height() / canvas.size().height());
        int points = 0;
        for (const DrawOp& op : canvas.display_list()) {
            if (op.kind != DrawOp::Kind::Point || op.text_anchor) {
                continue;
            }
            ++points;
            const int x = int(std::floor(op.from.x() * scale));
            const int y = int(std::floor(op.from.y() * scale));
            EXPECT_TRUE(dark_near(gs[0], x, y, 2)) << "Ghostscript lacks " << x << "," << y;
            EXPECT_TRUE(dark_near(pp[0], x, y, 2)) << "poppler lacks " << x << "," << y;
        }
        EXPECT_GT(points, 200);  // two curves down to the axis's bottom, and the ticks
    }
}

TEST_F(PdfRenderersTest, TheAssessmentAndStudyReportsLookTheSameInBoth) {
    const AppState state = testing::analysed_example("worked-example.qv");
    const QString assessment = path("assessment.pdf");
    ASSERT_TRUE(write_assessment_pdf(assessment,
                                     assessment::build_assessment(state, assessment_context()),
                                     state, QPageSize(QPageSize::A4))
                    .has_value());
    expect_agreement(assessment);

    const QString study = path("study.pdf");
    const test::ToolRun run = test::run_cli(
        {"study-report", QStringLiteral(DALCOR_EXAMPLES "/three-tissues.dalcor"), "--pdf", study});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    expect_agreement(study);
}

}  // namespace
}  // namespace dalcor
