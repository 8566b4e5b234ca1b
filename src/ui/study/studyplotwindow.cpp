#include "ui/study/studyplotwindow.h"

#include <QVBoxLayout>

#include "ui/framework/twips.h"
#include "ui/plots/drawingsurface.h"
#include "ui/study/studytexts.h"

namespace dalcor {

StudyPlotWindow::StudyPlotWindow(const AppState& run, PlotPicture kind, const QString& title,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window), kind_(kind) {
    setObjectName(study_names::kStudyPlot);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    surface_ = new DrawingSurface(this);
    const Canvas picture = draw_plot_picture(kind, run);
    surface_->setFixedSize(twips_to_pixels(picture.size().width()),
                           twips_to_pixels(picture.size().height()));
    // The copy keeps the surface's own listener, which repaints it.
    surface_->canvas() = picture;
    layout->addWidget(surface_);
}

}  // namespace dalcor
