#pragma once

#include <QSizeF>
#include <QString>

#include "data/records.h"
#include "graphics/plotframe.h"

// The preview graph of the Results window: the data set's concentrations on a logarithmic axis
// against time, the MRL as a dotted line and, after a computing run, the regression curve and the
// upper tolerance-limit curve with a dotted marker where each reaches the MRL.
namespace dalcor {

class Canvas;

// The Results window's picture the graph is drawn for, in twips.
inline constexpr QSizeF kResultsGraphSize{6255, 3975};

// One drawing of the graph: it reads the records and writes only onto the canvas; its frame is
// its own.
class ResultsGraph {
  public:
    ResultsGraph(const AppState& state, Canvas& canvas) : state_(state), canvas_(canvas) {}

    // Draws the whole graph over what the canvas holds (callers clear it first where needed)
    // and fills the frame with the graph's geometry.
    void draw_results_graph();
    const PlotFrame& frame() const { return frame_; }
    // The withdrawal-time marker of the curve being drawn: once per curve, from the last curve
    // point straight down to the time axis.
    void draw_marker();

  private:
    void draw_regression_curve();
    void draw_tolerance_curve();
    void draw_data_points();
    void draw_texts();

    const AppState& state_;
    Canvas& canvas_;
    PlotFrame frame_;
};

// The label of the decade 10^exponent in the pattern "0E+00": 1E-02, 1E+00, 1E+03, 1E+300.
QString decade_label(long long exponent);

}  // namespace dalcor
