#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdlib>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/plotprimitives.h"
#include "graphics/replay.h"
#include "graphics/totalcurvedrawing.h"

// Replay onto images, checked pixel by pixel. The expected pixels are worked out by hand from
// 1440 twips an inch: at 96 dpi one pixel is 15 twips, at 192 dpi 7.5 twips.
namespace dalcor::test {
namespace {

const QColor kInk(0, 0, 128);
const QColor kPaper(255, 255, 255);

// 1500 x 1500 twips: 100 x 100 pixels at 96 dpi.
Canvas square_canvas() {
    Canvas canvas(QSizeF(1500, 1500));
    canvas.set_background(kPaper);
    return canvas;
}

bool inked(const QImage& image, int x, int y) {
    return image.pixelColor(x, y) == kInk;
}

TEST(Replay, ImageSizeAndPointPositionFollowTheResolution) {
    Canvas canvas(QSizeF(3000, 1500));
    canvas.set_background(kPaper);
    canvas.point(1500, 750, kInk);

    const QImage at96 = render_to_image(canvas, 96.0);
    EXPECT_EQ(at96.size(), QSize(200, 100));
    EXPECT_TRUE(inked(at96, 100, 50));
    EXPECT_FALSE(inked(at96, 101, 50));
    EXPECT_FALSE(inked(at96, 99, 50));

    const QImage at192 = render_to_image(canvas, 192.0);
    EXPECT_EQ(at192.size(), QSize(400, 200));
    // A two-pixel dot at 192 dpi covers the device pixels around (200, 100).
    EXPECT_TRUE(inked(at192, 200, 100) || inked(at192, 199, 99));
    EXPECT_FALSE(inked(at192, 205, 100));
    EXPECT_EQ(at192.pixelColor(10, 10), kPaper);
}

TEST(Replay, UserScaleMapsItsRectangleOntoTheArea) {
    Canvas canvas = square_canvas();
    // 10 x 10 units from (-5, 20): one unit is 10 pixels at 96 dpi.
    canvas.set_user_scale(-5, 20, 10, 10);
    canvas.point(0, 22.5, kInk);
    canvas.point(3, 29, kInk);
    const QImage image = render_to_image(canvas, 96.0);
    EXPECT_TRUE(inked(image, 50, 25));
    EXPECT_TRUE(inked(image, 80, 90));
    EXPECT_FALSE(inked(image, 50, 50));
}

TEST(Replay, DottedLineLeavesGapsAndSolidLineNone) {
    Canvas canvas = square_canvas();
    canvas.set_dotted(true);
    canvas.line(0, 300, 1500, 300, kInk);  // row 20
    canvas.set_dotted(false);
    canvas.line(0, 900, 1500, 900, kInk);  // row 60
    const QImage image = render_to_image(canvas, 96.0);

    int dotted_inked = 0;
    int adjacent = 0;
    for (int x = 0; x < 99; ++x) {
        dotted_inked += inked(image, x, 20) ? 1 : 0;
        adjacent += inked(image, x, 20) && inked(image, x + 1, 20) ? 1 : 0;
        EXPECT_TRUE(inked(image, x, 60)) << x;
    }
    // Qt's dots: one pixel on, two off.
    EXPECT_GE(dotted_inked, 30);
    EXPECT_LE(dotted_inked, 36);
    EXPECT_EQ(adjacent, 0);
}

// A pen three pixels wide (288 dpi): a point is the 3 x 3 square around it, filled rather than a
// stroke of no length (which PDF renderers may drop), and a dotted line dashes of six pixels and
// gaps of three, as the square-capped dots of Qt's dotted pen looked, now with a dash pattern of
// its own.
TEST(Replay, WidePensDrawPointsAsSquaresAndDotsAsDashes) {
    Canvas canvas = square_canvas();
    canvas.point(750, 750, kInk);  // pixel 150, 150
    canvas.set_dotted(true);
    canvas.line(100, 300, 1400, 300, kInk);  // row 60
    const QImage image = render_to_image(canvas, 288.0);
    for (int y = 147; y <= 153; ++y) {
        for (int x = 147; x <= 153; ++x) {
            const bool square = std::abs(x - 150) <= 1 && std::abs(y - 150) <= 1;
            EXPECT_EQ(inked(image, x, y), square) << x << "," << y;
        }
    }
    std::vector<int> dashes, gaps;
    int run = 0;
    bool in_dash = false;
    for (int x = 25; x < 275; ++x) {
        const bool on = inked(image, x, 60);
        if (on != in_dash && run > 0) {
            (in_dash ? dashes : gaps).push_back(run);
            run = 0;
        }
        in_dash = on;
        ++run;
    }
    ASSERT_GT(dashes.size(), 20u);
    // The first run may be cut by the start of the scan.
    for (std::size_t i = 1; i < dashes.size(); ++i) {
        EXPECT_EQ(dashes[i], 6) << i;
    }
    for (std::size_t i = 1; i < gaps.size(); ++i) {
        EXPECT_EQ(gaps[i], 3) << i;
    }
}

TEST(Replay, CircleIsUnfilledWithItsRadiusInTwips) {
    Canvas canvas = square_canvas();
    canvas.circle(750, 750, 300, kInk);  // centre (50, 50), radius 20 pixels
    const QImage image = render_to_image(canvas, 96.0);
    EXPECT_TRUE(inked(image, 70, 50));
    EXPECT_TRUE(inked(image, 30, 50));
    EXPECT_TRUE(inked(image, 50, 30));
    EXPECT_TRUE(inked(image, 50, 70));
    EXPECT_FALSE(inked(image, 50, 50));
    EXPECT_FALSE(inked(image, 74, 50));
    EXPECT_FALSE(inked(image, 66, 50));

    // Under a user scale the radius is in x units: 3 units of 10 pixels.
    Canvas scaled = square_canvas();
    scaled.set_user_scale(0, 0, 10, 10);
    scaled.circle(5, 5, 3, kInk);
    const QImage scaled_image = render_to_image(scaled, 96.0);
    EXPECT_TRUE(inked(scaled_image, 80, 50));
    EXPECT_FALSE(inked(scaled_image, 70, 50));
}

TEST(Replay, PainterTargetKeepsTheProportionsFromItsTopLeftCorner) {
    Canvas canvas(QSizeF(3000, 1500));
    canvas.set_background(kPaper);
    canvas.point(3000 - 15, 1500 - 15, kInk);
    QImage page(300, 300, QImage::Format_RGB32);
    page.fill(Qt::black);
    QPainter painter(&page);
    const QRectF drawn = render_to_painter(canvas, painter, QRectF(10, 20, 300, 280));
    painter.end();
    EXPECT_EQ(drawn, QRectF(10, 20, 300, 150));
    EXPECT_EQ(page.pixelColor(10, 20), kPaper);
    EXPECT_EQ(page.pixelColor(10, 170), QColor(Qt::black));
    EXPECT_EQ(page.pixelColor(9, 20), QColor(Qt::black));

    // The same canvas fitted into an image of a given size.
    const QImage fitted = render_to_image(canvas, QSize(600, 600));
    EXPECT_EQ(fitted.size(), QSize(600, 600));
    EXPECT_TRUE(inked(fitted, 597, 297) || inked(fitted, 596, 296));

    EXPECT_TRUE(render_to_painter(Canvas(), painter, QRectF(0, 0, 10, 10)).isEmpty());
}

TEST(Replay, TextKeepsItsSizeInTwipsAtEveryResolution) {
    Canvas canvas(QSizeF(3000, 1500));
    canvas.set_background(kPaper);
    canvas.set_foreground(kInk);
    canvas.point(150, 150, kPaper);
    canvas.print_text(QStringLiteral("MMMMMMMM"));
    auto inked_width = [](const QImage& image) {
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) != kPaper) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return right - left + 1;
    };
    const int at96 = inked_width(render_to_image(canvas, 96.0));
    ASSERT_GT(at96, 20);
    // An image of 288 dpi, and one of 96 dpi three times as large as the canvas at 96 dpi.
    EXPECT_NEAR(inked_width(render_to_image(canvas, 288.0)), 3 * at96, 0.1 * 3 * at96);
    EXPECT_NEAR(inked_width(render_to_image(canvas, QSize(600, 300))), 3 * at96, 0.1 * 3 * at96);
}

