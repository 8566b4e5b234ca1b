#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "graphics/canvas.h"

// A picture of the study window: the decision picture above the table, the chosen tissue's
// total curve beside it, what moves its period above the sensitivity tables. A drawing is drawn
// afresh at the view's size whenever that changes (its texts keep their size), a finished
// picture is fitted into the view with its proportions kept; while a picture is being worked out
// the view says so instead.
namespace dalcor {

class StudyPictureView : public QWidget {
    Q_OBJECT
  public:
    explicit StudyPictureView(const char* name, QWidget* parent = nullptr);

    // Drawn afresh at the view's size by `draw`.
    void set_drawing(std::function<void(Canvas&)> draw);
    // A picture of its own size, fitted in.
    void set_picture(const Canvas& picture);
    // No picture: `text` in its place ("working out the pictures...", or why there is none).
    void set_message(const QString& text);

    bool has_picture() const { return fitted_.has_value() || static_cast<bool>(draw_); }
    const QString& message() const { return message_; }
    // What the view shows, at its present size for a drawing: tests read it, printing replays it.
    const Canvas& canvas() const;

    QSize sizeHint() const override { return {480, 260}; }
    QSize minimumSizeHint() const override { return {160, 100}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::function<void(Canvas&)> draw_;
    std::optional<Canvas> fitted_;
    mutable Canvas drawn_;
    mutable bool drawn_valid_ = false;
    QString message_;
};

}  // namespace dalcor
