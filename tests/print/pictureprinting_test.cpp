/*
 * Checks how a picture is fitted to a page and sent to PDF, in three steps that build on each
 * other. The bare rectangle arithmetic is compared with a table, the drawing is sampled pixel by
 * pixel in an image, and whole PDF files are then read back through the external tools for page
 * size, page count and text. A last test covers a picture with nothing in it. The printing tests
 * pass a PrintSetup in, so they also show what a print leaves unchanged there.
 */
#include "print/qt/pictureprinting.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "graphics/canvas.h"
#include "print/qt/printsetup.h"
#include "print/qt/textprinting.h"
#include "support/toolrun.h"

namespace dalcor {
namespace {

struct FitCase {
    const char* name;
    QSizeF picture;
    QSizeF page;
    QRectF placed;
};

TEST(PictureScaledTest, FillsTheWidthOrTheHeightAtTheTopLeft) {
    // The smaller of the two ratios decides. For 800 x 600 on 1000 x 1414 these are 1.25 and about
    // 2.36, so 1.25 gives 1000 x 750; 300 x 600 on 1414 x 1000 is bound by its height and becomes
    // 500 x 1000. A side of zero has no ratio and must give the null rectangle.
    const FitCase cases[] = {
        {"wide picture on a tall page", {800, 600}, {1000, 1414}, {0, 0, 1000, 750}},
        {"equal proportions fill both", {500, 707}, {1000, 1414}, {0, 0, 1000, 1414}},
        {"tall picture on a wide page", {300, 600}, {1414, 1000}, {0, 0, 500, 1000}},
        {"empty picture", {0, 600}, {1000, 1414}, {}},
    };
    for (const FitCase& c : cases) {
        EXPECT_EQ(picture_scaled_rect(c.picture, c.page), c.placed) << c.name;
    }
}

TEST(PictureScaledTest, DrawsAWideCanvasAcrossTheTopOfATallPage) {
    QImage page(200, 400, QImage::Format_RGB32);
    page.fill(Qt::white);
    // 1800 wide on 200 pixels is a ninth, so the height of 900 becomes 100 rows.
    Canvas picture(QSizeF(1800, 900));
    picture.set_background(Qt::red);
    QPainter painter(&page);
    EXPECT_EQ(print_picture_scaled(painter, picture), QRectF(0, 0, 200, 100));
    painter.end();
    EXPECT_EQ(page.pixelColor(0, 0), QColor(Qt::red));
    // Rows 98 and 102 keep clear of the edge at row 100, where rounding could colour either side.
    EXPECT_EQ(page.pixelColor(199, 98), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(100, 102), QColor(Qt::white)) << "the strip below stays empty";
}

TEST(PictureScaledTest, EachPictureIsOnePortraitPageOfItsOwnDocument) {
    QTemporaryDir dir;
    PrintSetup setup;
    setup.set_pdf_folder(dir.path());
    setup.printer().setOutputFormat(QPrinter::PdfFormat);  // as "Print to File" without a name
    setup.printer().setPageOrientation(QPageLayout::Landscape);
    Canvas picture(QSizeF(9600, 7200));
    picture.point(100, 100);
    picture.print_text(QStringLiteral("replayed"));

    const PrintOutcome first = print_picture(setup, picture, "plot");
    const PrintOutcome second = print_picture(setup, picture, "plot");
    ASSERT_TRUE(first.has_value() && second.has_value()) << first.error().toStdString();
    // The same name twice must not overwrite the first file.
    EXPECT_NE(first->pdf_path, second->pdf_path);
    // The plot prints on its own copy of the settings: the orientation chosen in print setup
    // stays for the next listing, which goes out landscape.
    EXPECT_EQ(setup.printer().pageLayout().orientation(), QPageLayout::Landscape);
    // One blank line is enough to produce a page whose size can be read.
    const PrintOutcome listing = print_text_document(
        setup, [](PrintLayout& out) { out.end_line(); }, "listing");
    ASSERT_TRUE(listing.has_value()) << listing.error().toStdString();
    const auto listing_size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)")
                                  .match(test::pdf_info(listing->pdf_path));
    ASSERT_TRUE(listing_size.hasMatch());
    EXPECT_GT(listing_size.captured(1).toDouble(), listing_size.captured(2).toDouble())
        << "landscape";

    const QString text = test::pdf_info(first->pdf_path);
    EXPECT_TRUE(text.contains(QRegularExpression("Pages:\\s+1\\n"))) << text.toStdString();
    const auto size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(text);
    ASSERT_TRUE(size.hasMatch());
    EXPECT_LT(size.captured(1).toDouble(), size.captured(2).toDouble()) << "portrait";
    EXPECT_TRUE(test::pdf_text(first->pdf_path).contains("replayed")) << "the text stays text";
}

TEST(PictureScaledTest, AnEmptyPictureIsRefusedWithAReason) {
    PrintSetup setup;
    setup.force_pdf_output(true);
    const PrintOutcome outcome = print_picture(setup, Canvas(), "plot");
    EXPECT_FALSE(outcome.has_value());
    EXPECT_EQ(outcome.error(), "there is no picture to print");
}

}  // namespace
}  // namespace dalcor
