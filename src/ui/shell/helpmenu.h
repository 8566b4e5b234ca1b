#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "ui/framework/appcontext.h"

class QMenuBar;
class QWidget;

// The "Help" menu at the right end of the Results window's menu bar: "about dalcor", with what
// an assessor writes into a validation record, and "user guide", which opens the installed
// guide in the system's browser, or in the program's own viewer where there is none.
namespace dalcor {

void add_help_menu(QMenuBar* bar, AppContext& context);

// The text of "about dalcor": version, build date, Qt version, where the method comes from,
// the licence.
QString about_text();

// Where the guide may be, in order: beside the installed program (../share/doc/dalcor), then
// the source tree's docs folder, for a program run from its build folder.
QStringList user_guide_places();
// Opens the first of `places` that exists in the browser, or in the program's own viewer (a
// window of `owner`, or one of its own without it) where no browser shows it; says so when none
// of the places holds the guide.
void open_user_guide(AppContext& context, const QStringList& places, QWidget* owner = nullptr);

// What the desktop opens an HTML file with, as far as the program can tell.
enum class HtmlHandler {
    Browser,    // a browser: the guide goes to it
    NoBrowser,  // none, or an application that is no browser (a text editor): the own viewer
    Unknown,    // no freedesktop.org MIME database to ask (xdg-mime is missing): the browser
};
HtmlHandler html_handler();
// Whether a desktop entry's text describes a browser: see html_handler() for the rule.
bool is_browser_entry(const QString& desktop_entry);

// The guide in the program's own viewer (QTextBrowser), a window of `owner` if given.
QWidget* show_guide_viewer(const QString& path, QWidget* owner);

// What opens a URL in the browser and calls its second argument, at once or once it knows, when
// no browser showed it: nothing where html_handler() finds no browser, else xdg-open where there
// is one, else QDesktopServices::openUrl, unless replaced, so that tests open no browser. Returns
// the opener it replaces.
using UrlOpener = std::function<void(const QUrl&, const std::function<void()>&)>;
UrlOpener set_url_opener(UrlOpener opener);
// The program's own opener.
void open_in_browser(const QUrl& url, const std::function<void()>& failed);

// "validation record...": asks for the PDF's name (with the replace question), runs
// `dalcor-cli validate --pdf NAME --json` (`cli` is the dalcor-cli beside the program unless a
// test gives another) and shows its summary line.
void save_validation_record(AppContext& context, const QString& cli = {});

}  // namespace dalcor
