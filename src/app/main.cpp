#include <QApplication>
#include <iostream>

#include "data/records.h"
#include "print/qt/printsetup.h"
#include "startoptions.h"
#include "ui/framework/appcontext.h"
#include "ui/framework/prompts.h"
#include "ui/framework/windowfactories.h"
#include "ui/framework/windowregistry.h"

int main(int argc, char** argv) {
    // Before QApplication, which would need a display.
    if (auto status = dalcor::answer_information_options(argc, argv, std::cout)) {
        return *status;
    }
    QApplication app(argc, argv);
    dalcor::AppState state;
    dalcor::QtPrompts prompts;
    dalcor::WindowRegistry windows;
    dalcor::PrintSetup printing;
    dalcor::AppContext context{state, prompts, windows, &printing};
    dalcor::register_windows(context);
    windows.open("Form1");
    return app.exec();
}
