/*
 * Shows a finished drawing in a separate top-level window whose surface is fixed to the drawing's
 * size, converted from twips to pixels, with the axis text below. The drawing is copied in, so the
 * caller's canvas is not needed afterwards.
 */
#include "ui/study/studyplotwindow.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/framework/twips.h"
#include "ui/plots/drawingsurface.h"
#include "ui/study/studytexts.h"

namespace dalcor {

StudyPlotWindow::StudyPlotWindow(const Canvas& picture, PlotPicture kind, const QString& title,
                                 const QString& time_axis, QWidget* parent)
    : QWidget(parent, Qt::Window), kind_(kind) {
    setObjectName(study_names::kStudyPlot);
    // Closing deletes the window, so a plain pointer kept to it elsewhere dangles from then on.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    surface_ = new DrawingSurface(this);
    surface_->setFixedSize(twips_to_pixels(picture.size().width()),
                           twips_to_pixels(picture.size().height()));
    // The copy keeps the surface's own listener, which repaints it.
    surface_->canvas() = picture;
    layout->addWidget(surface_);
    auto* axis = new QLabel(time_axis, this);
    axis->setObjectName(study_names::kStudyPlotAxis);
    axis->setAlignment(Qt::AlignCenter);
    layout->addWidget(axis);
}

}  // namespace dalcor
