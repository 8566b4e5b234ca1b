/*
 * Draws the influence picture in one pass over a canvas: titles, then the bars of left-out animals
 * or time points on the left 62 percent, then the dot plot of the rules on the right. Nearly every
 * distance is a multiple of the measured height of a text line, so the layout follows the canvas's
 * font. Both halves share the top edge and the lowest place for an axis, which are settled before
 * the first bar. The geometry of the bars is returned to the caller, while the picture functions
 * choose a size, make a blank canvas, draw on it and drop that geometry.
 */
#include "graphics/influencedrawing.h"

#include <algorithm>
#include <cmath>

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

constexpr double kMarkSize = 150;

QString rule_text(const std::string& rule) {
    if (rule == "half") {
        return QStringLiteral("half the limit");
    }
    if (rule == "limit") {
        return QStringLiteral("the limit");
    }
    if (rule == "drop") {
        return QStringLiteral("animals left out");
    }
    if (rule == "drop_time_points") {
        return QStringLiteral("time points left out");
    }
    // A rule without a wording of its own appears under its raw name, so a new one still gets a
    // label.
    return QString::fromStdString(rule);
}

// A hatched bar from x0 to x1 (either order) around y.
void bar(Canvas& canvas, double x0, double x1, double y, double height, const QColor& colour) {
    // A negative move gives x1 left of x0. The hatching below runs upwards from the smaller end,
    // so the ends are put in order first.
    const double a = std::min(x0, x1), b = std::max(x0, x1);
    const double top = y - height / 2, bottom = y + height / 2;
    canvas.line(a, top, b, top, colour);
    canvas.line(b, top, b, bottom, colour);
    canvas.line(b, bottom, a, bottom, colour);
    canvas.line(a, bottom, a, top, colour);
    // The hatching starts one step in, because the outline has already drawn the edge at a. A bar
    // of 45 or less is left as a bare outline.
    for (double x = a + 45; x < b; x += 45) {
        canvas.line(x, top, x, bottom, colour);
    }
}

void axis_line(Canvas& canvas, double left, double right, double y) {
    canvas.line(left, y, right, y, kFrame);
}

}  // namespace

