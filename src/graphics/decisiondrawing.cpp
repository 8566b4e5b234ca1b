/*
 * Draws each tissue's limit-to-MRL ratios against time on a logarithmic axis, together with
 * withdrawal times, labels and a legend. The sizes of the legend and of the decade labels are
 * settled first, and the frame gets what is left of the canvas. From then on times and ratios
 * become twips through the frame's x_of and y_of, and the curves are cut to the frame before they
 * are drawn. One LabelSpace gathers the room taken by ticks, curves and marks as they are drawn,
 * so the labels in the frame have to come after them. The canvas's foreground is changed on the
 * way and put back at the end.
 */
#include "graphics/decisiondrawing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <QStringList>

#include "graphics/chartparts.h"
#include "graphics/fonts.h"
#include "graphics/units.h"

namespace dalcor {

namespace {

using chart::kFrame;
using chart::kGrid;
using chart::kInk;
using chart::period_text;
using chart::unit_text;

// Far below the MRL nothing is decided: the axis stops three decades below it.
constexpr int kLowestDecade = -3;
// Ratios above 10^12 do not stretch the axis further; their part of the curve is cut off at the
// frame's top.
constexpr int kHighestDecade = 12;
constexpr double kMarkSize = 150;
constexpr double kDash = 110;
constexpr double kGap = 70;

// Plain decimals from 10^-4 to 10^5, with as many decimal places as the negative exponent asks
// for: k = -2 gives "0.01", k = 3 gives "1000" and k = 6 gives "1e6".
QString decade_text(int k) {
    if (k >= -4 && k <= 5) {
        return QString::number(std::pow(10.0, k), 'f', std::max(0, -k));
    }
    return QStringLiteral("1e%1").arg(k);
}

// The part of the segment a-b within `r` (Liang and Barsky's clipping), or none.
std::optional<std::pair<QPointF, QPointF>> clipped(QPointF a, QPointF b, const QRectF& r) {
    // The part kept runs from fraction t0 to fraction t1 of the way from a to b, and each edge can
    // only narrow it. For x from 0 to 10 in a frame from 2 to 8, the left edge gives -2 / -10 =
    // 0.2 and the right edge 8 / 10 = 0.8.
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: it lies wholly outside when q is negative,
        // otherwise the edge does not cut it. Either way the division below must not be reached
        // with a zero p.
        if (p[i] == 0) {
            if (q[i] < 0) {
                return std::nullopt;
            }
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment crosses this edge on its way in, so the start moves up; a
        // positive one means it is on its way out, so the end moves down. Once the start passes
        // the end, nothing is left inside.
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) {
            return std::nullopt;
        }
    }
    // The ends within the frame stay as they are, so that the pieces join up exactly.
    return std::make_pair(t0 == 0 ? a : a + (b - a) * t0, t1 == 1 ? b : a + (b - a) * t1);
}

// The polyline's points within the frame: pieces broken at NaN and where the line leaves it,
// joined into one list with NaN between the pieces.
std::vector<QPointF> within(const std::vector<QPointF>& points, const QRectF& frame) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<QPointF> out;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF a = points[i - 1], b = points[i];
        // y_of gives NaN for a ratio that has no logarithm. Both segments touching such a point
        // are dropped, and the gap shows up below because the next piece does not start where the
        // last one ended.
        if (!std::isfinite(a.y()) || !std::isfinite(b.y())) {
            continue;
        }
        const auto piece = clipped(a, b, frame);
        if (!piece) {
            continue;
        }
        // The list ends with a piece's end point here, never with a NaN. A piece that starts at
        // that point continues the line and adds only its own end; any other piece is set apart by
        // a NaN point first.
        if (out.empty() || out.back() != piece->first) {
            if (!out.empty()) {
                out.emplace_back(nan, nan);
            }
            out.push_back(piece->first);
        }
        out.push_back(piece->second);
    }
    return out;
}

