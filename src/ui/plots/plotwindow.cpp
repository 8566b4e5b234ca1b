#include "ui/plots/plotwindow.h"

#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <cmath>

#include "data/limits.h"
#include "data/records.h"
#include "ui/framework/appcontext.h"
#include "ui/framework/colours.h"
#include "ui/framework/fonts.h"
#include "ui/framework/printcommands.h"
#include "ui/framework/prompts.h"
#include "ui/framework/twips.h"
#include "ui/framework/windowregistry.h"
#include "ui/plots/drawingsurface.h"

namespace dalcor {

namespace {

// A number in the user's regional format, as a default answer that reads back to the value.
QString locale_text(double value) {
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

// Asks "enter Tmax" until the answer is a time above 0 and at most kMaxTmax; nothing when the
// user cancels.
std::optional<double> ask_for_time_axis_end(Prompts& prompts, double current) {
    const QString title = QStringLiteral("program-message");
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
        const QString text = value && *value > kMaxTmax
                                 ? QStringLiteral("Tmax must be >0 and at most 100000!!!")
                                 : QStringLiteral("Tmax must be >0!!!");
        prompts.message(text, title, MessageIcon::Question, MessageButtons::Ok);
    }
}

}  // namespace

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
    surface_->setObjectName(QStringLiteral("client"));
    surface_->set_text_font(sans_serif_font(8.25, true));
    setCentralWidget(surface_);

    // Only the printing of the window's image uses it.
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("Picture1"));
    picture_->hide();
}

void PlotWindow::redraw() {
    surface_->clear();
    draw();
}

void PlotWindow::on_focus() {
    centre_on_screen(this);
    redraw();
}

void PlotWindow::set_client_size(int width, int height) {
    resize(twips_size(width, height) + QSize(0, menuBar()->sizeHint().height()));
    centre_on_screen(this);
}

QMenu* PlotWindow::add_menu(const char* name, const QString& title) {
    QMenu* menu = menuBar()->addMenu(title);
    menu->setObjectName(name);
    return menu;
}

QAction* PlotWindow::add_entry(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

void PlotWindow::add_print_entry(QMenu* menu, const char* name, const QString& caption,
                                 const QString& document_name) {
    connect(add_entry(menu, name, caption), &QAction::triggered, this, [this, document_name] {
        PrintCommands(context_).print_plot(surface_, picture_, document_name);
    });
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
            close();
        } else {
            on_focus();
        }
    }
    return QMainWindow::event(event);
}

std::optional<double> locale_number(const QString& text) {
    bool ok = false;
    const double value = QLocale::system().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

void PlotWindow::ask_time_axis_end(double& end) {
    const auto busy = command_scope();
    if (const std::optional<double> value = ask_for_time_axis_end(context_.prompts, end)) {
        end = *value;
        redraw();
    }
}

void close_stale_plots(AppContext& context) {
    if (results_match_data(context.state)) {
        return;
    }
    for (const char* name : {"Plot1", "Plot2", "Form2", "Summary"}) {
        context.windows.close(QString::fromLatin1(name));
    }
}

}  // namespace dalcor
