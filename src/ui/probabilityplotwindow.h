#pragma once

#include <QMainWindow>

class QLabel;

// The probability plot window "Probability Plot": the normal probability plot of the last run's
// residuals, drawn once when the window opens. Its drawing units are mapped onto the client
// area with one scale for both directions.
namespace dalcor {

struct AppContext;
class DrawingSurface;

class ProbabilityPlotWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit ProbabilityPlotWindow(AppContext& context, QWidget* parent = nullptr);

    // The client area the plot is drawn on (and captured from for printing).
    DrawingSurface* drawing_surface() const { return surface_; }
    // The hidden picture that holds a captured image for printing.
    QLabel* picture() const { return picture_; }

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void build_menus();
    void fit_scale();

    AppContext& context_;
    DrawingSurface* surface_ = nullptr;
    QLabel* picture_ = nullptr;
};

}  // namespace dalcor
