#include <QApplication>

#include "data/records.h"
#include "ui/appcontext.h"
#include "ui/prompts.h"
#include "ui/windowfactories.h"
#include "ui/windowregistry.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    dalcor::AppState state;
    dalcor::QtPrompts prompts;
    dalcor::WindowRegistry windows;
    dalcor::AppContext context{state, prompts, windows, nullptr};
    dalcor::register_windows(context);
    windows.open("Form1");
    return app.exec();
}
