#pragma once

// The geometry of one graph and the state of the curve being drawn. Each drawing fills its own
// frame before it draws and drops it afterwards: nothing of it outlives the drawing.
namespace dalcor {

struct PlotFrame {
    double width = 0, height = 0, left = 0, top = 0;
    double x_min = 0, x_per_unit = 0, y_per_decade = 0;
    // The last curve point drawn, where the marker stands.
    double cur_x = 0, cur_y = 0;
    // True while the marker of the curve being drawn is still to come.
    bool marker_pending = false;
};

}  // namespace dalcor
