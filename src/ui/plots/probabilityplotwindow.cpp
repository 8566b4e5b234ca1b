/*
 * Draws the plot once, in the constructor, from the shared state; a later resize refits the scale
 * of the canvas but asks for no new drawing.
 */
#include "ui/plots/probabilityplotwindow.h"

#include <QMenu>

#include "ui/framework/appcontext.h"
#include "ui/framework/objectnames.h"
#include "ui/plots/drawingsurface.h"
#include "ui/plots/probabilityprompts.h"

namespace dalcor {

ProbabilityPlotWindow::ProbabilityPlotWindow(AppContext& context, QWidget* parent)
    : PlotWindow(context, QString(names::kProbabilityPlot), QStringLiteral("Probability Plot"),
                 parent) {
    add_print_menu(names::kProbabilityPrintMenu, names::kProbabilityPrintPlot,
                   QStringLiteral("probability-plot"), PlotPicture::Probability);
    add_back(names::kProbabilityBack);

    set_client_size(9405, 5820);
    // Qt holds back the resize event of a window that is not yet shown, so resizeEvent() cannot be
    // relied on to fit the scale before this first drawing.
    fit_scale();
    redraw();
}

void ProbabilityPlotWindow::draw() {
    draw_probability_plot(drawing_surface()->canvas(), context().state, context().prompts);
}

void ProbabilityPlotWindow::fit_scale() {
    fit_probability_scale(drawing_surface()->canvas());
}

void ProbabilityPlotWindow::resizeEvent(QResizeEvent* event) {
    PlotWindow::resizeEvent(event);
    fit_scale();
}

}  // namespace dalcor
