#pragma once

#include "ui/plots/plotwindow.h"

// The deviation plot window "Deviations plot ": the standardised residuals of the last run
// against time, with the "x-axis" command for the end of its time axis. It is centred and
// redrawn each time it becomes the active window.
namespace dalcor {

class DeviationPlotWindow : public PlotWindow {
    Q_OBJECT
  public:
    explicit DeviationPlotWindow(AppContext& context, QWidget* parent = nullptr);

  protected:
    void draw() override;
};

}  // namespace dalcor
