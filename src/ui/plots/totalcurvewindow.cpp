#include "ui/plots/totalcurvewindow.h"

#include <QMenu>
#include <cmath>
#include <optional>

#include "data/limits.h"
#include "graphics/canvas.h"
#include "graphics/plotprimitives.h"
#include "graphics/totalcurvedrawing.h"
#include "ui/framework/appcontext.h"
#include "ui/framework/colours.h"
#include "ui/framework/printcommands.h"
#include "ui/framework/prompts.h"
#include "ui/plots/drawingsurface.h"

namespace dalcor {

TotalCurveWindow::TotalCurveWindow(AppContext& context, QWidget* parent)
    : PlotWindow(context, QStringLiteral("Plot1"), QStringLiteral("Total Curve "), parent) {
    // Only the printer set-up of the window uses it.
    auto* dialog = new QWidget(this);
    dialog->setObjectName(QStringLiteral("CMDialog1"));
    dialog->hide();

    build_menus();
    set_client_size(9465, 5820);
    redraw();
}

void TotalCurveWindow::build_menus() {
    QMenu* text = add_menu("plot_text", QStringLiteral("Text"));
    connect(add_entry(text, "text_x", QStringLiteral("text x-axis")), &QAction::triggered, this,
            [this] {
                edit_text(&PlotTexts::x_text, kXTextPosition, QStringLiteral("enter text x-axis"));
            });
    connect(add_entry(text, "text_y", QStringLiteral("text y-axis")), &QAction::triggered, this,
            [this] {
                edit_text(&PlotTexts::y_text, kYTextPosition, QStringLiteral("enter text y-axis"));
            });
    connect(add_entry(text, "text_c", QStringLiteral("text centre")), &QAction::triggered, this,
            [this] {
                edit_text(&PlotTexts::centre_text, kCentreTextPosition,
                          QStringLiteral("enter text centre"));
            });

    QMenu* print = add_menu("plot_print", QStringLiteral("Print"));
    connect(add_entry(print, "print_setup", QStringLiteral("print setup")), &QAction::triggered,
            this, [this] { PrintCommands(context()).print_setup(this); });
    add_print_entry(print, "print_plot", QStringLiteral("print plot"),
                    QStringLiteral("total-curve"));

    QMenu* scales = add_menu("plot_scales", QStringLiteral("Scales"));
    connect(add_entry(scales, "plot_xmax", QStringLiteral("x-max")), &QAction::triggered, this,
            [this] { ask_time_axis_end(context().state.settings.tmax); });
    connect(add_entry(scales, "plot_ymax", QStringLiteral("y-max ")), &QAction::triggered, this,
            &TotalCurveWindow::ask_ymax);

    add_back("back_form2");
}

void TotalCurveWindow::draw() {
    draw_total_curve(drawing_surface()->canvas(), context().state);
}

void TotalCurveWindow::edit_text(std::string PlotTexts::*text, QPointF position,
                                 const QString& prompt) {
    const auto busy = command_scope();
    Canvas& surface = drawing_surface()->canvas();
    std::string& current = context().state.texts.*text;
    surface.set_foreground(palette_colour(15));
    plot::put_text(surface, position.x(), position.y(), QString::fromStdString(current));
    current = context()
                  .prompts.ask(prompt, program_title(), QString::fromStdString(current))
                  .toStdString();
    surface.set_foreground(palette_colour(0));
    plot::put_text(surface, position.x(), position.y(), QString::fromStdString(current));
}

void TotalCurveWindow::ask_ymax() {
    const auto busy = command_scope();
    AnalysisSettings& settings = context().state.settings;
    const QString answer = context().prompts.ask(QStringLiteral("enter log Cmax"), program_title(),
                                                 QString::number(settings.log_cmax));
    if (answer.isEmpty()) {
        return;
    }
    const std::optional<double> value = locale_number(answer);
    const double n = value ? std::floor(*value) : 0;
    if (!(n > 0) || n > kMaxLogCmax) {
        const QString text =
            n > kMaxLogCmax
                ? QStringLiteral("log Cmax must be >0 and at most %1!!!").arg(kMaxLogCmax)
                : QStringLiteral("log Cmax must be >0!!!");
        context().prompts.message(text, QStringLiteral("program-message"), MessageIcon::Question,
                                  MessageButtons::Ok);
        return;
    }
    settings.log_cmax = static_cast<int>(n);
    redraw();
}

}  // namespace dalcor