// The decades the ratios of the frame's times reach, with 1 always inside.
std::pair<int, int> decades_of(const study::DecisionFigures& figures) {
    // These starting values give decades -1 and 1 even without any curve, so the line at 1 never
    // falls on the frame's edge.
    double lowest = 0.5, highest = 2;
    for (const study::DecisionCurve& c : figures.curves) {
        for (const auto* ratios : {&c.formula_ratio, &c.exact_ratio}) {
            for (const double r : *ratios) {
                // Zero, negative and infinite ratios have no finite logarithm and would spoil the
                // conversion to int below.
                if (r > 0 && std::isfinite(r)) {
                    lowest = std::min(lowest, r);
                    highest = std::max(highest, r);
                }
            }
        }
    }
    // Rounding goes outwards to whole decades: a lowest ratio of 0.02 (logarithm -1.7) gives -2, a
    // highest of 350 (2.54) gives 3.
    const int low = std::max(kLowestDecade, static_cast<int>(std::floor(std::log10(lowest))));
    const int high = std::min(kHighestDecade, static_cast<int>(std::ceil(std::log10(highest))));
    return {std::min(low, -1), std::max(high, 1)};
}

// A legend line with the kind of sample drawn before its text. The series is an index into the
// figures' curves and must be set when the sample is Series, where it is read without a check; the
// other rows explain signs that all tissues share.
struct LegendRow {
    QString text;
    std::optional<std::size_t> series;  // a tissue's line and mark
    enum class Sample { Series, Solid, Dashed, Tick, Emphasised, None } sample = Sample::Series;
};

}  // namespace

