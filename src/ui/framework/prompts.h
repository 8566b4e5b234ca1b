#pragma once

#include <QPoint>
#include <QString>
#include <optional>

#include "analysis/run.h"

// Every message box and input box of the program goes through this interface, so that windows
// never open a dialog themselves and tests can script every answer.
namespace dalcor {

enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

class Prompts {
  public:
    virtual ~Prompts() = default;

    // A modal message box; returns the button chosen (Ok for an OK box).
    virtual MessageAnswer message(const QString& text, const QString& title, MessageIcon icon,
                                  MessageButtons buttons = MessageButtons::Ok) = 0;

    // A modal input box with OK and Cancel; Cancel gives the empty text. `position_twips` places
    // the box's top-left corner on the screen; without it the box is centred.
    virtual QString ask(const QString& prompt, const QString& title, const QString& default_answer,
                        std::optional<QPoint> position_twips = std::nullopt) = 0;

    // A modal save-file box: the file name chosen, or the empty text for Cancel. `filter` is
    // in the form of Qt's file dialogs ("PNG picture (*.png);;SVG picture (*.svg)"). It asks
    // nothing about a file that exists: the caller does, through message(). Without a box of
    // its own the layer asks for the name in an input box.
    virtual QString save_file_name(const QString& title, const QString& suggested,
                                   const QString& filter);

    // The usual refusal: question-mark icon, OK button.
    void show(const UserMessage& m);
};

// The title of input boxes that name none of their own.
QString program_title();

// The width in pixels a message or input box needs for the window manager to show `title` whole
// beside its buttons; QtPrompts makes its boxes at least this wide.
int width_for_title(const QString& title);

// The real prompts: QMessageBox and QInputDialog. Their dialogs carry the object name
// "prompt", so that windows can tell that a prompt (not a window of the program) was active.
class QtPrompts : public Prompts {
  public:
    MessageAnswer message(const QString& text, const QString& title, MessageIcon icon,
                          MessageButtons buttons) override;
    QString ask(const QString& prompt, const QString& title, const QString& default_answer,
                std::optional<QPoint> position_twips) override;
    QString save_file_name(const QString& title, const QString& suggested,
                           const QString& filter) override;
};

}  // namespace dalcor
