/*
 * Turns a kind of plot and its input into a finished canvas, and maps the kinds to names and back.
 * The canvas is sized for the kind, given paper, ink and font, and only then handed to that kind's
 * drawing function. A run in the records is first converted to a PlotInput and then takes the same
 * path.
 */
#include "graphics/plotpictures.h"

#include "graphics/deviationdrawing.h"
#include "graphics/fonts.h"
#include "graphics/totalcurvedrawing.h"
#include "graphics/units.h"

namespace dalcor {

QString plot_picture_name(PlotPicture kind) {
    switch (kind) {
        case PlotPicture::TotalCurve:
            return QStringLiteral("total");
        case PlotPicture::Probability:
            return QStringLiteral("probability");
        case PlotPicture::Deviation:
            return QStringLiteral("deviation");
    }
    return {};
}

// Compares with the names given above, so the two directions cannot drift apart. The match is
// exact, including case, and a new kind must be added to this list to be found.
std::optional<PlotPicture> plot_picture_named(const QString& name) {
    for (PlotPicture kind :
         {PlotPicture::TotalCurve, PlotPicture::Probability, PlotPicture::Deviation}) {
        if (plot_picture_name(kind) == name) {
            return kind;
        }
    }
    return std::nullopt;
}

Canvas draw_plot_picture(PlotPicture kind, const PlotInput& input,
                         const BeyondScaleReport& beyond_scale, const DeviationOptions& deviation) {
    QSizeF size = kind == PlotPicture::TotalCurve    ? kTotalCurveSize
                  : kind == PlotPicture::Probability ? kProbabilityPlotSize
                                                     : kDeviationPlotSize;
    // A frame fitted to the data has a band below for the time axis's title and the legend.
    if (input.frame == PlotFrameChoice::FittedToData && kind != PlotPicture::Probability) {
        size.rheight() += kFittedTitleBand;
    }
    Canvas canvas(size, kReferenceDpi);
    canvas.set_background(Qt::white);
    canvas.set_foreground(Qt::black);
    canvas.set_text_font(sans_serif_font(8.25, true));
    // Only the probability plot uses beyond_scale and only the deviation plot uses the deviation
    // options. The probability scale is fitted to the canvas before that plot is drawn.
    switch (kind) {
        case PlotPicture::TotalCurve:
            draw_total_curve(canvas, input);
            break;
        case PlotPicture::Probability:
            fit_probability_scale(canvas);
            draw_probability_plot(canvas, input, beyond_scale);
            break;
        case PlotPicture::Deviation:
            draw_deviation_plot(canvas, input, deviation);
            break;
    }
    return canvas;
}

Canvas draw_plot_picture(PlotPicture kind, const AppState& state,
                         const BeyondScaleReport& beyond_scale, const DeviationOptions& deviation) {
    // The input made from the records keeps the fixed frame, so these pictures do not get the
    // extra band.
    return draw_plot_picture(kind, plot_input(state), beyond_scale, deviation);
}

}  // namespace dalcor
