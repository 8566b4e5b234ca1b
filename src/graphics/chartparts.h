#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "data/study/study.h"

// What the study's pictures share: the colours of a series from a palette that readers with a
// colour vision deficiency tell apart (Okabe and Ito's), a mark for each series so that a
// black-and-white printout still tells them apart, dashed lines, texts measured in twips and
// labels placed where they hide nothing already placed. Everything is drawn with the canvas's
// primitives, so that every replay shows the same picture.
namespace dalcor {

class Canvas;

namespace chart {

// Series k's colour: blue, vermillion, bluish green, reddish purple, orange, sky blue, then
// round again (yellow and black are left out: the one fades on paper, the other is the axes').
QColor series_colour(std::size_t k);

enum class Mark { Circle, Square, TriangleUp, Diamond, TriangleDown, Cross, Plus, Star };
// Series k's mark; after all eight marks, round again (the colours then differ).
Mark series_mark(std::size_t k);

// The mark centred at (x, y), `size` twips across; `emphasised` draws it twice, the second one
// larger around it.
void draw_mark(Canvas& canvas, Mark mark, double x, double y, double size, const QColor& colour,
               bool emphasised = false);

// A polyline through `points`, solid, or in dashes of `dash` twips with gaps of `gap`; the
// dashes run on from one segment to the next, and a dash starts afresh at every point whose x is
// one of `dash_starts` (so that the segments after it are drawn). Points that are not finite
// break the line.
void polyline(Canvas& canvas, const std::vector<QPointF>& points, const QColor& colour,
              double dash = 0, double gap = 0, const std::vector<double>& dash_starts = {});

// A white picture of `twips`, black ink, in the study pictures' font.
Canvas blank_picture(QSizeF twips);

// The time unit's name ("days", "hours"), and a period in whole units ("1 day", "18 days",
// "none").
QString unit_text(study::TimeUnit unit);
QString period_text(const std::optional<int>& period, study::TimeUnit unit);

// The axes' and texts' colour, and the light grey of the grid.
inline const QColor kInk(0, 0, 0);
inline const QColor kFrame(64, 64, 64);
inline const QColor kGrid(215, 215, 215);

// A text's extent in twips in the canvas's font (the size every replay gives it).
QSizeF text_size(const Canvas& canvas, const QString& text);

// A text with its top-left corner at (x, y), without a visible point where it was put from.
void text_at(Canvas& canvas, double x, double y, const QString& text);

// The rectangles already taken by texts and marks, and where a new text may go.
class LabelSpace {
  public:
    explicit LabelSpace(QRectF bounds) : bounds_(bounds) {}
    void take(const QRectF& rect) { taken_.push_back(rect); }
    bool free(const QRectF& rect) const;
    // The first of `candidates` (top-left corners of a text of `size`) that lies within the
    // bounds and overlaps nothing taken; else the first candidate within the bounds moved up or
    // down step by step until it is free; else the first candidate. The place is taken.
    QPointF place(const std::vector<QPointF>& candidates, QSizeF size);
    // The free place within the bounds nearest to `anchor` for a text of `size` that keeps at
    // least `gap` from it on the left or right, or above or below; else as place() with the
    // first of those places. The place is taken.
    QPointF place_near(QPointF anchor, QSizeF size, double gap);
    const std::vector<QRectF>& taken() const { return taken_; }

  private:
    QRectF bounds_;
    std::vector<QRectF> taken_;
};

// Ticks for an axis from `low` to `high`: about `count` round values (1, 2 or 5 times a power of
// ten apart), the ends included when they are round.
std::vector<double> round_ticks(double low, double high, int count);

// A number as an axis shows it: "0.5", "12", "1e-05" far from 1.
QString tick_text(double value);

}  // namespace chart

}  // namespace dalcor
