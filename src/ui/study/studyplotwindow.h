#pragma once

#include <QWidget>

#include "graphics/canvas.h"
#include "graphics/plotpictures.h"

// A plot of one tissue of a study, drawn by the graphics library from the tissue's own analysis,
// of any size: a window of its own beside the study window, holding its own drawing, so that
// later edits of the study never change a plot already shown. The time axis' unit stands below.
namespace dalcor {

class DrawingSurface;

class StudyPlotWindow : public QWidget {
    Q_OBJECT
  public:
    StudyPlotWindow(const Canvas& picture, PlotPicture kind, const QString& title,
                    const QString& time_axis, QWidget* parent = nullptr);

    PlotPicture kind() const { return kind_; }
    DrawingSurface* surface() const { return surface_; }

  private:
    PlotPicture kind_;
    DrawingSurface* surface_ = nullptr;
};

}  // namespace dalcor
