/*
 * Shows the total curve and lets the menus change its texts and axis ends. The window keeps no
 * copy of these values: a command stores its answer in the shared state, and draw() reads it back
 * from there. A new axis end needs a full redraw, whereas a new text is painted straight onto the
 * standing canvas.
 */
#include "ui/plots/totalcurvewindow.h"

#include <QMenu>
#include <cmath>
#include <optional>

#include "data/commands/sessioncommands.h"
#include "data/commands/settingcommands.h"
#include "data/limits.h"
#include "graphics/canvas.h"
#include "graphics/colours.h"
#include "graphics/plotprimitives.h"
#include "graphics/totalcurvedrawing.h"
#include "ui/framework/appcontext.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/printcommands.h"
#include "ui/framework/prompts.h"
#include "ui/framework/windowmessages.h"
#include "ui/plots/drawingsurface.h"

namespace dalcor {

TotalCurveWindow::TotalCurveWindow(AppContext& context, QWidget* parent)
    : PlotWindow(context, QString(names::kTotalCurvePlot), QStringLiteral("Total Curve "), parent) {
    // Only the printer set-up of the window uses it.
    auto* dialog = new QWidget(this);
    dialog->setObjectName(QString(names::kCMDialog1));
    // A child that is not hidden explicitly would appear together with its window.
    dialog->hide();

    // The menus come first because the client size is measured below the menu bar. At 96 dpi a
    // pixel is 15 twips, so 9465 x 5820 twips are 631 x 388 pixels.
    build_menus();
    set_client_size(9465, 5820);
    redraw();
}

void TotalCurveWindow::build_menus() {
    QMenu* text = add_menu(names::kTotalTextMenu, QStringLiteral("Text"));
    connect(add_entry(text, names::kTotalTextX, QStringLiteral("text x-axis")), &QAction::triggered,
            this, [this] {
                edit_text(&PlotTexts::x_text, kXTextPosition, QString(messages::kEnterTextXAxis));
            });
    connect(add_entry(text, names::kTotalTextY, QStringLiteral("text y-axis")), &QAction::triggered,
            this, [this] {
                edit_text(&PlotTexts::y_text, kYTextPosition, QString(messages::kEnterTextYAxis));
            });
    connect(add_entry(text, names::kTotalTextCentre, QStringLiteral("text centre")),
            &QAction::triggered, this, [this] {
                edit_text(&PlotTexts::centre_text, kCentreTextPosition,
                          QString(messages::kEnterTextCentre));
            });

    add_print_menu(names::kTotalPrintMenu, names::kPrintPlot, QStringLiteral("total-curve"),
                   PlotPicture::TotalCurve);

    QMenu* scales = add_menu(names::kTotalScaleMenu, QStringLiteral("Scales"));
    connect(add_entry(scales, names::kTotalXMax, QStringLiteral("x-max")), &QAction::triggered,
            this, [this] { ask_time_axis_end(context().state.settings.tmax, set_tmax); });
    connect(add_entry(scales, names::kTotalYMax, QStringLiteral("y-max ")), &QAction::triggered,
            this, &TotalCurveWindow::ask_ymax);

    add_back(names::kBackForm2);
}

void TotalCurveWindow::draw() {
    draw_total_curve(drawing_surface()->canvas(), context().state);
}

void TotalCurveWindow::edit_text(std::string PlotTexts::*text, QPointF position,
                                 const QString& prompt) {
    // Must outlive the prompt: otherwise the activation after it closes would centre and redraw
    // the window in the middle of this command.
    const auto busy = command_scope();
    Canvas& surface = drawing_surface()->canvas();
    // A reference, not a copy: before set_plot_text() it reads the old text, which is overdrawn in
    // colour 15 and offered in the prompt; afterwards it reads whatever the state then holds,
    // which is drawn in colour 0 at the same position.
    const std::string& current = context().state.texts.*text;
    surface.set_foreground(palette_colour(15));
    plot::put_text(surface, position.x(), position.y(), QString::fromStdString(current));
    set_plot_text(context().state, text,
                  context()
                      .prompts.ask(prompt, program_title(), QString::fromStdString(current))
                      .toStdString());
    surface.set_foreground(palette_colour(0));
    plot::put_text(surface, position.x(), position.y(), QString::fromStdString(current));
}

void TotalCurveWindow::ask_ymax() {
    const auto busy = command_scope();
    AppState& state = context().state;
    const std::optional<double> typed =
        ask_valid_number(context().prompts, {QString(messages::kEnterLogCmax), program_title(),
                                             QString::number(state.settings.log_cmax),
                                             locale_number, plot_log_cmax_refusal, false});
    // Without a valid answer the setter is not called, and without a value from the setter the
    // plot on the canvas stays as it is.
    if (typed && set_plot_log_cmax(state, *typed).has_value()) {
        redraw();
    }
}

}  // namespace dalcor
