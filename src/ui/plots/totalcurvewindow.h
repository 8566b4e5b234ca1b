#pragma once

#include <QPointF>
#include <QString>
#include <string>

#include "data/records.h"
#include "ui/plots/plotwindow.h"

// The total curve window "Total Curve ": the total curve plot of the last run with the current
// settings, its three free texts and the two scale commands. It is centred and redrawn each time
// it becomes the active window.
namespace dalcor {

class TotalCurveWindow : public PlotWindow {
    Q_OBJECT
  public:
    explicit TotalCurveWindow(AppContext& context, QWidget* parent = nullptr);

  protected:
    void draw() override;

  private:
    void build_menus();
    void edit_text(std::string PlotTexts::*text, QPointF position, const QString& prompt);
    void ask_ymax();
};

}  // namespace dalcor
