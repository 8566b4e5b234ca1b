#include "ui/shell/helpmenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QStringList>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtGlobal>

#include "data/expected.h"
#include "data/filereader.h"
#include "data/messages.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/prompts.h"
#include "ui/framework/twips.h"
#include "ui/framework/windowmessages.h"

namespace dalcor {

// Where the desktop opens HTML files with an application that is no browser (html_handler()),
// the URL goes to none. Otherwise: QDesktopServices hands a URL to xdg-open where there is one
// and reports success as soon as it has started it; xdg-open fails only afterwards when no
// browser is set up. Started here, its exit status tells. The process has no parent: a browser
// that xdg-open runs in its place may stay open after the program ends.
void open_in_browser(const QUrl& url, const std::function<void()>& failed) {
    if (html_handler() == HtmlHandler::NoBrowser) {
        failed();
        return;
    }
    const QString xdg_open = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdg_open.isEmpty()) {
        if (!QDesktopServices::openUrl(url)) {
            failed();
        }
        return;
    }
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, failed](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             failed();
                             process->deleteLater();
                         }
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0) {
                             failed();
                         }
                         process->deleteLater();
                     });
    process->start(xdg_open, {url.toString(QUrl::FullyEncoded)});
}

namespace {

// The static inside the function is built on first use, whatever the order in which other globals
// are initialised, and each caller gets a reference to the same opener.
UrlOpener& url_opener() {
    static UrlOpener opener = open_in_browser;
    return opener;
}

// The compiler's __DATE__ ("Mar  7 2026") as 2026-03-07.
QString build_date() {
    // __DATE__ pads a one-digit day with a second blank. simplified() reduces it to one, so "Mar
    // 7 2026" splits into the three parts "Mar", "7" and "2026" and not into four.
    const QString date = QString::fromLatin1(__DATE__).simplified();
    const QStringList parts = date.split(' ');
    static const QStringList months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (parts.size() != 3 || !months.contains(parts[0])) {
        return date;
    }
    // The month's index counts from 0, so "Mar" is found at 2 and becomes 3; width 2 with the fill
    // "0" gives "03", and day 7 gives "07".
    return QStringLiteral("%1-%2-%3")
        .arg(parts[2])
        .arg(months.indexOf(parts[0]) + 1, 2, 10, QChar('0'))
        .arg(parts[1].toInt(), 2, 10, QChar('0'));
}

// qVersion() tells the library loaded at run time, QT_VERSION_STR the headers compiled against.
// With a shared Qt the two can differ, and then both are shown.
QString qt_version_text() {
    const QString running = QString::fromLatin1(qVersion());
    const QString built = QStringLiteral(QT_VERSION_STR);
    if (running == built) {
        return running;
    }
    return QStringLiteral("%1 (built with %2)").arg(running, built);
}

constexpr const char* kValidationTitle = "validation record";
// In milliseconds, so two minutes: the longest that run_validation waits for the program before it
// kills it.
constexpr int kValidationWaitMs = 120000;

struct ValidationRun {
    QString summary;
    bool passed = false;
};

// Runs dalcor-cli validate: its summary line and verdict, or why there is none.
Expected<ValidationRun, QString> run_validation(const QString& cli, const QString& pdf) {
    QProcess process;
    process.start(
        cli, {QStringLiteral("validate"), QStringLiteral("--pdf"), pdf, QStringLiteral("--json")});
    // False means that the program ran out of time or never started. After a kill the second wait
    // lets the process end before its object is destroyed.
    if (!process.waitForFinished(kValidationWaitMs)) {
        process.kill();
        process.waitForFinished();
        return unexpected_value(QStringLiteral("the validation cannot be run: %1 (%2)")
                                    .arg(cli, process.errorString()));
    }
    // Output that is not JSON gives a null document and so an empty object, which the check for
    // "summary" below then catches; no separate parse check is needed.
    const QJsonObject record = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    // Exit codes 0 and 1 are both accepted as long as a summary came with them; the verdict is
    // read from "pass". A code of 2 or more counts as no record, and what the program wrote to
    // standard error becomes the explanation.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() > 1 ||
        !record.contains(QStringLiteral("summary"))) {
        return unexpected_value(
            QStringLiteral("the validation record was not written: %1")
                .arg(QString::fromUtf8(process.readAllStandardError()).trimmed()));
    }
    // A record without "pass", or with something other than a boolean there, reads as not passed.
    return ValidationRun{record.value(QStringLiteral("summary")).toString(),
                         record.value(QStringLiteral("pass")).toBool()};
}

}  // namespace

