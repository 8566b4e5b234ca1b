#pragma once

#include <QWidget>

#include "data/records.h"
#include "graphics/plotpictures.h"

// A plot of one tissue of a study, drawn by the graphics library from the records of the
// tissue's own run: a window of its own beside the study window, which the run's records are
// copied into, so that later edits of the study never change a plot already shown.
namespace dalcor {

class DrawingSurface;

class StudyPlotWindow : public QWidget {
    Q_OBJECT
  public:
    StudyPlotWindow(const AppState& run, PlotPicture kind, const QString& title,
                    QWidget* parent = nullptr);

    PlotPicture kind() const { return kind_; }
    DrawingSurface* surface() const { return surface_; }

  private:
    PlotPicture kind_;
    DrawingSurface* surface_ = nullptr;
};

}  // namespace dalcor