// Canvas y grows downwards, so the height above the lowest decade is taken from the frame's
// bottom. With top 0, height 300 and decades -1 to 2, ratio 1 lies one third up, at y = 200.
// Ratios beyond the decades give a y outside the frame, which callers have to clip or test.
double DecisionFrame::y_of(double ratio) const {
    // Written as a negation so that a NaN ratio ends here too, along with zero and negative ones.
    if (!(ratio > 0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double span = high_decade - low_decade;
    return top + height - height * (std::log10(ratio) - low_decade) / span;
}

// The order of the steps matters in two ways: the frame needs the widths of legend and labels, and
// a label avoids only what has been taken in the LabelSpace before it. The frame returned is the
// one the curves were drawn with.
DecisionFrame draw_decision(Canvas& canvas, const study::DecisionFigures& figures) {
    const QSizeF size = canvas.size();
    const double line = chart::text_size(canvas, QStringLiteral("0")).height();
    const study::TimeUnit unit = figures.unit;

    // The legend's rows and width, on the right.
    std::vector<LegendRow> legend;
    for (std::size_t k = 0; k < figures.curves.size(); ++k) {
        const study::DecisionCurve& c = figures.curves[k];
        QString text = QString::fromStdString(c.name);
        // A tissue without a curve keeps its row and its index, so the colours and marks of the
        // tissues after it do not shift.
        if (!c.computed) {
            text += QStringLiteral(": no curve");
        }
        legend.push_back({text, k, LegendRow::Sample::Series});
    }
    legend.push_back({QStringLiteral("program's formula"), std::nullopt, LegendRow::Sample::Solid});
    legend.push_back({QStringLiteral("exact limit"), std::nullopt, LegendRow::Sample::Dashed});
    legend.push_back({QStringLiteral("sampling time"), std::nullopt, LegendRow::Sample::Tick});
    if (figures.deciding) {
        legend.push_back(
            {QStringLiteral("deciding tissue"), std::nullopt, LegendRow::Sample::Emphasised});
    }
    const double sample_width = 420;
    double legend_width = 0;
    for (const LegendRow& row : legend) {
        legend_width = std::max(legend_width, chart::text_size(canvas, row.text).width());
    }
    legend_width += sample_width + 160;
    // As many columns as the rows need to stay within the picture's height.
    const double legend_room = size.height() - line * 2.8;
    // With lines of 240 in a picture 6000 high there is room for 5328 twips; 30 rows need 30 * 240
    // * 1.05 = 7560, which makes two columns. The lower bound on the room keeps the divisor
    // positive in a very low picture.
    const int legend_columns =
        std::clamp(static_cast<int>(std::ceil(static_cast<double>(legend.size()) * line * 1.05 /
                                              std::max(legend_room, line))),
                   1, 4);
    // The columns together get at most 40% of the picture's width, so that long names cannot
    // squeeze out the curves: at 10800 twips, two columns are at most 2160 wide each.
    const double column_width = std::min(legend_width, size.width() * 0.4 / legend_columns);
    legend_width = column_width * legend_columns;

    // The frame: room for the decades' labels on the left, the title above, the times below.
    const auto [low, high] = decades_of(figures);
    double label_width = 0;
    for (int k = low; k <= high; ++k) {
        label_width = std::max(label_width, chart::text_size(canvas, decade_text(k)).width());
    }
    DecisionFrame frame;
    frame.low_decade = low;
    frame.high_decade = high;
    // x_of divides by time_end, so figures without a positive end get an axis from 0 to 1.
    frame.time_end = figures.time_end > 0 ? figures.time_end : 1;
    frame.left = label_width + 200;
    frame.top = line * 1.8;
    // Of the 300 twips set aside, 260 are the gap between frame and legend (the legend's start
    // below uses the same number) and 40 stay free at the right edge.
    frame.width = std::max(1.0, size.width() - frame.left - legend_width - 300);
    // At least 1 twip even on a tiny canvas, because the spacing of the decade labels is worked
    // out by dividing by a share of this height.
    frame.height = std::max(1.0, size.height() - frame.top - line * 2.8);
    const QRectF box(frame.left, frame.top, frame.width, frame.height);
    chart::LabelSpace space(box);

    const QColor foreground = canvas.foreground();
    canvas.set_foreground(kInk);
    canvas.set_dotted(false);

    // Decades: grid lines and labels.
    // In a low picture only every second (third, ...) decade is labelled, 1 always among them.
    const double per_decade = frame.height / (high - low);
    // Lines of 240 need 252 twips; with 200 per decade that is 1.26, rounded up to every second
    // decade. Testing k itself for divisibility, not its distance from the lowest decade, is what
    // keeps 0 among the labelled ones.
    const int every = std::max(1, static_cast<int>(std::ceil(line * 1.05 / per_decade)));
    for (int k = low; k <= high; ++k) {
        const double y = frame.y_of(std::pow(10.0, k));
        // The lowest and highest decades coincide with the frame and decade 0 with the MRL line,
        // and those are drawn later in darker colours.
        if (k > low && k < high && k != 0) {
            canvas.line(frame.left, y, frame.left + frame.width, y, kGrid);
        }
        canvas.line(frame.left - 80, y, frame.left, y, kFrame);
        if (k % every != 0) {
            continue;
        }
        const QString text = decade_text(k);
        const QSizeF s = chart::text_size(canvas, text);
        chart::text_at(canvas, frame.left - 120 - s.width(), y - s.height() / 2, text);
    }
    chart::text_at(canvas, std::max(0.0, frame.left - label_width - 100), frame.top - line * 1.5,
                   QStringLiteral("upper tolerance limit / MRL"));

    // Times: ticks, labels and the axis title.
    const double bottom = frame.top + frame.height;
    for (const double t : chart::round_ticks(0, frame.time_end, 10)) {
        const double x = frame.x_of(t);
        canvas.line(x, bottom, x, bottom + 80, kFrame);
        const QString text = chart::tick_text(t);
        chart::text_at(canvas, x - chart::text_size(canvas, text).width() / 2, bottom + 100, text);
    }
    const QString time_title = QStringLiteral("time (%1)").arg(unit_text(unit));
    chart::text_at(canvas,
                   frame.left + (frame.width - chart::text_size(canvas, time_title).width()) / 2,
                   bottom + 100 + line, time_title);

    // The sampling times, ticks up from the time axis.
    for (const double t : figures.sampling_times) {
        if (t >= 0 && t <= frame.time_end) {
            const double x = frame.x_of(t);
            canvas.line(x, bottom, x, bottom - 140, kInk);
            // A little wider and higher than the tick, so that a label does not touch it.
            space.take(QRectF(x - 30, bottom - 160, 60, 160));
        }
    }

    // The curves, the exact ones dashed, marks at the sampling times.
    for (std::size_t k = 0; k < figures.curves.size(); ++k) {
        const study::DecisionCurve& c = figures.curves[k];
        if (!c.computed) {
            continue;
        }
        const QColor colour = chart::series_colour(k);
        // Pairs times and ratios up to the end of the shorter list. The result may hold NaN points
        // as breaks, which the loop over the formula's points has to skip.
        const auto points_of = [&](const std::vector<double>& ratios) {
            std::vector<QPointF> points;
            for (std::size_t i = 0; i < c.times.size() && i < ratios.size(); ++i) {
                points.emplace_back(frame.x_of(c.times[i]), frame.y_of(ratios[i]));
            }
            return within(points, box);
        };
        const std::vector<QPointF> formula = points_of(c.formula_ratio);
        chart::polyline(canvas, formula, colour);
        // No label goes over a curve: the space along it is taken.
        for (std::size_t i = 1; i < formula.size(); ++i) {
            const QPointF a = formula[i - 1], b = formula[i];
            if (!std::isfinite(a.x()) || !std::isfinite(b.x())) {
                continue;
            }
            // Squares 60 twips wide follow each other less than 80 apart, which leaves no opening
            // a label could fit through. A segment of 200 gives 1 + 2 = 3 steps, so four squares
            // about 67 apart.
            const int steps = 1 + static_cast<int>(std::hypot(b.x() - a.x(), b.y() - a.y()) / 80);
            for (int j = 0; j <= steps; ++j) {
                const QPointF p = a + (b - a) * (static_cast<double>(j) / steps);
                space.take(QRectF(p.x() - 30, p.y() - 30, 60, 60));
            }
        }
        if (!c.exact_ratio.empty()) {
            // A dash covers the step in which the exact limit falls below the MRL.
            std::vector<double> starts;
            // The dash starts at the time before the withdrawal time: with times 0, 1, 2, 3 and a
            // withdrawal time of 3, it starts at 2. The time is looked up by equality, and the
            // first time has none before it. The x matches the polyline's point because both come
            // from x_of and clipping leaves points inside the frame as they are.
            if (c.exact_withdrawal_time) {
                const auto at = std::find(c.times.begin(), c.times.end(), *c.exact_withdrawal_time);
                if (at != c.times.begin() && at != c.times.end()) {
                    starts.push_back(frame.x_of(*(at - 1)));
                }
            }
            chart::polyline(canvas, points_of(c.exact_ratio), colour, kDash, kGap, starts);
        }
        for (std::size_t i = 0; i < c.times.size(); ++i) {
            // A sampling time gets its mark only where it equals one of the curve's own times;
            // nothing is interpolated.
            if (std::find(c.sampling_times.begin(), c.sampling_times.end(), c.times[i]) ==
                c.sampling_times.end()) {
                continue;
            }
            const QPointF p(frame.x_of(c.times[i]), frame.y_of(c.formula_ratio[i]));
            // Marks are not clipped as the lines are, so one centred outside the frame is left
            // out.
            if (box.contains(p)) {
                chart::draw_mark(canvas, chart::series_mark(k), p.x(), p.y(), kMarkSize * 0.8,
                                 colour);
            }
        }
    }

    // The MRL line, over the curves.
    const double y_one = frame.y_of(1);
    canvas.line(frame.left, y_one, frame.left + frame.width, y_one, kInk);
    // Labels thus go above or below the line instead of across it.
    space.take(QRectF(frame.left, y_one - 25, frame.width, 50));

    // The withdrawal times on the MRL line: each tissue's mark where its curve falls below it.
    struct Crossing {
        std::size_t series;
        double x;
        bool deciding;
    };
    // Only crossings of the program's formula are collected and labelled; those of the exact limit
    // get a mark alone.
    std::vector<Crossing> crossings;
    for (std::size_t k = 0; k < figures.curves.size(); ++k) {
        const study::DecisionCurve& c = figures.curves[k];
        const bool deciding = figures.deciding && *figures.deciding == k;
        const QColor colour = chart::series_colour(k);
        // The exact limit's mark is the smaller one, 105 twips against 180, and is drawn first, so
        // the formula's mark lies over it where the two times are close.
        if (c.exact_withdrawal_time && *c.exact_withdrawal_time <= frame.time_end) {
            const double x = frame.x_of(*c.exact_withdrawal_time);
            chart::draw_mark(canvas, chart::series_mark(k), x, y_one, kMarkSize * 0.7, colour);
            space.take(QRectF(x - kMarkSize / 2, y_one - kMarkSize / 2, kMarkSize, kMarkSize));
        }
        if (c.withdrawal_time && *c.withdrawal_time <= frame.time_end) {
            const double x = frame.x_of(*c.withdrawal_time);
            chart::draw_mark(canvas, chart::series_mark(k), x, y_one, kMarkSize * 1.2, colour,
                             deciding);
            // Half the side of the square kept free around the mark: 165 twips for the deciding
            // tissue, whose mark is drawn with a larger one around it, and 105 for the others. The
            // dotted line down to the time axis starts below that square.
            const double r = kMarkSize * (deciding ? 1.1 : 0.7);
            space.take(QRectF(x - r, y_one - r, 2 * r, 2 * r));
            crossings.push_back({k, x, deciding});
            if (deciding) {
                canvas.set_dotted(true);
                canvas.line(x, y_one + r, x, bottom, kInk);
                canvas.set_dotted(false);
            }
        }
    }

    // Labels: the deciding tissue's with the product's period first, every other tissue's
    // period, then the MRL's; each where it hides no curve, mark or other label.
    std::stable_sort(crossings.begin(), crossings.end(),
                     [](const Crossing& a, const Crossing& b) { return a.deciding > b.deciding; });
    // place_near takes the place it returns, so each label narrows the choice for those after it.
    // Tissues other than the deciding one keep the order of the curves.
    for (const Crossing& c : crossings) {
        const study::DecisionCurve& curve = figures.curves[c.series];
        QStringList lines;
        if (c.deciding) {
            lines << QStringLiteral("%1 decides:").arg(QString::fromStdString(curve.name))
                  << QStringLiteral("withdrawal period %1")
                         .arg(period_text(figures.withdrawal_period, unit))
                  << QStringLiteral("(exact %1)")
                         .arg(period_text(figures.exact_withdrawal_period, unit));
        } else {
            lines << QStringLiteral("%1: %2").arg(QString::fromStdString(curve.name),
                                                  period_text(curve.withdrawal_period, unit));
        }
        // The lines are placed as one block, as wide as the widest and as high as all of them
        // together.
        QSizeF s(0, 0);
        for (const QString& text : lines) {
            const QSizeF one = chart::text_size(canvas, text);
            s = QSizeF(std::max(s.width(), one.width()), s.height() + one.height());
        }
        // The gap has to be larger than the half side taken around the mark, or the places next to
        // it would never be free: 195 against 165 for the deciding tissue, 120 against 105 for the
        // others.
        const double gap = kMarkSize * (c.deciding ? 1.3 : 0.8);
        QPointF at = space.place_near(QPointF(c.x, y_one), s, gap);
        canvas.set_foreground(c.deciding ? kInk : chart::series_colour(c.series).darker(130));
        for (const QString& text : lines) {
            chart::text_at(canvas, at.x(), at.y(), text);
            at.ry() += line;
        }
        canvas.set_foreground(kInk);
    }
    // A deciding tissue without a crossing (it gives no period) says so at the top.
    if (figures.deciding && std::none_of(crossings.begin(), crossings.end(),
                                         [](const Crossing& c) { return c.deciding; })) {
        // This is also reached when the tissue's withdrawal time lies beyond the end of the time
        // axis, since no crossing was collected for it. An index beyond the curves throws here.
        const QString name = QString::fromStdString(figures.curves.at(*figures.deciding).name);
        const QStringList lines = {
            QStringLiteral("%1 decides:").arg(name),
            QStringLiteral("withdrawal period %1")
                .arg(period_text(figures.withdrawal_period, unit)),
            QStringLiteral("(exact %1)").arg(period_text(figures.exact_withdrawal_period, unit))};
        double width = 0;
        for (const QString& text : lines) {
            width = std::max(width, chart::text_size(canvas, text).width());
        }
        QPointF at = space.place_near(QPointF(frame.left + frame.width - width - 100, frame.top),
                                      QSizeF(width, line * 3), 60);
        for (const QString& text : lines) {
            chart::text_at(canvas, at.x(), at.y(), text);
            at.ry() += line;
        }
    }
    {
        const QString text = QStringLiteral("MRL");
        const QSizeF s = chart::text_size(canvas, text);
        // Placed last, so it gives way to the withdrawal labels. The gap of 40 clears the 25 twips
        // taken on either side of the line.
        const QPointF at =
            space.place_near(QPointF(frame.left + frame.width - s.width() - 100, y_one), s, 40);
        chart::text_at(canvas, at.x(), at.y(), text);
    }

    // The frame last, over the ends of the curves.
    const double right = frame.left + frame.width;
    canvas.line(frame.left, frame.top, right, frame.top, kFrame);
    canvas.line(right, frame.top, right, bottom, kFrame);
    canvas.line(right, bottom, frame.left, bottom, kFrame);
    canvas.line(frame.left, bottom, frame.left, frame.top, kFrame);

    // The legend.
    double lx = right + 260;
    double ly = frame.top;
    // Rows closer together when many tissues would run the legend past the picture, and in
    // columns when even that is not enough.
    const std::size_t per_column = (legend.size() + static_cast<std::size_t>(legend_columns) - 1) /
                                   static_cast<std::size_t>(legend_columns);
    const double room = size.height() - frame.top - line;
    // Rows are 1.35 lines apart where there is room and never less than one line. With 20 rows in
    // one column, lines of 240 and a height of 6000, the room is 5328 and (5328 - 120) / 20 gives
    // about 260 instead of 324.
    const double spacing = std::max(
        line, std::min(line * 1.35, (room - line * 0.5) / static_cast<double>(per_column)));
    std::size_t in_column = 0;
    for (const LegendRow& row : legend) {
        // The rows per column are rounded up, so only the last columns can be short: 13 rows in
        // two columns make 7 and 6.
        if (in_column == per_column) {
            in_column = 0;
            lx += column_width;
            ly = frame.top;
        }
        ++in_column;
        const double mid = ly + line / 2;
        const double x0 = lx, x1 = lx + sample_width - 100;
        switch (row.sample) {
            case LegendRow::Sample::Series: {
                const QColor colour = chart::series_colour(*row.series);
                // Without a curve the tissue shows its mark but no line.
                if (figures.curves[*row.series].computed) {
                    canvas.line(x0, mid, x1, mid, colour);
                }
                chart::draw_mark(canvas, chart::series_mark(*row.series), (x0 + x1) / 2, mid,
                                 kMarkSize, colour);
                break;
            }
            case LegendRow::Sample::Solid:
                canvas.line(x0, mid, x1, mid, kFrame);
                break;
            case LegendRow::Sample::Dashed:
                chart::polyline(canvas, {{x0, mid}, {x1, mid}}, kFrame, kDash, kGap);
                break;
            case LegendRow::Sample::Tick:
                canvas.line((x0 + x1) / 2, mid + line / 2, (x0 + x1) / 2, mid - line / 3, kInk);
                break;
            case LegendRow::Sample::Emphasised:
                chart::draw_mark(canvas, chart::Mark::Circle, (x0 + x1) / 2, mid, kMarkSize * 0.8,
                                 kFrame, true);
                break;
            case LegendRow::Sample::None:
                break;
        }
        chart::text_at(canvas, lx + sample_width, ly, row.text);
        ly += spacing;
        // A small extra gap sets the last tissue apart from the explanations of the signs; it
        // shrinks to nothing when the rows are already packed one line apart.
        if (row.sample == LegendRow::Sample::Series && row.series &&
            *row.series + 1 == figures.curves.size()) {
            ly += spacing - line;
        }
    }
    canvas.set_foreground(foreground);
    return frame;
}

Canvas decision_picture(const study::DecisionFigures& figures, QSizeF twips) {
    Canvas canvas = chart::blank_picture(twips);
    draw_decision(canvas, figures);
    return canvas;
}

}  // namespace dalcor