void save_validation_record(AppContext& context, const QString& cli) {
    QString suggested = QDir::home().filePath(
        QStringLiteral("dalcor-validation-%1.pdf").arg(QDate::currentDate().toString(Qt::ISODate)));
    QString path;
    for (;;) {
        path = context.prompts.choose_file(FileChoice::Save, QString(kValidationTitle), suggested,
                                           QStringLiteral("PDF file (*.pdf)"));
        if (path.isEmpty()) {
            return;
        }
        // When the user declines to replace a file, the dialog opens again with the name just
        // chosen and not with the dated default. Cancelling the dialog is the way out without a
        // record.
        suggested = path;
        if (may_replace(context.prompts, path)) {
            break;
        }
    }
    const QString program =
        cli.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath("dalcor-cli") : cli;
    const Expected<ValidationRun, QString> run = run_validation(program, path);
    if (!run || run->summary.isEmpty()) {
        context.prompts.message(run ? QString() : run.error(), QString(kValidationTitle),
                                MessageIcon::Question);
        return;
    }
    // The saved path is shown for a failed validation too, since its record was written all the
    // same; the verdict changes just the icon.
    context.prompts.message(QStringLiteral("%1\n\nThe record is saved as %2.")
                                .arg(run->summary, QFileInfo(path).absoluteFilePath()),
                            QString(kValidationTitle),
                            run->passed ? MessageIcon::Information : MessageIcon::Question);
}

// The three texts are inserted by one arg call, so a "%1" inside one of them would not be replaced
// in turn. The "%" of "95 %" has no digit after it and stays as it is.
QString about_text() {
    return QStringLiteral(
               "dalcor %1\n"
               "built %2 with Qt %3\n"
               "\n"
               "Withdrawal times of veterinary medicines from residue depletion studies.\n"
               "\n"
               "Method: the log-linear regression of residue concentrations on time; the "
               "withdrawal time is the first time at which the one-sided upper tolerance limit "
               "(95 % confidence) lies below the MRL. This is the linear regression approach "
               "of the CVMP note for guidance on the approach towards harmonisation of "
               "withdrawal periods (EMEA/CVMP/036/95), published by the European Medicines "
               "Agency. The program is an aid to that calculation and has no legal status.\n"
               "\n"
               "Licence: GPL-3.0-or-later, the GNU General Public License, version 3 or "
               "later. There is NO WARRANTY, to the extent permitted by law.")
        .arg(QStringLiteral(DALCOR_VERSION), build_date(), qt_version_text());
}

// cleanPath resolves ".." in the text alone and does not look at the disk; whether a place exists
// is tested in open_user_guide.
QStringList user_guide_places() {
    const QDir program_folder(QCoreApplication::applicationDirPath());
    return {QDir::cleanPath(program_folder.filePath(QStringLiteral(DALCOR_GUIDE_RELATIVE))),
            QDir::cleanPath(QStringLiteral(DALCOR_SOURCE_DOCS "/user-guide.html"))};
}

// A browser is told apart from the other applications that open HTML files by what its desktop
// entry declares: it opens web addresses (x-scheme-handler/http or https), which a text editor
// never declares, and it has a window of its own: an entry with Terminal=true (vim, or a text
// browser such as w3m) runs in a terminal, which xdg-open waits for, so that the program would
// say nothing until the terminal closes. Only the [Desktop Entry] group counts.
bool is_browser_entry(const QString& desktop_entry) {
    bool in_entry = false;
    bool web = false;
    bool terminal = false;
    for (const QString& raw : desktop_entry.split('\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith('[')) {
            in_entry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!in_entry) {
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals < 0) {
            continue;
        }
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("MimeType")) {
            const QStringList types = value.split(';', Qt::SkipEmptyParts);
            web = types.contains(QLatin1String("x-scheme-handler/http")) ||
                  types.contains(QLatin1String("x-scheme-handler/https"));
        } else if (key == QLatin1String("Terminal")) {
            terminal = value == QLatin1String("true");
        }
    }
    return web && !terminal;
}

