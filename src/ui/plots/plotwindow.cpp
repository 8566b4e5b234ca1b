#include "ui/plots/plotwindow.h"

#include <QEvent>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <cmath>

#include "data/commands/settingcommands.h"
#include "data/limits.h"
#include "data/records.h"
#include "graphics/colours.h"
#include "ui/framework/appcontext.h"
#include "ui/framework/fonts.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/printcommands.h"
#include "ui/framework/prompts.h"
#include "ui/framework/recordchanges.h"
#include "ui/framework/twips.h"
#include "ui/framework/windowmessages.h"
#include "ui/framework/windowregistry.h"
#include "ui/plots/drawingsurface.h"

namespace dalcor {

namespace {

// A number in the user's regional format, as a default answer that reads back to the value.
QString locale_text(double value) {
    QLocale locale = QLocale::system();
    // Without this, 1234.5 could be offered as "1,234.5", with a separator inside the number.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

}  // namespace

// Nothing is drawn here, because draw() is pure virtual and the derived part does not exist yet.
// Each derived constructor adds its menus, sets its size and then calls redraw().
PlotWindow::PlotWindow(AppContext& context, const QString& name, const QString& caption,
                       QWidget* parent)
    : QMainWindow(parent), context_(context) {
    setObjectName(name);
    setWindowTitle(caption);
    // The window's font, as in every window of the program (its menus use it too).
    setFont(sans_serif_font(8.25, true));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, kWindowGrey);
    setPalette(grey);

    surface_ = new DrawingSurface(this);
    surface_->setObjectName(QString(names::kPlotClient));
    surface_->canvas().set_text_font(sans_serif_font(8.25, true));
    setCentralWidget(surface_);
}

void PlotWindow::redraw() {
    surface_->canvas().clear();
    draw();
}

void PlotWindow::on_focus() {
    centre_on_screen(this);
    redraw();
}

void PlotWindow::set_client_size(int width, int height) {
    // Of one size, as its drawing is: a window that could be resized would have the window
    // manager draw a resize handle below the drawing.
    setFixedSize(twips_size(width, height) + QSize(0, menuBar()->sizeHint().height()));
    centre_on_screen(this);
}

QMenu* PlotWindow::add_menu(const char* name, const QString& title) {
    QMenu* menu = menuBar()->addMenu(title);
    menu->setObjectName(name);
    // A drop-down menu is a window of its own and does not inherit the window's font.
    menu->setFont(menuBar()->font());
    return menu;
}

QAction* PlotWindow::add_entry(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

QMenu* PlotWindow::add_print_menu(const char* menu_name, const char* print_name,
                                  const QString& document_name, PlotPicture kind) {
    QMenu* print = add_menu(menu_name, QStringLiteral("Print"));
    connect(add_entry(print, names::kPrintSetup, QStringLiteral("print setup")),
            &QAction::triggered, this, [this] {
                const auto scope = command_scope();
                PrintCommands(context_, this).print_setup(this);
            });
    connect(add_entry(print, print_name, QStringLiteral("print plot")), &QAction::triggered, this,
            [this, document_name] {
                const auto scope = command_scope();
                PrintCommands(context_, this).print_plot(surface_->canvas(), document_name);
            });
    connect(add_entry(print, names::kSavePicture, QStringLiteral("save picture...")),
            &QAction::triggered, this, [this, kind] {
                const auto scope = command_scope();
                PrintCommands(context_, this).save_picture(kind);
            });
    return print;
}

void PlotWindow::add_back(const char* name) {
    QAction* back = menuBar()->addAction(QStringLiteral("Back"));
    back->setObjectName(name);
    connect(back, &QAction::triggered, this, &QWidget::close);
}

bool PlotWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !in_command_) {
        // A plot never shows results of a run on other data than those in memory.
        if (!results_match_data(context_.state)) {
            // With deletion on close the window is only deleted later, so the call to the base
            // class below still has a live object.
            close();
        } else {
            on_focus();
        }
    }
    return QMainWindow::event(event);
}

void PlotWindow::ask_time_axis_end(double current, AxisCommand command) {
    // Covers the question, the record change and the redraw. Without it the activation after the
    // input box would run on_focus(), or close the window in the middle of the command.
    const auto busy = command_scope();
    const std::optional<double> value = ask_valid_number(
        context_.prompts, {QString(messages::kEnterTmax), program_title(), locale_text(current),
                           locale_number, [](std::optional<double> end) {
                               // A missing number is judged as 0, which lies outside the accepted
                               // times and so gets a refusal.
                               return end ? tmax_entry_refusal(*end) : tmax_entry_refusal(0);
                           }});
    if (!value) {
        return;
    }
    // The Results window redraws its own graph when it comes back to the front.
    show_record_change(context_, change_of(command(context_.state, *value)), false);
    // Needed here because event() ignores activations while the command runs.
    redraw();
}

void close_stale_plots(AppContext& context) {
    if (!results_match_data(context.state)) {
        close_run_windows(context);
    }
}

void close_run_windows(AppContext& context) {
    // Names without an open window are passed over by the registry, so this may be called at any
    // time.
    for (const char* name : {names::kTotalCurvePlot, names::kProbabilityPlot, names::kDeviationPlot,
                             names::kSummaryWindow}) {
        context.windows.close(QString::fromLatin1(name));
    }
}

}  // namespace dalcor
