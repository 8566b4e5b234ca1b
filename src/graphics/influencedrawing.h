#pragma once

#include <QSizeF>

#include "analysis/study/picturefigures.h"
#include "graphics/canvas.h"

// What moves a tissue's period: on the left a horizontal bar a left-out animal or time point,
// ordered by how far it moves the period, the tissue's own period as the zero line (the
// program's formula as a hatched bar, the exact limit as a diamond); on the right the periods
// under each rule for values below the limit as a dot plot, the tissue's own rule marked.
namespace dalcor {

inline constexpr QSizeF kInfluencePictureSize{10800, 5400};

// Where the bars' zero line and one unit of move land, for tests and windows.
struct InfluenceFrame {
    double zero_x = 0;
    double per_unit = 0;
    double first_row_y = 0;  // the middle of the first bar
    double row_height = 0;
};

InfluenceFrame draw_influence(Canvas& canvas, const study::InfluenceFigures& figures);

// The picture as high as its bars need (at least as high as the rules' dot plot).
QSizeF influence_picture_size(const study::InfluenceFigures& figures);

Canvas influence_picture(const study::InfluenceFigures& figures, QSizeF twips);
Canvas influence_picture(const study::InfluenceFigures& figures);

}  // namespace dalcor
