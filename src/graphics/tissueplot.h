#pragma once

#include "graphics/canvas.h"
#include "graphics/plotinput.h"
#include "graphics/plotpictures.h"

// The three plots of one tissue of a study, of any number of time points and animals, drawn
// from the engine's analysis on the tissue's own axes.
namespace dalcor {

// Declared only, so that a window may draw a tissue without the engine's declarations.
namespace study {
struct Study;
struct TissueAnalysis;
}  // namespace study

// A tissue that fits the Results window gets the scales that window starts it with, so that
// both show the same picture. Any other tissue gets the total curve's time axis ending at its
// tmax, or at a round time beyond its last time point when that lies later, the deviation
// plot's time axis ending there too, and the concentration axis ending at 1000, or at the
// decade above the largest concentration or the MRL when that lies higher or the smallest
// concentration lies below 0.01.
PlotScales tissue_plot_scales(const study::Study& study, const study::TissueAnalysis& analysis);

// What the plots of the tissue read: the engine's figures, or only the frames for a tissue the
// engine refused.
PlotInput tissue_plot_input(const study::Study& study, const study::TissueAnalysis& analysis);

// The same on axes fitted to the data (fitted_to_data), as the study window, the study report
// and the exported pictures draw them: the axes titled with the tissue's unit and the study's,
// every animal named by its identifier, values below a limit marked, the LOQ drawn.
PlotInput tissue_report_plot_input(const study::Study& study,
                                   const study::TissueAnalysis& analysis);

// The plot on axes fitted to the data; `deviation` points out animals on the deviation plot.
Canvas draw_tissue_plot(PlotPicture kind, const study::Study& study,
                        const study::TissueAnalysis& analysis,
                        const DeviationOptions& deviation = {});

}  // namespace dalcor
