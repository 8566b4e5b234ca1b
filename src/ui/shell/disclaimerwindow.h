#pragma once

#include <QStringList>
#include <QWidget>

#include "ui/framework/appcontext.h"

// The disclaimer "Form3": a frameless window that the user can neither move nor close, with the
// disclaimer text drawn line by line into its picture box "Picture1".
namespace dalcor {

class DrawingSurface;

class DisclaimerWindow : public QWidget {
    Q_OBJECT
  public:
    explicit DisclaimerWindow(AppContext& context, QWidget* parent = nullptr);

    // The lines of the disclaimer, in order; an empty text is an empty line.
    static const QStringList& lines();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void draw_text();

    DrawingSurface* picture_ = nullptr;
    bool centred_ = false;
};

}  // namespace dalcor