// xdg-open opens a local HTML file with the default application of text/html, which
// `xdg-mime query default text/html` names (a desktop entry such as "firefox.desktop"); that
// entry is looked up in the applications folders of XDG_DATA_HOME and XDG_DATA_DIRS.
HtmlHandler html_handler() {
    const QString xdg_mime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdg_mime.isEmpty()) {
        return HtmlHandler::Unknown;
    }
    QProcess query;
    query.start(xdg_mime,
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished();
        return HtmlHandler::Unknown;
    }
    const QString id = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    if (id.isEmpty()) {
        return HtmlHandler::NoBrowser;
    }
    const QString entry_path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    if (entry_path.isEmpty()) {
        return HtmlHandler::NoBrowser;
    }
    const auto entry = read_file_bytes(QFile::encodeName(entry_path).toStdString());
    if (!entry) {
        return HtmlHandler::NoBrowser;
    }
    return is_browser_entry(QString::fromUtf8(entry->data(), static_cast<qsizetype>(entry->size())))
               ? HtmlHandler::Browser
               : HtmlHandler::NoBrowser;
}

QWidget* show_guide_viewer(const QString& path, QWidget* owner) {
    QWidget* viewer = owner ? owner->findChild<QWidget*>(names::kGuideViewer) : nullptr;
    if (!viewer) {
        viewer = new QWidget(owner, Qt::Window);
        viewer->setObjectName(names::kGuideViewer);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->setWindowTitle(QStringLiteral("user guide"));
        auto* layout = new QVBoxLayout(viewer);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* text = new QTextBrowser(viewer);
        text->setObjectName(names::kGuideText);
        // Links within the guide are followed here; web addresses go to the desktop.
        text->setOpenExternalLinks(true);
        layout->addWidget(text);
        auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), viewer);
        QObject::connect(close, &QShortcut::activated, viewer, &QWidget::close);
        QSize size(820, 760);
        if (const QScreen* screen = viewer->screen()) {
            size = size.boundedTo(screen->availableGeometry().size() * 0.9);
        }
        viewer->resize(size);
        centre_on_screen(viewer);
    }
    auto* text = viewer->findChild<QTextBrowser*>(names::kGuideText);
    text->setSource(QUrl::fromLocalFile(path));
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    text->setFocus();
    return viewer;
}

void open_user_guide(AppContext& context, const QStringList& places, QWidget* owner) {
    for (const QString& place : places) {
        const QFileInfo guide(place);
        if (!guide.isFile() || !guide.isReadable()) {
            continue;
        }
        // Where no browser shows it, the program's own viewer does; the window that asked may
        // have closed by the time xdg-open says so.
        const QString path = guide.absoluteFilePath();
        const QPointer<QWidget> asked(owner);
        url_opener()(QUrl::fromLocalFile(path),
                     [path, asked] { show_guide_viewer(path, asked.data()); });
        return;
    }
    context.prompts.message(QString(messages::kGuideNotInstalled).arg(places.join('\n')),
                            QString(messages::kProgramMessageTitle), MessageIcon::Question);
}

// The old opener is moved out before the new one takes its place, so a caller can put it back by
// passing the returned value in again.
UrlOpener set_url_opener(UrlOpener opener) {
    UrlOpener previous = std::move(url_opener());
    url_opener() = std::move(opener);
    return previous;
}

void add_help_menu(QMenuBar* bar, AppContext& context) {
    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    help->setObjectName(QString(names::kHelpMenu));
    QAction* about = help->addAction(QStringLiteral("about dalcor"));
    about->setObjectName(QString(names::kAbout));
    QObject::connect(about, &QAction::triggered, bar, [&context] {
        context.prompts.message(about_text(), QString(messages::kAboutTitle),
                                MessageIcon::Information);
    });
    QAction* guide = help->addAction(QStringLiteral("user guide"));
    guide->setObjectName(QString(names::kUserGuide));
    QObject::connect(guide, &QAction::triggered, bar, [&context, bar] {
        open_user_guide(context, user_guide_places(), bar->window());
    });
    QAction* validation = help->addAction(QStringLiteral("validation record..."));
    validation->setObjectName(QStringLiteral("validation_record"));
    QObject::connect(validation, &QAction::triggered, bar,
                     [&context] { save_validation_record(context); });
}

}  // namespace dalcor
