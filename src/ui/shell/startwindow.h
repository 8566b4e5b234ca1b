#pragma once

#include <QMainWindow>

#include "ui/framework/appcontext.h"

class QLabel;

// The start window "Form1": sets the records' start values when it opens and offers
// "Disclaimer" (shows or hides the disclaimer) and "Continue" (on to the Results window).
namespace dalcor {

class StartWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit StartWindow(AppContext& context, QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void toggle_disclaimer();
    void continue_to_results();

    AppContext& context_;
    bool centred_ = false;
};

}  // namespace dalcor