InfluenceFrame draw_influence(Canvas& canvas, const study::InfluenceFigures& figures) {
    const QSizeF size = canvas.size();
    const double line = chart::text_size(canvas, QStringLiteral("0")).height();
    const study::TimeUnit unit = figures.unit;
    const QColor formula_colour = chart::series_colour(0);
    const QColor exact_colour = chart::series_colour(1);
    // The caller's foreground is kept here and put back before the return. An early return added
    // in between would leave the canvas with this drawing's ink.
    const QColor foreground = canvas.foreground();
    canvas.set_foreground(kInk);
    canvas.set_dotted(false);
    InfluenceFrame frame;

    // ---- Left: the bars.
    const double split = size.width() * 0.62;
    chart::text_at(canvas, 120, 60,
                   QStringLiteral("%1: left out in turn, by how far the period moves")
                       .arg(QString::fromStdString(figures.tissue)));
    chart::text_at(canvas, 120, 60 + line,
                   QStringLiteral("bars and circles: the program's formula; diamonds: the exact "
                                  "limit"));
    // A line for the note of bars left out, when some are (room is decided below).
    const bool may_leave_out = (size.height() - line * 3.4 - (60 + line * 3.2)) / (line * 1.1) <
                               static_cast<double>(figures.bars.size());
    // The extra line keeps the note apart from the tissue's own period, written 1.2 lines above
    // top. With a line of 190 and a height of 5400 there is room for 19.55 rows: 19 bars go in
    // without a note, while 20 bring the note, which lowers top and leaves room for 18.
    const double top = 60 + line * (may_leave_out ? 4.2 : 3.2);
    const double lowest_axis = size.height() - line * 3.4;
    // The sample text sets a least width for the label column. Every bar's label is measured,
    // including those that may not be shown.
    double label_width = chart::text_size(canvas, QStringLiteral("time 00 hours")).width();
    for (const study::InfluenceBar& b : figures.bars) {
        label_width = std::max(label_width,
                               chart::text_size(canvas, QString::fromStdString(b.label)).width());
    }
    const double left = 160 + label_width + 120;
    const double right = split - 400;
    // Starting at 1 keeps the scale from shrinking to nothing when no bar moves the period.
    // Missing moves count as 0.
    int most = 1;
    for (const study::InfluenceBar& b : figures.bars) {
        most = std::max({most, std::abs(b.move.value_or(0)), std::abs(b.exact_move.value_or(0))});
    }
    const double lost_reach = most + 1;  // a lost period reaches beyond every move
    // The half unit is a margin beyond the longest bar. With a largest move of 3, a lost period
    // reaches 4 and the span is 4.5, so the width from left to right holds 9 units with zero in
    // the middle.
    const double span = lost_reach + 0.5;
    frame.per_unit = (right - left) / (2 * span);
    frame.zero_x = (left + right) / 2;
    // As many bars as there is room for, each at least a line high; the rest are named.
    const double room = std::max(lowest_axis - top, line * 1.1);
    const std::size_t fit = static_cast<std::size_t>(std::floor(room / (line * 1.1)));
    const std::size_t shown = std::min(figures.bars.size(), std::max<std::size_t>(fit, 1));
    // Without bars this is still 1, so the row height below does not divide by zero. Rows spread
    // out to 1.6 lines where there is room and never go below 1.1.
    const std::size_t rows = std::max<std::size_t>(shown, 1);
    frame.row_height = std::max(line * 1.1, std::min(line * 1.6, room / static_cast<double>(rows)));
    // The scale of moves right under the bars (under room for four when there are fewer).
    const double axis_y = std::min(
        lowest_axis,
        top + frame.row_height * static_cast<double>(std::max<std::size_t>(rows, 4)) + line * 0.4);
    frame.first_row_y = top + frame.row_height / 2;

    if (figures.bars.empty()) {
        chart::text_at(canvas, left, top + line,
                       QStringLiteral("no animal or time point of the %1 left out moves the period")
                           .arg(figures.left_out_count));
    }
    if (shown < figures.bars.size()) {
        chart::text_at(canvas, 120, 60 + 2 * line,
                       QStringLiteral("the %1 largest of %2 shown: the window is too low for more")
                           .arg(shown)
                           .arg(figures.bars.size()));
    }
    // The first bars are the ones kept when room is short. The note calls them the largest, so the
    // figures must arrive ordered by size of move.
    for (std::size_t i = 0; i < shown; ++i) {
        const study::InfluenceBar& b = figures.bars[i];
        const double y = frame.first_row_y + frame.row_height * static_cast<double>(i);
        const QString label = QString::fromStdString(b.label);
        const QSizeF s = chart::text_size(canvas, label);
        chart::text_at(canvas, left - 120 - s.width(), y - s.height() / 2, label);
        const double h = std::min(frame.row_height * 0.6, 220.0);
        // A move of 0 draws no bar, and the zero line alone stands in its row. Without a move, a
        // bar to the edge is drawn only if just one of the two periods exists; if both are
        // missing, the row has its label but no bar.
        if (b.move) {
            if (*b.move != 0) {
                bar(canvas, frame.zero_x, frame.zero_x + *b.move * frame.per_unit, y, h,
                    formula_colour);
            }
        } else if (b.withdrawal_period.has_value() != figures.withdrawal_period.has_value()) {
            // None where the tissue has one: the bar runs off to the right with the word.
            const double end = frame.zero_x + lost_reach * frame.per_unit;
            bar(canvas, frame.zero_x, end, y, h, formula_colour);
            chart::text_at(canvas, end + 60, y - line / 2,
                           QStringLiteral("period %1").arg(period_text(b.withdrawal_period, unit)));
        }
        if (b.exact_move) {
            chart::draw_mark(canvas, chart::Mark::Diamond,
                             frame.zero_x + *b.exact_move * frame.per_unit, y, kMarkSize,
                             exact_colour);
        }
    }
    // The zero line (the tissue's own period) and the scale of moves.
    canvas.line(frame.zero_x, top - line * 0.3, frame.zero_x, axis_y, kInk);
    const QString own = QStringLiteral("own period %1 (exact %2)")
                            .arg(period_text(figures.withdrawal_period, unit),
                                 period_text(figures.exact_withdrawal_period, unit));
    chart::text_at(canvas, frame.zero_x - chart::text_size(canvas, own).width() / 2,
                   top - line * 1.2, own);
    axis_line(canvas, left, right, axis_y);
    // Up to 10 units each gets a tick. Beyond that the step is a fifth of the largest move,
    // rounded up: 12 gives steps of 3, from -12 to +12. The remainder test also holds for negative
    // m, and 0 passes it for any step.
    const int step = most > 10 ? static_cast<int>(std::ceil(most / 5.0)) : 1;
    for (int m = -most; m <= most; ++m) {
        if (m % step != 0) {
            continue;
        }
        const double x = frame.zero_x + m * frame.per_unit;
        canvas.line(x, axis_y, x, axis_y + 80, kFrame);
        // The zero line already stands at 0, so no grid line is drawn over it.
        if (m != 0) {
            canvas.line(x, top, x, axis_y, kGrid);
        }
        const QString text = m > 0 ? QStringLiteral("+%1").arg(m) : QString::number(m);
        chart::text_at(canvas, x - chart::text_size(canvas, text).width() / 2, axis_y + 100, text);
    }
    const QString move_title = QStringLiteral("move of the period (%1)").arg(unit_text(unit));
    chart::text_at(canvas, (left + right - chart::text_size(canvas, move_title).width()) / 2,
                   axis_y + 100 + line, move_title);

    // ---- Right: the rules.
    const double rl = split + 200;
    chart::text_at(canvas, rl, 60,
                   QStringLiteral("period under each rule for values below the limit"));
    double rule_label = 0;
    for (const study::RuleDot& r : figures.rules) {
        rule_label = std::max(
            rule_label,
            chart::text_size(canvas, rule_text(r.rule) + QStringLiteral(" (own)")).width());
    }
    const double dl = rl + rule_label + 200;
    const double dr = size.width() - 300;
    // The two start values are the wrong way round on purpose: if no rule has a period they stay
    // so, and the test after the loop falls back to 0 and 1.
    int low = 1 << 30, high = -(1 << 30);
    for (const study::RuleDot& r : figures.rules) {
        for (const auto& p : {r.withdrawal_period, r.exact_withdrawal_period}) {
            if (p) {
                low = std::min(low, *p);
                high = std::max(high, *p);
            }
        }
    }
    if (low > high) {
        low = 0;
        high = 1;
    }
    // One unit of margin on each side, but not below 0, keeps the ends apart for periods of 0 or
    // more, so x_of does not divide by zero. Periods from 3 to 7 give an axis from 2 to 8, with 5
    // in the middle.
    const double from = std::max(0, low - 1), to = high + 1;
    const auto x_of = [&](double p) { return dl + (dr - dl) * (p - from) / (to - from); };
    // The 4.5 here and the 4.3 for the axis below allow for four rows, as many as rule_text has
    // wordings for. A fifth rule would have its middle at 4.5 rows, below the axis, so both
    // numbers must change with the count.
    const double rule_row = std::max(line * 1.1, std::min(line * 2.0, (lowest_axis - top) / 4.5));
    for (std::size_t i = 0; i < figures.rules.size(); ++i) {
        const study::RuleDot& r = figures.rules[i];
        const double y = top + rule_row * (static_cast<double>(i) + 0.5);
        const QString label = rule_text(r.rule) + (r.own ? QStringLiteral(" (own)") : QString());
        chart::text_at(canvas, rl, y - line / 2, label);
        canvas.line(dl, y, dr, y, kGrid);
        if (r.withdrawal_period) {
            // The circle is drawn first and a tenth larger, so that it still shows around the
            // diamond when both periods are equal.
            chart::draw_mark(canvas, chart::Mark::Circle, x_of(*r.withdrawal_period), y,
                             kMarkSize * 1.1, formula_colour, r.own);
        }
        if (r.exact_withdrawal_period) {
            chart::draw_mark(canvas, chart::Mark::Diamond, x_of(*r.exact_withdrawal_period), y,
                             kMarkSize, exact_colour, r.own);
        }
        if (!r.withdrawal_period && !r.exact_withdrawal_period) {
            chart::text_at(canvas, dl, y - line / 2, QStringLiteral("none"));
        }
    }
    const double dot_axis = top + rule_row * 4.3;
    axis_line(canvas, dl, dr, dot_axis);
    // The step aims at no more than eight intervals: a range of 20 gives steps of 3. It is at
    // least 1, since a step of 0 would never end the loop.
    const int dot_step = std::max(1, static_cast<int>(std::ceil((to - from) / 8)));
    for (int p = static_cast<int>(from); p <= to; p += dot_step) {
        const double x = x_of(p);
        canvas.line(x, dot_axis, x, dot_axis + 80, kFrame);
        const QString text = QString::number(p);
        chart::text_at(canvas, x - chart::text_size(canvas, text).width() / 2, dot_axis + 100,
                       text);
    }
    const QString period_title = QStringLiteral("period (%1)").arg(unit_text(unit));
    chart::text_at(canvas, (dl + dr - chart::text_size(canvas, period_title).width()) / 2,
                   dot_axis + 100 + line, period_title);

    canvas.set_foreground(foreground);
    return frame;
}

QSizeF influence_picture_size(const study::InfluenceFigures& figures) {
    // The windows' font's line, 8.25 points, is about 190 twips high.
    constexpr double kLine = 190;
    // Four bars are the least allowed for, as in the drawing's own axis position. Ten bars give 60
    // + 798 + 3040 + 798 = 4696 twips, and up to five stay at the floor of 3400. The lines allowed
    // above and below exceed what the drawing takes there, so at this line height all bars fit
    // without the note.
    const double bars = static_cast<double>(std::max<std::size_t>(figures.bars.size(), 4));
    return {kInfluencePictureSize.width(),
            std::max(3400.0, 60 + kLine * 4.2 + bars * kLine * 1.6 + kLine * 4.2)};
}

Canvas influence_picture(const study::InfluenceFigures& figures) {
    return influence_picture(figures, influence_picture_size(figures));
}

Canvas influence_picture(const study::InfluenceFigures& figures, QSizeF twips) {
    Canvas canvas = chart::blank_picture(twips);
    draw_influence(canvas, figures);
    return canvas;
}

}  // namespace dalcor
