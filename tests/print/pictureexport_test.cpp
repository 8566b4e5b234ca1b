#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "graphics/plotpictures.h"
#include "print/assessmentfixtures.h"
#include "print/qt/pictureexport.h"

// Every plot in every picture format, for each example study: the file has the size asked for
// and shows the plot (its data marks, its texts), and a bad name writes nothing.
namespace dalcor {
namespace {

using testing::poppler;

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

            ASSERT_EQ(export_picture(canvas, stem + ".png"), "");
            const QImage png(stem + ".png");
            EXPECT_EQ(png.size(), QSize(1600, 1000));
            EXPECT_EQ(png.dotsPerMeterX(), 5906);  // 150 dpi
            EXPECT_TRUE(has_colour(png, qRgb(128, 0, 0))) << "data marks";
            EXPECT_TRUE(has_colour(png, qRgb(0, 0, 128))) << "axes";

            ASSERT_EQ(export_picture(canvas, stem + ".SVG", QSize(800, 500)), "");
            QFile svg(stem + ".SVG");
            ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
            const QString xml = QString::fromUtf8(svg.readAll());
            EXPECT_TRUE(xml.contains("viewBox=\"0 0 800 500\""));
            EXPECT_TRUE(xml.contains(text_of(kind).toHtmlEscaped())) << "vector text";
            EXPECT_TRUE(xml.contains("#800000")) << "data marks";

            ASSERT_EQ(export_picture(canvas, stem + ".pdf"), "");
            EXPECT_TRUE(poppler("pdftotext", {stem + ".pdf", "-"}).contains(text_of(kind)));
            EXPECT_TRUE(poppler("pdfinfo", {stem + ".pdf"}).contains("768 x 480 pts"));
        }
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
        const QString error = export_picture(canvas, c.path, c.size);
        EXPECT_TRUE(error.contains(c.says)) << error.toStdString();
        EXPECT_FALSE(QFile::exists(c.path)) << c.path.toStdString();
    }
    EXPECT_EQ(plot_picture_named("bars"), std::nullopt);
    EXPECT_EQ(plot_picture_named("probability"), PlotPicture::Probability);
}

}  // namespace
}  // namespace dalcor
