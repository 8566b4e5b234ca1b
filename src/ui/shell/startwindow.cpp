#include "ui/shell/startwindow.h"
#include "data/commands/sessioncommands.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QShowEvent>

#include "data/messages.h"
#include "graphics/colours.h"
#include "ui/datasets/filecommands.h"
#include "ui/framework/fonts.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/prompts.h"
#include "ui/framework/twips.h"
#include "ui/framework/windowmessages.h"
#include "ui/framework/windowregistry.h"
#include "ui/shell/startbackground.h"
#include "ui/study/studyentry.h"

namespace dalcor {

StartWindow::StartWindow(AppContext& context, QWidget* parent)
    : QMainWindow(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint),
      context_(context) {
    setObjectName(names::kStartWindow);
    setWindowTitle("start window");
    // Qt takes quit-on-close away from tool windows; closing the start window by its close box
    // must still end the program when it is the last window (the disclaimer does not count).
    setAttribute(Qt::WA_QuitOnClose, true);
    setFont(sans_serif_font());
    QPalette grey = palette();
    grey.setColor(QPalette::Window, kWindowGrey);
    setPalette(grey);

    QAction* disclaimer = menuBar()->addAction("Disclaimer");
    disclaimer->setObjectName(names::kDisclaimer);
    connect(disclaimer, &QAction::triggered, this, &StartWindow::toggle_disclaimer);
    QAction* cont = menuBar()->addAction("Continue");
    cont->setObjectName(names::kContinue);
    connect(cont, &QAction::triggered, this, &StartWindow::continue_to_results);

    auto* background = new StartBackground(this);
    background->setFixedSize(twips_size(9450, 6435));
    setCentralWidget(background);

    auto* label = new QLabel(" WITHDRAWAL-TIME  CALCULATION-PROGRAM  ", background);
    label->setObjectName(names::kLabel1);
    label->setFont(serif_font(12, true, true));
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette text = label->palette();
    text.setColor(QPalette::WindowText, kWindowGrey);
    label->setPalette(text);
    label->adjustSize();
    label->move(twips_to_pixels(3000), twips_to_pixels(360));

    setFixedSize(sizeHint());
    open_start_window(context_.state);
}

void StartWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!centred_) {
        centred_ = true;
        centre_on_screen(this);
    }
}

void StartWindow::toggle_disclaimer() {
    if (dalcor::toggle_disclaimer(context_.state)) {
        context_.windows.open(names::kDisclaimerWindow);
    } else {
        context_.windows.close(names::kDisclaimerWindow);
    }
}

void StartWindow::continue_to_results() {
    dalcor::continue_to_results(context_.state);
    // The Results window opens before this one closes, so that the program never passes through
    // a moment without a window of its own (which would end it).
    context_.windows.open(names::kResultsWindow);
    // The start window is deleted later, so the file's name is taken before it closes; a
    // refused file shows its message over the Results window.
    const std::optional<StartFile> file = start_file_;
    context_.windows.close(names::kStartWindow);
    if (!file) {
        return;
    }
    if (is_study_file_name(file->name)) {
        open_study_file(context_, QDir(file->folder).filePath(file->name));
        return;
    }
    FileCommands files(context_);
    files.open_file();
    // Named on the command line, the file may be one the user mistyped: say which was missing.
    const QString path = QDir::toNativeSeparators(QDir(file->folder).filePath(file->name));
    if (!QFileInfo::exists(path)) {
        context_.prompts.message(QString(messages::kFileDoesNotExist) + '\n' + path,
                                 QString(messages::kProgramMessageBlankTitle),
                                 MessageIcon::Question);
        return;
    }
    files.open_chosen_file(file->folder, file->name);
}

}  // namespace dalcor
