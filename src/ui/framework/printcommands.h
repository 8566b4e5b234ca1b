#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "analysis/run.h"
#include "graphics/plotpictures.h"
#include "print/qt/printoutcome.h"
#include "print/qt/printservice.h"
#include "ui/framework/appcontext.h"

class QWidget;

// The print commands of the Results window and the plot windows: refusals and outcomes are
// shown through the prompts layer, the documents go to the program's printer or to a PDF file.
// The print service is asked on a thread of its own while the window goes on answering: after a
// moment a dialog says that the program waits, and its Cancel (or a wait of PrintSetup's
// give_up_ms) sends the printout to a PDF file instead. A job sent to a queue is reported in the
// window's status bar.
namespace dalcor {

class Canvas;
class PrintLayout;

class PrintCommands {
  public:
    // `window` is the window whose command this is: its status bar reports jobs sent, and the
    // wait dialog stands over it (the active window when none is given).
    explicit PrintCommands(AppContext& context, QWidget* window = nullptr);
    ~PrintCommands();

    // "print setup": the system's printer dialog; cancelling changes nothing.
    void print_setup(QWidget* parent);
    // "print file": the data listing.
    void print_file();
    // "print report": the two-part analysis report.
    void print_report();
    // "print plot": replays the drawing the window shows (its whole inner area) on one portrait
    // page, as large as it fits with its proportions kept: vector drawing, never a screen grab.
    void print_plot(const Canvas& drawing, const QString& document_name);
    // "print assessment report": the report with the plots, refused as "print report" is; on
    // the printer, or as a PDF/A file.
    void print_assessment();
    // "print study report..." of the study window: the study report of the file at
    // `study_path`, as dalcor-cli study-report writes it, on the printer or as a PDF/A file.
    void print_study_report(const QString& study_path);
    // "save picture...": asks for a file name (.png, .svg or .pdf) and saves the plot there,
    // drawn afresh at the file's resolution.
    void save_picture(PlotPicture kind);
    // The same for a drawing made elsewhere (the plots of a study's tissues), proposed as
    // `kind_name` beside `data_path`.
    void save_drawing(const Canvas& drawing, const QString& kind_name, const QString& data_path);

    // How long the print service may take before the wait dialog shows.
    static constexpr int kWaitDialogAfterMs = 400;

  private:
    PrintSetup& setup();
    void show_outcome(const PrintOutcome& outcome);
    // False when the printout would replace an existing file chosen with "Print to File" and
    // the user neither agreed ("file exists: replace it?") nor gave another name.
    bool may_print_to_file();
    // False after showing `refusal`, else as may_print_to_file.
    bool may_print(const std::optional<UserMessage>& refusal);
    // The listing or the report, as `write` lays it out.
    void print_text(void (*write)(const AppState&, PrintLayout&), const QString& document_name);
    // Runs the window thread's event loop until `answered` holds (see the namespace comment).
    WaitEnd wait_for_service(const std::function<bool()>& answered, const QString& what,
                             int give_up_ms);

    AppContext& context_;
    QWidget* window_;
    std::unique_ptr<PrintSetup> own_setup_;  // used when the context shares none
};

// Shows `text` in the status bar of `window` (a main window) until the next such text, adding
// the bar below the client area and growing the window by its height, so that the client area
// keeps its size.
void show_in_status_bar(QWidget* window, const QString& text);

}  // namespace dalcor
