#pragma once

#include <QMainWindow>

#include "graphics/canvas.h"
#include "graphics/plotpictures.h"

// A plot of one tissue of a study, drawn by the graphics library from the tissue's own analysis,
// of any size: a window of its own beside the study window, holding its own drawing, so that
// later edits of the study never change a plot already shown. Its "Print" menu is the plot
// windows' (print setup, print plot, save picture...), "Back" and Escape close it. The total
// curve's time axis is named below it with the study's unit; the deviation plot names it in the
// drawing, and the probability plot has no time axis.
namespace dalcor {

struct AppContext;
class DrawingSurface;

class StudyPlotWindow : public QMainWindow {
    Q_OBJECT
  public:
    // `time_axis` is shown below the plot; empty shows nothing. `data_path` is the study's file,
    // beside which "save picture..." proposes the picture.
    StudyPlotWindow(AppContext& context, const Canvas& picture, PlotPicture kind,
                    const QString& title, const QString& time_axis, const QString& data_path,
                    QWidget* parent = nullptr);

    PlotPicture kind() const { return kind_; }
    DrawingSurface* surface() const { return surface_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    AppContext& context_;
    PlotPicture kind_;
    DrawingSurface* surface_ = nullptr;
    Canvas picture_;
    QString data_path_;
};

}  // namespace dalcor
