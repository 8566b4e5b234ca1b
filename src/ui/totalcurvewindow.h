#pragma once

#include <QMainWindow>
#include <QPointF>
#include <QString>
#include <optional>
#include <string>

#include "data/records.h"

class QLabel;

// The total curve window "Total Curve ": the total curve plot of the last run with the current
// settings, its three free texts and the two scale commands. It is centred and redrawn each time
// it becomes the active window.
namespace dalcor {

struct AppContext;
class DrawingSurface;
class Prompts;

class TotalCurveWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit TotalCurveWindow(AppContext& context, QWidget* parent = nullptr);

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
    void edit_text(std::string PlotTexts::*text, QPointF position, const QString& prompt);
    void ask_xmax();
    void ask_ymax();

    AppContext& context_;
    DrawingSurface* surface_ = nullptr;
    QLabel* picture_ = nullptr;
    // True while a command of the window runs: the activation that follows its own input and
    // message boxes is not a new focus, and the command draws what it changes itself.
    bool in_command_ = false;
};

// The number in the user's regional format, or nothing when the text is no number.
std::optional<double> locale_number(const QString& text);
// A number in the user's regional format, as a default answer that reads back to the value.
QString locale_text(double value);

// Asks "enter Tmax" with `current` as the default answer until the answer is a time above 0 and
// at most kMaxTmax, showing why an answer is refused; nothing when the user cancels.
std::optional<double> ask_time_axis_end(Prompts& prompts, double current);

}  // namespace dalcor
