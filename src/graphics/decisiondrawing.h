#pragma once

#include <QSizeF>

#include "analysis/study/picturefigures.h"
#include "graphics/canvas.h"

// The decision picture of a study: every tissue's upper tolerance limit divided by its MRL on a
// logarithmic axis against time, the program's formula solid and the exact limit dashed, each
// tissue in its own colour and mark; the line at 1 (the MRL); each tissue's withdrawal time
// marked where its curve falls below 1, the deciding tissue's emphasised and labelled with the
// product's period; the sampling times marked on the time axis; a legend on the right.
namespace dalcor {

// The size the report, the picture export and the printer draw it at.
inline constexpr QSizeF kDecisionPictureSize{10800, 6000};

// The frame of the curves, in twips of the canvas: tests and windows read where time and ratio
// land.
struct DecisionFrame {
    double left = 0, top = 0, width = 0, height = 0;
    double time_end = 1;
    int low_decade = -1, high_decade = 1;  // the ratio axis runs from 10^low to 10^high

    double x_of(double t) const { return left + width * t / time_end; }
    double y_of(double ratio) const;
};

// Draws onto the whole of the canvas, at its size, over what it holds.
DecisionFrame draw_decision(Canvas& canvas, const study::DecisionFigures& figures);

// A canvas of `twips` with the picture: white paper, the windows' font.
Canvas decision_picture(const study::DecisionFigures& figures, QSizeF twips = kDecisionPictureSize);

}  // namespace dalcor
