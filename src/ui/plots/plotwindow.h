#pragma once

#include <QMainWindow>
#include <QScopedValueRollback>
#include <QString>
#include <optional>

#include "data/commands/recordchange.h"
#include "graphics/plotpictures.h"
#include "ui/framework/numberentry.h"

class QAction;
class QMenu;

// What the three plot windows share: a grey window whose client area is a drawing surface in the
// bold window font, the print and "Back" entries, and what happens when the window becomes the
// active window: a plot whose run no longer belongs to the data in memory closes itself, any other
// reacts to its new focus.
namespace dalcor {

struct AppContext;
class DrawingSurface;

class PlotWindow : public QMainWindow {
    Q_OBJECT
  public:
    // The client area the plot is drawn on; printing replays its canvas.
    DrawingSurface* drawing_surface() const { return surface_; }

    // Clears the client area and draws the plot.
    void redraw();

  protected:
    PlotWindow(AppContext& context, const QString& name, const QString& caption, QWidget* parent);

    AppContext& context() const { return context_; }

    // Draws the whole plot over what the surface holds.
    virtual void draw() = 0;
    // The window became the active window while its run still matches the data and none of its
    // commands runs: by default it is centred and redrawn.
    virtual void on_focus();

    // Sizes the window so that its client area below the menu bar is width x height twips, and
    // centres it.
    void set_client_size(int width, int height);

    // A menu on the menu bar and an entry of a menu, each carrying its name as object name.
    QMenu* add_menu(const char* name, const QString& title);
    static QAction* add_entry(QMenu* menu, const char* name, const QString& caption);
    // The "Print" menu every plot window has: "print setup", "print plot" (the drawing of the
    // client area as the document `document_name`; `print_name` is the entry's object name) and
    // "save picture..." (the plot drawn afresh as a PNG, SVG or PDF file).
    QMenu* add_print_menu(const char* menu_name, const char* print_name,
                          const QString& document_name, PlotPicture kind);
    // "Back" on the menu bar: closes the window.
    void add_back(const char* name);

    // The "enter Tmax" command for the end of a time axis: asks until the answer is a time above
    // 0 and at most kMaxTmax, showing why an answer is refused, then stores it with `command`
    // and redraws; Cancel or an empty answer changes nothing.
    using AxisCommand = CommandOutcome (*)(AppState&, double);
    void ask_time_axis_end(double current, AxisCommand command);

    // Holds while a command of the window runs: the activation that follows its own input and
    // message boxes is not a new focus, and the command draws what it changes itself.
    [[nodiscard]] QScopedValueRollback<bool> command_scope() {
        return QScopedValueRollback<bool>(in_command_, true);
    }

    bool event(QEvent* event) override;

  private:
    AppContext& context_;
    DrawingSurface* surface_ = nullptr;
    bool in_command_ = false;
};

// Closes the plot windows and the summary when the last run no longer belongs to the data set and
// factor in memory, so that no window on the screen pairs one data set with another's results.
void close_stale_plots(AppContext& context);
// Closes the plots and the summary, whatever their run.
void close_run_windows(AppContext& context);

}  // namespace dalcor
