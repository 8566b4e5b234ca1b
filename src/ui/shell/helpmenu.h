#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "ui/framework/appcontext.h"

class QMenuBar;

// The "Help" menu at the right end of the Results window's menu bar: "about dalcor", with what
// an assessor writes into a validation record, and "user guide", which opens the installed
// guide in the system's browser.
namespace dalcor {

void add_help_menu(QMenuBar* bar, AppContext& context);

// The text of "about dalcor": version, build date, Qt version, where the method comes from,
// the licence.
QString about_text();

// Where the guide may be, in order: beside the installed program (../share/doc/dalcor), then
// the source tree's docs folder, for a program run from its build folder.
QStringList user_guide_places();
// Opens the first of `places` that exists; says so when none does or it cannot be shown.
void open_user_guide(AppContext& context, const QStringList& places);

// What opens a URL: QDesktopServices::openUrl unless replaced, so that tests open no browser.
// Returns the opener it replaces.
using UrlOpener = std::function<bool(const QUrl&)>;
UrlOpener set_url_opener(UrlOpener opener);

// "validation record...": asks for the PDF's name (with the replace question), runs
// `dalcor-cli validate --pdf NAME --json` (`cli` is the dalcor-cli beside the program unless a
// test gives another) and shows its summary line.
void save_validation_record(AppContext& context, const QString& cli = {});

}  // namespace dalcor
