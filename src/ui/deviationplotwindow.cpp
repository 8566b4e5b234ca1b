/*
 * Shows the plot on a drawing surface that fills the window, with a hidden label beside it for
 * printing and a menu bar for the commands. Each activation of the window leads through event() to
 * on_activated(), which either closes a plot whose results no longer match the data or centres and
 * redraws it. The flag in_command_ suspends this while ask_xaxis() has its input box open.
 */
#include "ui/deviationplotwindow.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>

#include "ui/appcontext.h"
#include "ui/colours.h"
#include "ui/deviationdrawing.h"
#include "ui/drawingsurface.h"
#include "ui/fonts.h"
#include "ui/printcommands.h"
#include "ui/totalcurvewindow.h"
#include "ui/twips.h"

namespace dalcor {

DeviationPlotWindow::DeviationPlotWindow(AppContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Deviations plot "));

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
    // The menu bar takes its height from the window, so that height is added to leave the full
    // 5835 twips to the surface.
    resize(twips_size(9420, 5835) + QSize(0, menuBar()->sizeHint().height()));
    centre_on_screen(this);
    redraw();
}

void DeviationPlotWindow::build_menus() {
    QMenuBar* bar = menuBar();

    // Printing connects to this entry.
    QMenu* print = bar->addMenu(QStringLiteral("Print"));
    print->setObjectName(QStringLiteral("print_dev"));
    QAction* print_plot = print->addAction(QStringLiteral("print plot"));
    print_plot->setObjectName(QStringLiteral("print_plot"));
    connect(print_plot, &QAction::triggered, this, [this] {
        PrintCommands(context_).print_plot(drawing_surface(), picture(),
                                           QStringLiteral("deviation-plot"));
    });

    QMenu* scales = bar->addMenu(QStringLiteral("Scales"));
    scales->setObjectName(QStringLiteral("scale_dev"));
    QAction* x_axis = scales->addAction(QStringLiteral("x-axis"));
    x_axis->setObjectName(QStringLiteral("x_axis"));
    connect(x_axis, &QAction::triggered, this, &DeviationPlotWindow::ask_xaxis);

    QAction* back = bar->addAction(QStringLiteral("Back"));
    back->setObjectName(QStringLiteral("back_form2"));
    connect(back, &QAction::triggered, this, &QWidget::close);
}

void DeviationPlotWindow::redraw() {
    surface_->clear();
    // The drawing is made from the shared state alone, so a changed setting shows only after a
    // call of redraw().
    draw_deviation_plot(*surface_, context_.state);
}

bool DeviationPlotWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        on_activated();
    }
    // The base class still gets the activation, as the window handles it in addition to Qt and not
    // instead of it.
    return QMainWindow::event(event);
}

void DeviationPlotWindow::on_activated() {
    if (in_command_) {
        return;
    }
    // A plot never shows results of a run on other data than those in memory.
    if (!results_match_data(context_.state)) {
        close();
        return;
    }
    centre_on_screen(this);
    redraw();
}

void DeviationPlotWindow::ask_xaxis() {
    // Set before the input box opens, because closing that box activates this window again;
    // on_activated() would then recentre it or close it in the middle of the command. The rollback
    // restores the old value on every way out.
    const QScopedValueRollback busy(in_command_, true);
    AnalysisSettings& settings = context_.state.settings;
    // Without an answer both the setting and the plot stay as they are.
    if (const std::optional<double> xmax = ask_time_axis_end(context_.prompts, settings.dev_xmax)) {
        settings.dev_xmax = *xmax;
        redraw();
    }
}

}  // namespace dalcor
