/*
 * Shows a finished picture at its own size, with an optional caption below it and a menu bar to
 * print, save or close. The picture is held twice: the surface has a copy to display, while the
 * menu entries print and save picture_. The context is kept by reference and must outlive the
 * window.
 */
#include "ui/study/studyplotwindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include "ui/framework/objectnames.h"
#include "ui/framework/printcommands.h"
#include "ui/framework/twips.h"
#include "ui/plots/drawingsurface.h"
#include "ui/study/studytexts.h"

namespace dalcor {

StudyPlotWindow::StudyPlotWindow(AppContext& context, const Canvas& picture, PlotPicture kind,
                                 const QString& title, const QString& time_axis,
                                 const QString& data_path, QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      context_(context),
      kind_(kind),
      picture_(picture),
      data_path_(data_path) {
    setObjectName(study_names::kStudyPlot);
    // Back, Escape and the close box all end in close(), which then deletes the window. It must
    // therefore be created with new, and a pointer to it is not valid after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    surface_ = new DrawingSurface(client);
    surface_->setFixedSize(twips_to_pixels(picture.size().width()),
                           twips_to_pixels(picture.size().height()));
    // The copy keeps the surface's own listener, which repaints it.
    surface_->canvas() = picture;
    layout->addWidget(surface_);
    if (!time_axis.isEmpty()) {
        auto* axis = new QLabel(time_axis, client);
        axis->setObjectName(study_names::kStudyPlotAxis);
        axis->setAlignment(Qt::AlignCenter);
        layout->addWidget(axis);
    }
    setCentralWidget(client);

    // The plot windows' print entries, on the drawing this window holds.
    QMenu* print = menuBar()->addMenu(QStringLiteral("Print"));
    print->setObjectName(names::kTotalPrintMenu);
    QAction* setup = print->addAction(QStringLiteral("print setup"));
    setup->setObjectName(names::kPrintSetup);
    // The window is the receiver of the connection, so the lambda cannot run once the window is
    // gone. A fresh PrintCommands is made at each click.
    connect(setup, &QAction::triggered, this,
            [this] { PrintCommands(context_).print_setup(this); });
    QAction* plot = print->addAction(QStringLiteral("print plot"));
    plot->setObjectName(names::kPrintPlot);
    connect(plot, &QAction::triggered, this,
            [this] { PrintCommands(context_).print_plot(picture_, windowTitle()); });
    QAction* save = print->addAction(QStringLiteral("save picture..."));
    save->setObjectName(names::kSavePicture);
    connect(save, &QAction::triggered, this, [this] {
        PrintCommands(context_).save_drawing(picture_, plot_picture_name(kind_), data_path_);
    });
    // An action placed directly in the menu bar, so one click closes the window without opening a
    // menu.
    QAction* back = menuBar()->addAction(QStringLiteral("Back"));
    back->setObjectName(study_names::kStudyPlotBack);
    connect(back, &QAction::triggered, this, &QWidget::close);
}

// QMainWindow does not close on Escape as a QDialog does, so the key is handled here; other keys
// go on to the base class.
void StudyPlotWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

}  // namespace dalcor
