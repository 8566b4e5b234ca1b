#pragma once

#include <QString>
#include <optional>

#include "data/records.h"
#include "graphics/canvas.h"
#include "graphics/deviationdrawing.h"
#include "graphics/plotinput.h"
#include "graphics/probabilitydrawing.h"

// The three plots drawn onto a canvas of their window's size, without a window, for the
// assessment report and the picture export: white paper, the windows' font, text measured at
// the reference resolution (replay scales it to any target).
namespace dalcor {

enum class PlotPicture { TotalCurve, Probability, Deviation };

// "total", "probability", "deviation": the names the command line takes.
QString plot_picture_name(PlotPicture kind);
std::optional<PlotPicture> plot_picture_named(const QString& name);

// How much taller a picture on axes fitted to the data is than its window, in twips.
inline constexpr double kFittedTitleBand = 450;

// `deviation` adds to the deviation plot what the window does not show.
Canvas draw_plot_picture(PlotPicture kind, const PlotInput& input,
                         const BeyondScaleReport& beyond_scale = {},
                         const DeviationOptions& deviation = {});

// The plot for the run in `state`, which the caller has checked to match the data and settings.
Canvas draw_plot_picture(PlotPicture kind, const AppState& state,
                         const BeyondScaleReport& beyond_scale = {},
                         const DeviationOptions& deviation = {});

}  // namespace dalcor
