/*
 * Provides the parts that charts are put together from: an empty picture, series marks and
 * colours, dashed curves, measured text, room for labels and axis ticks. Marks and curves are
 * broken down into the canvas's own lines and circles, and both drawing functions switch dotted
 * lines off and restore the setting afterwards. LabelSpace remembers the rectangles already taken,
 * so the order in which labels are placed decides which of them get the nearest places.
 */
#include "graphics/chartparts.h"

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "graphics/canvas.h"
#include "graphics/fonts.h"
#include "graphics/units.h"

namespace dalcor::chart {

// Text is measured at a fixed resolution instead of the screen's, so the layout does not depend on
// the display.
Canvas blank_picture(QSizeF twips) {
    Canvas canvas(twips, kReferenceDpi);
    canvas.set_background(Qt::white);
    canvas.set_foreground(Qt::black);
    canvas.set_text_font(sans_serif_font(8.25, false));
    return canvas;
}

QString unit_text(study::TimeUnit unit) {
    return QString::fromLatin1(study::unit_name(unit));
}

QString period_text(const std::optional<int>& period, study::TimeUnit unit) {
    if (!period) {
        return QStringLiteral("none");
    }
    const QString u = unit_text(unit);
    // The singular is made by cutting the last letter, so a unit's name must be a plural with one
    // letter added. A period of 0 keeps the plural.
    return *period == 1 ? QStringLiteral("1 %1").arg(u.chopped(1))
                        : QStringLiteral("%1 %2").arg(*period).arg(u);
}

namespace {

const std::array<QColor, 6> kOkabeIto = {QColor(0, 114, 178), QColor(213, 94, 0),
                                         QColor(0, 158, 115), QColor(204, 121, 167),
                                         QColor(230, 159, 0), QColor(86, 180, 233)};

void closed(Canvas& canvas, const std::vector<QPointF>& corners, const QColor& colour) {
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const QPointF& a = corners[i];
        // The modulo joins the last corner to the first.
        const QPointF& b = corners[(i + 1) % corners.size()];
        canvas.line(a.x(), a.y(), b.x(), b.y(), colour);
    }
}

void one_mark(Canvas& canvas, Mark mark, double x, double y, double size, const QColor& colour) {
    const double r = size / 2;
    switch (mark) {
        case Mark::Circle:
            canvas.circle(x, y, r, colour);
            break;
        case Mark::Square:
            closed(canvas, {{x - r, y - r}, {x + r, y - r}, {x + r, y + r}, {x - r, y + r}},
                   colour);
            break;
        case Mark::TriangleUp:
            // With y growing downwards the tip is at y - r; the base lies at 0.8 of r.
            closed(canvas, {{x, y - r}, {x + r, y + r * 0.8}, {x - r, y + r * 0.8}}, colour);
            break;
        case Mark::TriangleDown:
            closed(canvas, {{x, y + r}, {x + r, y - r * 0.8}, {x - r, y - r * 0.8}}, colour);
            break;
        case Mark::Diamond:
            closed(canvas, {{x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}}, colour);
            break;
        case Mark::Cross:
            canvas.line(x - r, y - r, x + r, y + r, colour);
            canvas.line(x - r, y + r, x + r, y - r, colour);
            break;
        case Mark::Plus:
            canvas.line(x - r, y, x + r, y, colour);
            canvas.line(x, y - r, x, y + r, colour);
            break;
        case Mark::Star:
            canvas.line(x - r, y, x + r, y, colour);
            // The factor 0.7 is close to the cosine of 45 degrees, so the slanted arms are about
            // as long as the level one.
            canvas.line(x - r * 0.7, y - r * 0.7, x + r * 0.7, y + r * 0.7, colour);
            canvas.line(x - r * 0.7, y + r * 0.7, x + r * 0.7, y - r * 0.7, colour);
            break;
    }
}

}  // namespace

QColor series_colour(std::size_t k) {
    // Colours repeat after 6 series and marks after 8, so a pair of both returns only after 24:
    // series 6 has the first colour again but another mark.
    return kOkabeIto[k % kOkabeIto.size()];
}

Mark series_mark(std::size_t k) {
    // The cast relies on the enumeration holding the values 0 to 7.
    return static_cast<Mark>(k % 8);
}

