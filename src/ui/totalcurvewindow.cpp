/*
 * Builds a window around one drawing surface and ties its menus to the shared state: the commands
 * for texts and scales write into that state, and redraw paints the plot from it alone. Two paths
 * lead to drawing, the window becoming active and a command that has taken an answer. They meet in
 * one flag, because a prompt opened by a text or scale command gives the focus back while the
 * command still runs. The number helpers read and write the system's regional format, and the
 * prompt for the time axis needs only a Prompts object and a start value.
 */
#include "ui/totalcurvewindow.h"

#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <cmath>

#include "data/limits.h"
#include "ui/appcontext.h"
#include "ui/colours.h"
#include "ui/drawingsurface.h"
#include "ui/fonts.h"
#include "ui/printcommands.h"
#include "ui/prompts.h"
#include "ui/totalcurvedrawing.h"
#include "ui/twips.h"

namespace dalcor {

namespace {

// The object name lets other code find the action independently of its caption, which may change.
QAction* add_entry(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

}  // namespace

std::optional<double> locale_number(const QString& text) {
    bool ok = false;
    const double value = QLocale::system().toDouble(text.trimmed(), &ok);
    // The finite test keeps out infinities and NaN, so callers can compare the value or round it
    // down without testing again.
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

QString locale_text(double value) {
    QLocale locale = QLocale::system();
    // Without group separators and with 15 significant digits, 1000 stays free of a separator and
    // 0.1 shows as 0.1 rather than with a tail of binary digits.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

std::optional<double> ask_time_axis_end(Prompts& prompts, double current) {
    const QString title = QStringLiteral("program-message");
    // Only an empty answer or a value in range ends the loop. Each new round offers `current`
    // again, not the answer just refused.
    for (;;) {
        const QString answer =
            prompts.ask(QStringLiteral("enter Tmax"), program_title(), locale_text(current));
        if (answer.isEmpty()) {
            return std::nullopt;
        }
        const std::optional<double> value = locale_number(answer);
        if (value && *value > 0 && *value <= kMaxTmax) {
            return value;
        }
        // Only a number above the limit gets the first text. Text that is no number gets the
        // second, as do 0 and -5.
        const QString text = value && *value > kMaxTmax
                                 ? QStringLiteral("Tmax must be >0 and at most 100000!!!")
                                 : QStringLiteral("Tmax must be >0!!!");
        prompts.message(text, title, MessageIcon::Question, MessageButtons::Ok);
    }
}

TotalCurveWindow::TotalCurveWindow(AppContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context) {
    setObjectName(QStringLiteral("Plot1"));
    setWindowTitle(QStringLiteral("Total Curve "));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, kWindowGrey);
    setPalette(grey);

    surface_ = new DrawingSurface(this);
    surface_->setObjectName(QStringLiteral("client"));
    surface_->setFont(sans_serif_font(8.25, true));
    surface_->set_text_font(sans_serif_font(8.25, true));
    setCentralWidget(surface_);

    // Two controls that only the printing of the window's image uses.
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("Picture1"));
    picture_->hide();
    // No pointer to this widget is kept: it can be found by its object name, and the window
    // deletes it as its parent.
    auto* dialog = new QWidget(this);
    dialog->setObjectName(QStringLiteral("CMDialog1"));
    dialog->hide();

    build_menus();
    // The menu bar takes its height from the window, so that height is added to leave the surface
    // the full 9465 by 5820 twips. The menus must exist by now, or the size hint would not count
    // them.
    resize(twips_size(9465, 5820) + QSize(0, menuBar()->sizeHint().height()));
    centre_on_screen(this);
    redraw();
}

void TotalCurveWindow::build_menus() {
    QMenuBar* bar = menuBar();

    QMenu* text = bar->addMenu(QStringLiteral("Text"));
    text->setObjectName(QStringLiteral("plot_text"));
    // The three text entries share edit_text. Each passes a pointer to the member of PlotTexts it
    // changes, with the position and prompt that belong to it.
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

    // Printing connects to these entries.
    QMenu* print = bar->addMenu(QStringLiteral("Print"));
    print->setObjectName(QStringLiteral("plot_print"));
    // A new PrintCommands is made for each click, so the object itself carries nothing over from
    // the setup to the print.
    connect(add_entry(print, "print_setup", QStringLiteral("print setup")), &QAction::triggered,
            this, [this] { PrintCommands(context_).print_setup(this); });
    connect(add_entry(print, "print_plot", QStringLiteral("print plot")), &QAction::triggered, this,
            [this] {
                PrintCommands(context_).print_plot(drawing_surface(), picture(),
                                                   QStringLiteral("total-curve"));
            });

    QMenu* scales = bar->addMenu(QStringLiteral("Scales"));
    scales->setObjectName(QStringLiteral("plot_scales"));
    connect(add_entry(scales, "plot_xmax", QStringLiteral("x-max")), &QAction::triggered, this,
            &TotalCurveWindow::ask_xmax);
    connect(add_entry(scales, "plot_ymax", QStringLiteral("y-max ")), &QAction::triggered, this,
            &TotalCurveWindow::ask_ymax);

    QAction* back = bar->addAction(QStringLiteral("Back"));
    back->setObjectName(QStringLiteral("back_form2"));
    connect(back, &QAction::triggered, this, &QWidget::close);
}

void TotalCurveWindow::redraw() {
    // Drawing adds to what is already on the surface, so without clearing the old curve would stay
    // under the new one.
    surface_->clear();
    draw_total_curve(*surface_, context_.state);
}

bool TotalCurveWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        on_activated();
    }
    // The event is passed on in every case, also after on_activated has closed the window, so that
    // Qt's own handling still takes place.
    return QMainWindow::event(event);
}

