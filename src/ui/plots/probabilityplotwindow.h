#pragma once

#include "ui/plots/plotwindow.h"

// The probability plot window "Probability Plot": the normal probability plot of the last run's
// residuals, drawn once when the window opens. Its drawing units are mapped onto the client
// area with one scale for both directions.
namespace dalcor {

class ProbabilityPlotWindow : public PlotWindow {
    Q_OBJECT
  public:
    explicit ProbabilityPlotWindow(AppContext& context, QWidget* parent = nullptr);

  protected:
    void draw() override;
    // The picture is drawn once: a new focus leaves it as it is.
    void on_focus() override {}
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fit_scale();
};

}  // namespace dalcor
