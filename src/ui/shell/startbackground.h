#pragma once

#include <QWidget>

// The start window's background picture: a faint probability plot (probability grid, axes and
// points scattered about a straight line) on a dark ground, drawn by the program itself.
namespace dalcor {

class StartBackground : public QWidget {
    Q_OBJECT
  public:
    explicit StartBackground(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace dalcor
