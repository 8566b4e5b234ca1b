#pragma once

#include <QRectF>
#include <QSizeF>
#include <array>
#include <functional>
#include <optional>

#include "data/records.h"
#include "graphics/plotinput.h"

// The normal probability plot of the standardised residuals: each ordered residual against its
// plotting position on a probability scale labelled in cumulative percent. This plot draws in
// units of its own, which the window maps onto its client area.
namespace dalcor {

class Canvas;

// The plot window's client area, in twips.
inline constexpr QSizeF kProbabilityPlotSize{9405, 5820};

struct ProbabilityScaleRow {
    double percent;
    double position;
};

// Cumulative percentages and their positions on the probability scale. Index 0 is the implicit
// row (0, 0) below the first tabulated percentage; rows 1..50 follow, percentages strictly
// increasing from 0.01 to 99.99.
inline constexpr std::array<ProbabilityScaleRow, 51> PROBABILITY_SCALE = {{
    {0, 0},         {0.01, 0.00},   {0.02, 0.60},   {0.05, 0.90},  {0.08, 1.18},  {0.1, 1.30},
    {0.2, 1.78},    {0.5, 2.40},    {0.8, 2.75},    {1, 2.92},     {1.2, 3.08},   {1.5, 3.25},
    {1.8, 3.40},    {2, 3.50},      {3, 3.89},      {4, 4.12},     {5, 4.37},     {6, 4.55},
    {7, 4.70},      {8, 4.88},      {9, 5.00},      {10, 5.13},    {15, 5.65},    {20, 6.07},
    {30, 6.73},     {40, 7.30},     {50, 7.83},     {60, 8.37},    {70, 8.94},    {80, 9.60},
    {85, 10.03},    {90, 10.53},    {91, 10.68},    {92, 10.80},   {93, 10.96},   {94, 11.13},
    {95, 11.30},    {96, 11.52},    {97, 11.80},    {98, 12.17},   {98.2, 12.26}, {98.5, 12.42},
    {98.8, 12.60},  {99, 12.73},    {99.2, 12.92},  {99.5, 13.28}, {99.8, 13.90}, {99.9, 14.34},
    {99.92, 14.42}, {99.95, 14.79}, {99.99, 15.68},
}};

// The position of cumulative percentage p on the probability scale, interpolated linearly
// between the neighbouring rows; a tabulated percentage gives exactly its position. Nothing for
// a percentage above 99.99 (or one that is not a number).
std::optional<double> probability_scale_position(double p);

// Told of a plotting position above the top of the scale; the point is then drawn at 15.68.
using BeyondScaleReport = std::function<void()>;

// Draws the whole probability plot over what the canvas holds, in drawing units, from the
// ranked residuals and their plotting positions. The canvas's user scale must show the drawing
// (fit_probability_scale).
void draw_probability_plot(Canvas& canvas, const PlotInput& input,
                           const BeyondScaleReport& beyond_scale = {});
// The same for the last run in the records.
void draw_probability_plot(Canvas& canvas, const AppState& state,
                           const BeyondScaleReport& beyond_scale = {});

// The drawing units to show in a client area of `pixels`: the whole drawing, centred, with one
// scale for both directions so that nothing is stretched.
QRectF probability_view(QSizeF pixels);

// The part of the drawing plane that the plot uses, texts included.
inline constexpr QRectF kProbabilityDrawing{250, 300, 11500, 5500};

// Sets the canvas's user scale to probability_view of its area.
void fit_probability_scale(Canvas& canvas);

}  // namespace dalcor
