#include <QApplication>

#include "data/records.h"
#include "print/qt/printsetup.h"
#include "ui/framework/appcontext.h"
#include "ui/framework/prompts.h"
#include "ui/framework/windowfactories.h"
#include "ui/framework/windowregistry.h"

int main(int argc, char** argv) {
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