void draw_mark(Canvas& canvas, Mark mark, double x, double y, double size, const QColor& colour,
               bool emphasised) {
    const bool dotted = canvas.dotted();
    canvas.set_dotted(false);
    one_mark(canvas, mark, x, y, size, colour);
    // Emphasis adds a second outline just inside the mark and a double one around it: for size 100
    // the half-sizes are 50, 40, 80 and 85.
    if (emphasised) {
        one_mark(canvas, mark, x, y, size * 0.8, colour);
        one_mark(canvas, mark, x, y, size * 1.6, colour);
        one_mark(canvas, mark, x, y, size * 1.7, colour);
    }
    canvas.set_dotted(dotted);
}

void polyline(Canvas& canvas, const std::vector<QPointF>& points, const QColor& colour, double dash,
              double gap, const std::vector<double>& dash_starts) {
    const bool dotted = canvas.dotted();
    canvas.set_dotted(false);
    const bool dashed = dash > 0 && gap > 0;
    // Kept from one segment to the next, so that a curve of many short segments still shows even
    // dashes.
    double along = 0;  // how far into the present dash-and-gap period
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF a = points[i - 1];
        const QPointF b = points[i];
        // A point that is not finite leaves a gap in the curve instead of being bridged.
        if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) ||
            !std::isfinite(b.y())) {
            continue;
        }
        if (!dashed) {
            canvas.line(a.x(), a.y(), b.x(), b.y(), colour);
            continue;
        }
        // The comparison is exact, so a dash start takes effect only if it equals the x of a
        // segment's first point.
        if (std::find(dash_starts.begin(), dash_starts.end(), a.x()) != dash_starts.end()) {
            along = 0;
        }
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        double done = 0;
        // With dash 30 and gap 20, a segment of 70 draws 0 to 30 and 50 to 70 and leaves `along`
        // at 20; the next segment first draws the remaining 10. A segment of no length skips the
        // loop, which also avoids dividing by zero.
        while (done < length) {
            const bool in_dash = along < dash;
            const double left = in_dash ? dash - along : dash + gap - along;
            const double step = std::min(left, length - done);
            if (in_dash && step > 0) {
                const QPointF p = a + (b - a) * (done / length);
                const QPointF q = a + (b - a) * ((done + step) / length);
                canvas.line(p.x(), p.y(), q.x(), q.y(), colour);
            }
            done += step;
            along += step;
            if (along >= dash + gap) {
                along = 0;
            }
        }
    }
    canvas.set_dotted(dotted);
}

QSizeF text_size(const Canvas& canvas, const QString& text) {
    // The one-pixel image only carries the canvas's resolution to the font metrics; 96 dpi becomes
    // 3780 dots per metre. The result is in twips, whatever user scale the canvas has.
    QImage probe(1, 1, QImage::Format_RGB32);
    const int dots_per_metre = static_cast<int>(std::lround(canvas.dpi() / 0.0254));
    probe.setDotsPerMeterX(dots_per_metre);
    probe.setDotsPerMeterY(dots_per_metre);
    const QFontMetricsF metrics(canvas.text_font(), &probe);
    const double per_twip = pixels_per_twip(canvas.dpi());
    return {metrics.horizontalAdvance(text) / per_twip, metrics.height() / per_twip};
}

void text_at(Canvas& canvas, double x, double y, const QString& text) {
    // Moves the current point to where print_text starts; in the background colour the point
    // itself does not show.
    canvas.text_anchor(x, y, canvas.background());
    canvas.print_text(text);
}

bool LabelSpace::free(const QRectF& rect) const {
    // Rectangles that merely share an edge do not intersect, so labels may touch.
    return std::none_of(taken_.begin(), taken_.end(),
                        [&rect](const QRectF& t) { return t.intersects(rect); });
}

