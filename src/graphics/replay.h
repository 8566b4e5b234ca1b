#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

// Painting a canvas's display list: onto a window, a PDF or SVG page, or an image, each at its
// own resolution, so that all of them show the same picture. Lines are one pixel wide at 96 dpi
// and grow with the resolution; texts keep their size in twips.
//
// A plot without a window, e.g. for a report or an export:
//
//     AppState state = ...;                      // the records, after an analysis run
//     Canvas canvas(kTotalCurveSize);            // the plot window's client area, in twips
//     draw_total_curve(canvas, state);           // graphics/totalcurvedrawing.h
//     QImage png = render_to_image(canvas, 300); // or render_to_painter(canvas, painter, page)
//
// The probability plot draws in units of its own: call fit_probability_scale(canvas) before
// drawing it (graphics/probabilitydrawing.h).
namespace dalcor {

class Canvas;

struct ReplayOptions {
    // The point each text is put from, and so the lone dot an empty text leaves. A window and its
    // printed page show it as drawn; the program's own pictures leave it out (kPictureReplay).
    bool text_anchors = true;
};

// How the program's own pictures of a plot are replayed (the assessment report, "save
// picture...", dalcor-cli plot): a text stands without the point it was put from, and an empty
// text leaves nothing.
inline constexpr ReplayOptions kPictureReplay{.text_anchors = false};

// Paints the canvas's area with its top-left corner at the painter's origin, one twip being
// dpi / 1440 device pixels: the background, then every primitive in the order it was drawn.
void replay(const Canvas& canvas, QPainter& painter, double dpi);

// Paints the whole canvas as large as it fits into `target` (device pixels of the painter),
// proportions kept, from the target's top-left corner; returns the rectangle painted (empty for
// a canvas of no size or an empty target).
QRectF render_to_painter(const Canvas& canvas, QPainter& painter, const QRectF& target,
                         const ReplayOptions& options = {});

// The canvas as an image at `dpi`: its size in twips times dpi / 1440 pixels (at least 1 x 1),
// tagged with that resolution.
QImage render_to_image(const Canvas& canvas, double dpi);

// The canvas fitted into an image of `pixels` (proportions kept, from the top-left corner, the
// rest in the background colour).
QImage render_to_image(const Canvas& canvas, QSize pixels, const ReplayOptions& options = {});

}  // namespace dalcor
