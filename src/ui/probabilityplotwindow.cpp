/*
 * Shows the normal probability plot in a window of its own and offers printing and closing. The
 * constructor builds the surface and menus, sizes the window, fits the drawing scale and then
 * draws the picture a single time. Later resizing refits the scale, and activation checks that the
 * results still belong to the data in the shared state.
 */
#include "ui/probabilityplotwindow.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "ui/appcontext.h"
#include "ui/colours.h"
#include "ui/drawingsurface.h"
#include "ui/fonts.h"
#include "ui/printcommands.h"
#include "ui/probabilitydrawing.h"
#include "ui/twips.h"

namespace dalcor {

ProbabilityPlotWindow::ProbabilityPlotWindow(AppContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context) {
    setObjectName(QStringLiteral("Plot2"));
    setWindowTitle(QStringLiteral("Probability Plot"));

    surface_ = new DrawingSurface(this);
    surface_->setObjectName(QStringLiteral("client"));
    surface_->setFont(sans_serif_font(8.25, true));
    surface_->set_text_font(sans_serif_font(8.25, true));
    setCentralWidget(surface_);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, kWindowGrey);
    setPalette(grey);

    // Only the printing of the window's image uses it.
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("Picture1"));
    picture_->hide();

    build_menus();
    // The menus must exist by now, because the menu bar's height is added on top of the client
    // height of 5820 twips.
    resize(twips_size(9405, 5820) + QSize(0, menuBar()->sizeHint().height()));
    // The scale has to be set before drawing, as the plot is laid out in its own units and not in
    // pixels.
    fit_scale();
    centre_on_screen(this);
    surface_->clear();
    draw_probability_plot(*surface_, context_.state, context_.prompts);
}

void ProbabilityPlotWindow::build_menus() {
    QMenuBar* bar = menuBar();

    // Printing connects to this entry.
    QMenu* print = bar->addMenu(QStringLiteral("Print"));
    print->setObjectName(QStringLiteral("PRINT_PROB"));
    QAction* print_plot = print->addAction(QStringLiteral("Print plot"));
    print_plot->setObjectName(QStringLiteral("print_pl"));
    connect(print_plot, &QAction::triggered, this, [this] {
        // Printing gets both the surface to capture and the hidden label that receives the
        // captured image.
        PrintCommands(context_).print_plot(drawing_surface(), picture(),
                                           QStringLiteral("probability-plot"));
    });

    QAction* back = bar->addAction(QStringLiteral("Back"));
    back->setObjectName(QStringLiteral("BACK_PROB"));
    connect(back, &QAction::triggered, this, &QWidget::close);
}

// Takes the visible rectangle in plot units for the present pixel size and makes it the surface's
// coordinate system.
void ProbabilityPlotWindow::fit_scale() {
    const QRectF view = probability_view(surface_->size());
    surface_->set_user_scale(view.left(), view.top(), view.width(), view.height());
}

// The base class handles the event first; then the scale follows the surface's size. No drawing is
// started here.
void ProbabilityPlotWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    fit_scale();
}

bool ProbabilityPlotWindow::event(QEvent* event) {
    // The picture is drawn once; a run on other data than those in memory closes it.
    if (event->type() == QEvent::WindowActivate && !results_match_data(context_.state)) {
        // The event still goes to the base class afterwards, so Qt's own handling of the
        // activation is not cut short.
        close();
    }
    return QMainWindow::event(event);
}

}  // namespace dalcor
