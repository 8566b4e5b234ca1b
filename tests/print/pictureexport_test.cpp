#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>

#include "graphics/plotpictures.h"
#include "graphics/replay.h"
#include "print/assessmentfixtures.h"
#include "print/qt/pictureexport.h"

// Every plot in every picture format, for each example study: the file has the size asked for
// and shows the plot (its data marks, its texts), and a bad name writes nothing.
namespace dalcor {
namespace {

using testing::poppler;

// Why the export failed, or nothing when it wrote the picture.
QString reason_of(const Expected<void, QString>& exported) {
    return exported ? QString() : exported.error();
}

const PlotPicture kKinds[] = {PlotPicture::TotalCurve, PlotPicture::Probability,
                              PlotPicture::Deviation};

// A text each plot writes.
QString text_of(PlotPicture kind) {
    switch (kind) {
        case PlotPicture::TotalCurve:
            return QStringLiteral("1000");
        case PlotPicture::Probability:
            return QStringLiteral("( DEV/SYX )");
        case PlotPicture::Deviation:
            return QStringLiteral("x standard-deviation");
    }
    return {};
}

bool has_colour(const QImage& image, QRgb wanted) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xffffff) == (wanted & 0xffffff)) {
                return true;
            }
        }
    }
    return false;
}

TEST(PictureExportTest, EveryPlotInEveryFormatForEveryExample) {
    QTemporaryDir folder;
    for (const char* study : testing::kExampleStudies) {
        const AppState state = testing::analysed_example(study);
        for (PlotPicture kind : kKinds) {
            SCOPED_TRACE(std::string(study) + " " + plot_picture_name(kind).toStdString());
            const Canvas canvas = draw_plot_picture(kind, state);
            const QString stem = folder.filePath(plot_picture_name(kind));

            ASSERT_EQ(reason_of(export_picture(canvas, stem + ".png")), "");
            const QImage png(stem + ".png");
            EXPECT_EQ(png.size(), QSize(1600, 1000));
            EXPECT_EQ(png.dotsPerMeterX(), 5906);  // 150 dpi
            EXPECT_TRUE(has_colour(png, qRgb(128, 0, 0))) << "data marks";
            EXPECT_TRUE(has_colour(png, qRgb(0, 0, 128))) << "axes";

            ASSERT_EQ(reason_of(export_picture(canvas, stem + ".SVG", QSize(800, 500))), "");
            QFile svg(stem + ".SVG");
            ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
            const QString xml = QString::fromUtf8(svg.readAll());
            EXPECT_TRUE(xml.contains("viewBox=\"0 0 800 500\""));
            EXPECT_TRUE(xml.contains(text_of(kind).toHtmlEscaped())) << "vector text";
            EXPECT_TRUE(xml.contains("#800000")) << "data marks";

            ASSERT_EQ(reason_of(export_picture(canvas, stem + ".pdf")), "");
            EXPECT_TRUE(poppler("pdftotext", {stem + ".pdf", "-"}).contains(text_of(kind)));
            EXPECT_TRUE(poppler("pdfinfo", {stem + ".pdf"}).contains("768 x 480 pts"));
        }
    }
}

// Where a point of the drawing lands in an image of `pixels` that the canvas is fitted into.
QPoint pixel_of(const Canvas& canvas, QPointF units, QSize pixels) {
    const QRectF view = canvas.units_rect();
    const QSizeF twips = canvas.size();
    const double scale = std::min(pixels.width() / twips.width(), pixels.height() / twips.height());
    return QPointF((units.x() - view.left()) * twips.width() / view.width() * scale,
                   (units.y() - view.top()) * twips.height() / view.height() * scale)
        .toPoint();
}

bool inked_around(const QImage& image, QPoint centre) {
    for (int y = centre.y() - 2; y <= centre.y() + 2; ++y) {
        for (int x = centre.x() - 2; x <= centre.x() + 2; ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                return true;
            }
        }
    }
    return false;
}

// On the screen each text stands at a point set first, and an empty free text leaves that point
// alone; the saved picture has neither. Each point below is alone on the plot: the anchor of an
// empty free text, or of a label that begins with a blank.
TEST(PictureExportTest, TextsStandWithoutTheirAnchorPoints) {
    const struct {
        PlotPicture kind;
        QPointF anchor;
    } cases[] = {
        {PlotPicture::TotalCurve, {5500, 1400}},                      // the empty centre text
        {PlotPicture::Deviation, {1000 - 7500.0 / 45, 5100 + 300}},   // the time label " 0"
        {PlotPicture::Probability, {1000 - 525, 4830 - 240 * 7.83}},  // the grid label " 50"
    };
    QTemporaryDir folder;
    const AppState state = testing::analysed_example("worked-example.qv");
    ASSERT_TRUE(state.texts.centre_text.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(plot_picture_name(c.kind).toStdString());
        const Canvas canvas = draw_plot_picture(c.kind, state);
        const QPoint anchor = pixel_of(canvas, c.anchor, kDefaultPictureSize);
        ASSERT_TRUE(inked_around(render_to_image(canvas, kDefaultPictureSize), anchor))
            << "as the window shows it";

        const QString path = folder.filePath(plot_picture_name(c.kind) + ".png");
        ASSERT_EQ(reason_of(export_picture(canvas, path)), "");
        EXPECT_FALSE(inked_around(QImage(path).convertToFormat(QImage::Format_RGB32), anchor));
    }
}

TEST(PictureExportTest, BadNamesAndSizesWriteNothing) {
    QTemporaryDir folder;
    const Canvas canvas =
        draw_plot_picture(PlotPicture::Deviation, testing::analysed_example("worked-example.qv"));
    const struct {
        QString path;
        QSize size;
        const char* says;
    } cases[] = {
        {folder.filePath("plot.jpg"), kDefaultPictureSize, "must end in .png, .svg or .pdf"},
        {folder.filePath("plot"), kDefaultPictureSize, "must end in .png, .svg or .pdf"},
        {folder.filePath("missing/plot.png"), kDefaultPictureSize, "does not exist"},
        {folder.filePath("plot.png"), QSize(0, 1000), "pixels wide and high"},
        {folder.filePath("plot.svg"), QSize(1600, 30000), "pixels wide and high"},
    };
    for (const auto& c : cases) {
        const QString error = reason_of(export_picture(canvas, c.path, c.size));
        EXPECT_TRUE(error.contains(c.says)) << error.toStdString();
        EXPECT_FALSE(QFile::exists(c.path)) << c.path.toStdString();
    }
    EXPECT_EQ(plot_picture_named("bars"), std::nullopt);
    EXPECT_EQ(plot_picture_named("probability"), PlotPicture::Probability);
}

}  // namespace
}  // namespace dalcor