// Tries the candidates in their order first, then shifts each one vertically. The returned
// rectangle is marked as taken in every case.
QPointF LabelSpace::place(const std::vector<QPointF>& candidates, QSizeF size) {
    const auto inside = [this](const QRectF& r) { return bounds_.contains(r); };
    for (const QPointF& c : candidates) {
        const QRectF r(c, size);
        if (inside(r) && free(r)) {
            take(r);
            return c;
        }
    }
    for (const QPointF& c : candidates) {
        if (!inside(QRectF(c, size))) {
            continue;
        }
        // Shifts go by half a label height, up before down: for height 200 they are -100, 100,
        // -200, 200 and so on.
        for (int k = 1; k < 40; ++k) {
            for (const double sign : {-1.0, 1.0}) {
                const QRectF r(c + QPointF(0, sign * k * size.height() * 0.5), size);
                if (inside(r) && free(r)) {
                    take(r);
                    return r.topLeft();
                }
            }
        }
    }
    // Last resort: the first candidate is used even if it overlaps or leaves the bounds, so the
    // caller still gets a place.
    const QPointF c = candidates.empty() ? bounds_.topLeft() : candidates.front();
    take(QRectF(c, size));
    return c;
}

QPointF LabelSpace::place_near(QPointF anchor, QSizeF size, double gap) {
    const double w = size.width(), h = size.height();
    std::vector<QPointF> sides = {{anchor.x() + gap, anchor.y() - gap - h},
                                  {anchor.x() - gap - w, anchor.y() - gap - h},
                                  {anchor.x() + gap, anchor.y() + gap},
                                  {anchor.x() - gap - w, anchor.y() + gap}};
    std::optional<QPointF> best;
    double best_distance = 0;
    // Only remembers the best free place; taking each one tried would block those after it. On
    // equal distance the earlier one stays.
    const auto consider = [&](QPointF c) {
        const QRectF r(c, size);
        if (!bounds_.contains(r) || !free(r)) {
            return;
        }
        const QPointF centre = r.center() - anchor;
        // Vertical distance weighs half as much again, which favours places beside the anchor over
        // those above or below.
        const double d = std::hypot(centre.x(), centre.y() * 1.5);
        if (!best || d < best_distance) {
            best = c;
            best_distance = d;
        }
    };
    for (int k = 0; k < 24; ++k) {
        for (const double sign : {-1.0, 1.0}) {
            const double dy = sign * k * h * 0.5;
            for (int j = 0; j < 6; ++j) {
                const double dx = j * w * 0.2;
                // At k = 0 the label sits one gap below the anchor (sign -1) or above it (sign 1),
                // and growing k moves it across to the other side. For anchor y 1000, height 200
                // and gap 40 the tops run 1040, 940, 840 and 760, 860, 960.
                consider({anchor.x() + gap + dx, anchor.y() - h / 2 + dy - sign * (gap + h / 2)});
                consider(
                    {anchor.x() - gap - w - dx, anchor.y() - h / 2 + dy - sign * (gap + h / 2)});
            }
            // A centred label can cover the anchor, so a mark drawn there has to be taken
            // beforehand to stay clear.
            consider({anchor.x() - w / 2, anchor.y() - h / 2 + dy - sign * (gap + h / 2)});
        }
    }
    if (best) {
        take(QRectF(*best, size));
        return *best;
    }
    return place(sides, size);
}

// Picks the smallest step of 1, 2, 5 or 10 times a power of ten that is no finer than the range
// divided by `count`. For 0 to 7 and count 5 the raw step 1.4 becomes 2, giving 0, 2, 4, 6. An
// empty or non-finite range gives no ticks.
std::vector<double> round_ticks(double low, double high, int count) {
    std::vector<double> ticks;
    if (!std::isfinite(low) || !std::isfinite(high) || !(high > low) || count < 1) {
        return ticks;
    }
    const double raw = (high - low) / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * power;
        // The tolerance keeps a rounding error from pushing an exact fit to the next larger step.
        if (step >= raw * (1 - 1e-9)) {
            break;
        }
    }
    const double first = std::ceil(low / step - 1e-9) * step;
    for (int k = 0; k < 1000; ++k) {
        // Multiplying instead of adding up keeps rounding errors from growing along the axis.
        const double t = first + k * step;
        if (t > high + step * 1e-9) {
            break;
        }
        // A remainder near zero, or a negative zero, becomes plain 0 so that its label reads "0".
        ticks.push_back(std::abs(t) < step * 1e-9 ? 0.0 : t);
    }
    return ticks;
}

QString tick_text(double value) {
    // Six significant digits hide rounding noise: 0.30000000000000004 reads "0.3".
    return QString::number(value, 'g', 6);
}

}  // namespace dalcor::chart
