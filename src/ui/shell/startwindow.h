#pragma once

#include <QMainWindow>

#include <optional>

#include "ui/framework/appcontext.h"
#include "ui/shell/startfile.h"

class QLabel;

// The start window "Form1": sets the records' start values when it opens and offers
// "Disclaimer" (shows or hides the disclaimer) and "Continue" (on to the Results window).
namespace dalcor {

class StartWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit StartWindow(AppContext& context, QWidget* parent = nullptr);

    // The file named on the command line, loaded when "Continue" opens the Results window.
    void set_start_file(std::optional<StartFile> file) { start_file_ = std::move(file); }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void toggle_disclaimer();
    void continue_to_results();

    AppContext& context_;
    std::optional<StartFile> start_file_;
    bool centred_ = false;
};

}  // namespace dalcor
