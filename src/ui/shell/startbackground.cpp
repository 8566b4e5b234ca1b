/*
 * Paints a decorative probability plot that fills the widget, computed afresh from its current
 * size at each paint event. The layers go down in order, each over the last: gradient, grid, axes,
 * dashed line, then the points. All positions are normal scores, which two small lambdas map to
 * pixels, and the scatter comes from a fixed formula, so repaints agree.
 */
#include "ui/shell/startbackground.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>

namespace dalcor {

namespace {

// Standard normal quantiles of the probability grid's lines: 1, 5, 10, 20, 30, 50, 70, 80, 90, 95
// and 99 percent.
constexpr std::array<double, 11> kGridQuantiles = {-2.326, -1.645, -1.282, -0.842, -0.524, 0.0,
                                                   0.524,  0.842,  1.282,  1.645,  2.326};
constexpr int kPoints = 36;
constexpr double kScale = 2.7;  // the normal scores shown run from -kScale to kScale

// A normal score for plotting position p, close enough for a picture (Tukey's lambda form).
double normal_score(double p) {
    // The two powers mirror each other: p = 0.5 gives 0, p = 0.975 gives about 1.96 and p = 0.025
    // about -1.96.
    return 4.91 * (std::pow(p, 0.14) - std::pow(1 - p, 0.14));
}

// A fixed, even-looking scatter in -1..1 so that the picture is the same at every start.
double scatter(int i) {
    // The fractional part of s lies from 0 up to but not including 1, so doubling it and
    // subtracting 1 gives the range named above.
    const double s = std::sin(i * 12.9898 + 78.233) * 43758.5453;
    return 2 * (s - std::floor(s)) - 1;
}

}  // namespace

StartBackground::StartBackground(QWidget* parent) : QWidget(parent) {
    // Qt then no longer erases the widget before painting, so paintEvent must cover every pixel
    // itself; the gradient fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StartBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();

    QLinearGradient ground(area.topLeft(), area.bottomRight());
    ground.setColorAt(0, QColor(34, 52, 88));
    ground.setColorAt(1, QColor(16, 28, 52));
    painter.fillRect(area, ground);

    const QRectF plot(area.width() * 0.12, area.height() * 0.20, area.width() * 0.76,
                      area.height() * 0.66);
    // A score of 0 gives 2.7 / 5.4 = 0.5, the middle of the plot. y_of subtracts from the bottom
    // edge because pixel rows count downwards.
    auto x_of = [&](double z) { return plot.left() + (z + kScale) / (2 * kScale) * plot.width(); };
    auto y_of = [&](double z) {
        return plot.bottom() - (z + kScale) / (2 * kScale) * plot.height();
    };

    QPen grid(QColor(255, 255, 255, 26));
    grid.setWidthF(1);
    painter.setPen(grid);
    for (const double z : kGridQuantiles) {
        painter.drawLine(QPointF(x_of(z), plot.top()), QPointF(x_of(z), plot.bottom()));
    }
    for (int k = 0; k <= 6; ++k) {
        const double y = plot.top() + k * plot.height() / 6;
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }

    QPen axes(QColor(224, 224, 224, 80));
    axes.setWidthF(1.5);
    painter.setPen(axes);
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());

    QPen fit(QColor(120, 170, 220, 90));
    fit.setWidthF(1.5);
    fit.setStyle(Qt::DashLine);
    painter.setPen(fit);
    painter.drawLine(QPointF(x_of(-2.5), y_of(-2.5)), QPointF(x_of(2.5), y_of(2.5)));

    painter.setPen(QPen(QColor(224, 224, 224, 110), 1.2));
    painter.setBrush(Qt::NoBrush);
    const double radius = std::max(2.0, area.width() / 200);
    for (int i = 1; i <= kPoints; ++i) {
        // The positions run from 0.625 / 36.25 = 0.017 to 0.983, never 0 or 1. The scores thus
        // stay within about 2.12, and with at most 0.28 of scatter the centres remain inside
        // kScale.
        const double z = normal_score((i - 0.375) / (kPoints + 0.25));
        const double value = z + 0.28 * scatter(i);
        painter.drawEllipse(QPointF(x_of(z), y_of(value)), radius, radius);
    }
}

}  // namespace dalcor
