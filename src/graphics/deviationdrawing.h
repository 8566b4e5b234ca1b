#pragma once

#include <QColor>
#include <QSizeF>
#include <QString>
#include <vector>

#include "data/records.h"
#include "graphics/plotinput.h"

// The deviation plot: the standardised residual of every animal of the last run against its
// sampling time, on a fixed range of -5 to 5 with a dotted grid at every unit.
namespace dalcor {

class Canvas;

// The plot window's client area, in twips.
inline constexpr QSizeF kDeviationPlotSize{9420, 5835};

// An animal the picture points out (an outlier in the assessment report): its group and place
// in the data set, and the name written beside it.
struct MarkedAnimal {
    int group = 0;
    int animal = 0;
    QString name;
};

// What the report's picture adds to the window's: the window itself draws none of it.
struct DeviationOptions {
    std::vector<MarkedAnimal> marked;  // each circled in red and named
};

// Draws the whole deviation plot over what the canvas holds (callers clear it first), in twips,
// with the time axis ending at the scales' dev_xmax.
void draw_deviation_plot(Canvas& canvas, const PlotInput& input,
                         const DeviationOptions& options = {});
// The same for the last run in the records, the time axis ending at AnalysisSettings.dev_xmax.
void draw_deviation_plot(Canvas& canvas, const AppState& state,
                         const DeviationOptions& options = {});

// The red of the circles around marked animals.
QColor marked_animal_colour();
inline constexpr double kMarkedAnimalRadius = 110;

}  // namespace dalcor
