/*
 * Sets up the deviation plot's menus and size and supplies the draw() that PlotWindow's redraw()
 * calls after clearing the canvas.
 */
#include "ui/plots/deviationplotwindow.h"

#include <QMenu>

#include "data/commands/settingcommands.h"
#include "graphics/deviationdrawing.h"
#include "ui/framework/appcontext.h"
#include "ui/framework/objectnames.h"
#include "ui/plots/drawingsurface.h"

namespace dalcor {

DeviationPlotWindow::DeviationPlotWindow(AppContext& context, QWidget* parent)
    : PlotWindow(context, QString(names::kDeviationPlot), QStringLiteral("Deviations plot "),
                 parent) {
    add_print_menu(names::kDeviationPrintMenu, names::kPrintPlot, QStringLiteral("deviation-plot"),
                   PlotPicture::Deviation);
    QMenu* scales = add_menu(names::kDeviationScaleMenu, QStringLiteral("Scales"));
    // The setting is read when the entry is chosen, so the box proposes the present axis end.
    connect(add_entry(scales, names::kDeviationXAxis, QStringLiteral("x-axis")),
            &QAction::triggered, this,
            [this] { ask_time_axis_end(this->context().state.settings.dev_xmax, set_dev_xmax); });
    add_back(names::kBackForm2);

    // Follows the menus, since the menu bar's height is added: 9420 by 5835 twips is 628 by 389
    // pixels at 96 dpi.
    set_client_size(9420, 5835);
    redraw();
}

void DeviationPlotWindow::draw() {
    draw_deviation_plot(drawing_surface()->canvas(), context().state);
}

}  // namespace dalcor
