#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "analysis/run.h"
#include "graphics/plotpictures.h"
#include "print/qt/printoutcome.h"
#include "ui/framework/appcontext.h"

class QWidget;

// The print commands of the Results window and the plot windows: refusals and outcomes are
// shown through the prompts layer, the documents go to the program's printer or to a PDF file.
namespace dalcor {

class Canvas;
class PrintLayout;

class PrintCommands {
  public:
    explicit PrintCommands(AppContext& context);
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

    AppContext& context_;
    std::unique_ptr<PrintSetup> own_setup_;  // used when the context shares none
};

}  // namespace dalcor
