#pragma once

#include <QWidget>

#include "ui/framework/appcontext.h"

// "data corrected for Factor" (`invoer1a`): the data set as the analysis uses it, every raw
// concentration multiplied by the current factor. A view filled once when it opens; nothing
// typed into it is read.
namespace dalcor {

class DataGrid;

class CorrectedDataWindow : public QWidget {
    Q_OBJECT

  public:
    explicit CorrectedDataWindow(AppContext& context, QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void fill();
    void ok();

    AppContext& context_;
    DataGrid* grid_ = nullptr;
};

}  // namespace dalcor