// The program's own pictures leave out the point each text is put from, and nothing else: the
// curves' single points and the texts themselves stay.
TEST(Replay, PicturesLeaveOutTheTextAnchorsOnly) {
    Canvas canvas = square_canvas();
    canvas.set_foreground(kInk);
    plot::put_text(canvas, 150, 150, QString());              // pixel (10, 10), an empty text
    plot::put_text(canvas, 150, 900, QStringLiteral(" MM"));  // pixel (10, 60)
    canvas.point(1200, 1200);                                 // pixel (80, 80), a curve point
    auto text_ink = [](const QImage& image) {
        int count = 0;
        for (int y = 55; y < 80; ++y) {
            for (int x = 13; x < 60; ++x) {
                count += image.pixelColor(x, y) == kInk ? 1 : 0;
            }
        }
        return count;
    };

    const QImage shown = render_to_image(canvas, QSize(100, 100));
    EXPECT_TRUE(inked(shown, 10, 10));
    EXPECT_TRUE(inked(shown, 10, 60));

    const QImage picture = render_to_image(canvas, QSize(100, 100), kPictureReplay);
    EXPECT_FALSE(inked(picture, 10, 10)) << "an empty text leaves nothing";
    EXPECT_FALSE(inked(picture, 10, 60));
    EXPECT_TRUE(inked(picture, 80, 80));
    EXPECT_GT(text_ink(picture), 10);
    EXPECT_EQ(text_ink(picture), text_ink(shown));
}

TEST(Replay, PlotWithoutAWindowGoesToAnImageAndAPdfPage) {
    AppState state;
    apply_start_values(state);
    state.settings.mrl = 0.1;
    Canvas canvas(kTotalCurveSize);
    draw_total_curve(canvas, state);
    ASSERT_FALSE(canvas.display_list().empty());

    // 9465 x 5820 twips at 300 dpi: 1971.875 x 1212.5 pixels, rounded.
    EXPECT_EQ(render_to_image(canvas, 300.0).size(), QSize(1972, 1213));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("plot.pdf"));
    {
        QPdfWriter pdf(path);
        pdf.setResolution(1200);
        QPainter painter(&pdf);
        const QRectF page(0, 0, pdf.width(), pdf.height());
        const QRectF drawn = render_to_painter(canvas, painter, page);
        EXPECT_NEAR(drawn.width(), page.width(), 1e-6);  // a landscape plot on a portrait page
        EXPECT_NEAR(drawn.height() / drawn.width(), 5820.0 / 9465.0, 1e-12);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
}

}  // namespace
}  // namespace dalcor::test
