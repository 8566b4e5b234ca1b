#pragma once

#include <QWidget>

#include "ui/framework/appcontext.h"

class QLineEdit;

// "Genral Data Input" (`Invoer2`): edits the four experiment texts of the data set and saves
// the data set at once, times and concentrations with a trailing blank.
namespace dalcor {

class GeneralDataDialog : public QWidget {
    Q_OBJECT

  public:
    explicit GeneralDataDialog(AppContext& context, QWidget* parent = nullptr);

  private:
    void ok();
    void cancel();
    void close_dialog();

    AppContext& context_;
    QLineEdit* exp_no_ = nullptr;    // Text10
    QLineEdit* exp_date_ = nullptr;  // Text11
    QLineEdit* species_ = nullptr;   // Text12
    QLineEdit* tissue_ = nullptr;    // Text13
};

}  // namespace dalcor