void TotalCurveWindow::on_activated() {
    if (in_command_) {
        return;
    }
    // A plot never shows results of a run on other data than those in memory.
    if (!results_match_data(context_.state)) {
        // Returning right after the close keeps redraw from drawing results that belong to other
        // data.
        close();
        return;
    }
    centre_on_screen(this);
    redraw();
}

void TotalCurveWindow::edit_text(std::string PlotTexts::*text, QPointF position,
                                 const QString& prompt) {
    // The guard puts the flag back on every way out, early returns included. A plain assignment
    // could leave it set, and the window would then ignore each later activation.
    const QScopedValueRollback busy(in_command_, true);
    std::string& current = context_.state.texts.*text;
    // The old text is drawn over itself in another colour before the prompt opens. This must come
    // before `current` is overwritten, since only the old wording covers the same strokes.
    surface_->set_foreground(palette_colour(15));
    plot::put_text(*surface_, position.x(), position.y(), QString::fromStdString(current));
    // An empty answer is stored like any other and leaves the text blank, whereas the scale
    // commands keep their old value then.
    current = context_.prompts.ask(prompt, program_title(), QString::fromStdString(current))
                  .toStdString();
    surface_->set_foreground(palette_colour(0));
    plot::put_text(*surface_, position.x(), position.y(), QString::fromStdString(current));
}

void TotalCurveWindow::ask_xmax() {
    const QScopedValueRollback busy(in_command_, true);
    AnalysisSettings& settings = context_.state.settings;
    if (const std::optional<double> tmax = ask_time_axis_end(context_.prompts, settings.tmax)) {
        // This is the setting itself and not a copy for the plot, so a new axis end also reaches
        // the next analysis that reads tmax.
        settings.tmax = *tmax;
        redraw();
    }
}

void TotalCurveWindow::ask_ymax() {
    const QScopedValueRollback busy(in_command_, true);
    AnalysisSettings& settings = context_.state.settings;
    const QString answer = context_.prompts.ask(QStringLiteral("enter log Cmax"), program_title(),
                                                QString::number(settings.log_cmax));
    if (answer.isEmpty()) {
        return;
    }
    const std::optional<double> value = locale_number(answer);
    // Only whole numbers are kept: 4.7 becomes 4, while 0.5 becomes 0 and is refused. Text that is
    // no number also becomes 0 and shares that message.
    const double n = value ? std::floor(*value) : 0;
    if (!(n > 0) || n > kMaxLogCmax) {
        const QString text =
            n > kMaxLogCmax
                ? QStringLiteral("log Cmax must be >0 and at most %1!!!").arg(kMaxLogCmax)
                : QStringLiteral("log Cmax must be >0!!!");
        context_.prompts.message(text, QStringLiteral("program-message"), MessageIcon::Question,
                                 MessageButtons::Ok);
        // A refusal ends the command with the old value in place; unlike the time axis prompt,
        // this one does not ask again.
        return;
    }
    // The cast comes after the range test because converting a double too large for an int is
    // undefined.
    settings.log_cmax = static_cast<int>(n);
    redraw();
}

}  // namespace dalcor
