#pragma once

#include <QMainWindow>

class QLabel;

// The deviation plot window "Deviations plot ": the standardised residuals of the last run
// against time, with the "x-axis" command for the end of its time axis. It is centred and
// redrawn each time it becomes the active window.
namespace dalcor {

struct AppContext;
class DrawingSurface;

class DeviationPlotWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit DeviationPlotWindow(AppContext& context, QWidget* parent = nullptr);

    // The client area the plot is drawn on (and captured from for printing).
    DrawingSurface* drawing_surface() const { return surface_; }
    // The hidden picture that holds a captured image for printing.
    QLabel* picture() const { return picture_; }

    // Clears the client area and draws the plot.
    void redraw();

  protected:
    bool event(QEvent* event) override;

  private:
    void build_menus();
    void on_activated();
    void ask_xaxis();

    AppContext& context_;
    DrawingSurface* surface_ = nullptr;
    QLabel* picture_ = nullptr;
    // True while a command of the window runs: the activation that follows its own input and
    // message boxes is not a new focus, and the command draws what it changes itself.
    bool in_command_ = false;
};

}  // namespace dalcor
