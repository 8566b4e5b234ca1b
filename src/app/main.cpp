#include <QApplication>
#include <QDir>
#include <iostream>

#include "data/records.h"
#include "print/qt/printsetup.h"
#include "startoptions.h"
#include "ui/framework/appcontext.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/prompts.h"
#include "ui/framework/windowfactories.h"
#include "ui/framework/windowregistry.h"
#include "ui/shell/startfile.h"
#include "ui/shell/startwindow.h"

namespace {
// As dalcor-cli answers a command line it cannot use (sysexits' EX_USAGE).
constexpr int kUsageError = 64;
}  // namespace

int main(int argc, char** argv) {
    // Before QApplication, which would need a display.
    if (auto status = dalcor::answer_information_options(argc, argv, std::cout)) {
        return *status;
    }
    // The program's own arguments are checked before QApplication too: without a display it
    // would end the program before a usage error could be said.
    QStringList own;
    for (const std::string& argument : dalcor::without_qt_options(argc, argv)) {
        own.append(QString::fromLocal8Bit(argument));
    }
    if (const auto early = dalcor::read_start_arguments(own, QDir::currentPath());
        !early.error.isEmpty()) {
        std::cerr << early.error.toStdString();
        return kUsageError;
    }
    QApplication app(argc, argv);
    // QApplication has taken its own options (-platform, -style, ...) out of the arguments.
    const dalcor::StartArguments start =
        dalcor::read_start_arguments(app.arguments().mid(1), QDir::currentPath());
    if (!start.error.isEmpty()) {
        std::cerr << start.error.toStdString();
        return kUsageError;
    }
    dalcor::AppState state;
    dalcor::QtPrompts prompts;
    dalcor::WindowRegistry windows;
    dalcor::PrintSetup printing;
    dalcor::AppContext context{state, prompts, windows, &printing};
    dalcor::register_windows(context);
    if (auto* form1 =
            qobject_cast<dalcor::StartWindow*>(windows.open(dalcor::names::kStartWindow))) {
        form1->set_start_file(start.file);
    }
    return app.exec();
}
