/*
 * Exercises the help menu of the Results window: its entries, the about box, the search for the
 * user guide and the choice between a browser and the program's own viewer. In the simpler tests a
 * recording opener stands in for the browser, so URLs are collected and nothing is started. The
 * last two tests install the real opener and steer it with shell scripts and desktop files in
 * temporary folders that replace PATH and, in one of them, the XDG data folders. These settings
 * belong to the whole process, so they are saved first and put back at the end.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include "ui/framework/mnemonics.h"
#include "ui/framework/objectnames.h"
#include "ui/shell/helpmenu.h"
#include "ui/shell/resultswindow.h"
#include "uifixture.h"

namespace dalcor::test {
namespace {

// Replaces the process-wide URL opener for the length of a test. The recorder notes the URL and,
// when browser_answers is false, reports failure at once from within the call, which is the signal
// that brings up the viewer.
class HelpMenuTest : public UiFixture {
  protected:
    HelpMenuTest() {
        previous_opener_ =
            set_url_opener([this](const QUrl& url, const std::function<void()>& failed) {
                opened.append(url);
                if (!browser_answers) {
                    failed();
                }
            });
        results = open_as<ResultsWindow>(names::kResultsWindow);
    }
    // The recorder captures this, so it must be taken out before the fixture is gone.
    ~HelpMenuTest() override { set_url_opener(std::move(previous_opener_)); }

    // Hides the inherited trigger that takes a window, hence the qualified call.
    void trigger(const char* name) { UiFixture::trigger(results, name); }

    ResultsWindow* results = nullptr;
    QList<QUrl> opened;
    bool browser_answers = true;

  private:
    UrlOpener previous_opener_;
};

TEST_F(HelpMenuTest, HelpIsTheLastMenuWithAboutAndUserGuide) {
    const QList<QAction*> bar = results->menuBar()->actions();
    ASSERT_FALSE(bar.isEmpty());
    QMenu* help = bar.back()->menu();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->objectName(), "help");
    // The title is compared through shown_caption, as the user reads it, without mnemonic marks.
    EXPECT_EQ(shown_caption(help->title()), "Help");
    const QList<QAction*> entries = help->actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0]->objectName(), "about");
    EXPECT_EQ(entries[0]->text(), "about dalcor");
    EXPECT_EQ(entries[1]->objectName(), "user_guide");
    EXPECT_EQ(entries[1]->text(), "user guide");
    EXPECT_EQ(entries[2]->objectName(), "validation_record");
    EXPECT_EQ(entries[2]->text(), "validation record...");
}

TEST_F(HelpMenuTest, AboutNamesVersionBuildQtLicenceAndMethod) {
    trigger(names::kAbout);
    ASSERT_EQ(prompts.messages().size(), 1);
    const PromptRecord& box = *prompts.last_message();
    EXPECT_EQ(box.title, "about dalcor");
    EXPECT_EQ(box.icon, MessageIcon::Information);
    // Without the multiline option ^ matches just the start of the text, so the version, in a form
    // like "dalcor 1.2.3", must be the whole first line.
    EXPECT_TRUE(
        box.text.contains(QRegularExpression(QStringLiteral("^dalcor \\d+\\.\\d+\\.\\d+\n"))));
    // The build date in ISO form, then the Qt the program runs with.
    EXPECT_TRUE(box.text.contains(
        QRegularExpression(QStringLiteral("\nbuilt \\d{4}-\\d\\d-\\d\\d with Qt "))));
    // qVersion() is the version of the Qt library loaded at run time, which can differ from the
    // one compiled against.
    EXPECT_TRUE(box.text.contains(QString::fromLatin1(qVersion())));
    for (const char* part :
         {"GPL-3.0-or-later", "log-linear regression", "one-sided upper tolerance limit",
          "EMEA/CVMP/036/95", "European Medicines Agency", "no legal status"}) {
        EXPECT_TRUE(box.text.contains(QLatin1String(part))) << part;
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(HelpMenuTest, UserGuideOpensTheGuideOfTheSourceTreeFromTheBuildFolder) {
    trigger(names::kUserGuide);
    EXPECT_TRUE(prompts.records().empty());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].isLocalFile());
    EXPECT_TRUE(opened[0].toLocalFile().endsWith("/docs/user-guide.html"));
    EXPECT_TRUE(QFile::exists(opened[0].toLocalFile()));
    // The installed place comes first: share/doc/dalcor beside the program's bin folder.
    EXPECT_TRUE(user_guide_places().front().endsWith("/share/doc/dalcor/user-guide.html"));
}

// The three places are a missing file, an existing folder and the guide itself. The folder shows
// that mere existence is not enough: the place must be a file. The guide is left empty, as its
// content plays no part in the search.
TEST_F(HelpMenuTest, UserGuideTakesTheFirstPlaceThatHoldsIt) {
    QTemporaryDir installed;
    const QString guide = installed.filePath("user-guide.html");
    QFile file(guide);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    open_user_guide(context, {installed.filePath("nothing.html"), installed.path(), guide});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(guide));
    EXPECT_TRUE(prompts.records().empty());
}

// The guide in the program's own viewer: the window of the Results window, or its own.
QTextBrowser* viewer_text(QWidget* owner) {
    QWidget* viewer = nullptr;
    if (owner) {
        // A child is found even while hidden, so callers that care about visibility check it
        // themselves. The result is null as long as no viewer has been made.
        viewer = owner->findChild<QWidget*>(names::kGuideViewer);
    } else {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            // Top-level widgets can linger after being closed, so without an owner a hidden viewer
            // does not count.
            if (top->objectName() == names::kGuideViewer && top->isVisible()) {
                viewer = top;
            }
        }
    }
    return viewer ? viewer->findChild<QTextBrowser*>(names::kGuideText) : nullptr;
}

TEST_F(HelpMenuTest, MissingGuideIsSaidAndNoBrowserShowsItInTheOwnViewer) {
    QTemporaryDir folder;
    const QString missing = folder.filePath("user-guide.html");
    open_user_guide(context, {missing});
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0], "the user guide is not installed!!!\n" + missing);
    EXPECT_TRUE(opened.isEmpty());

    // From here the guide exists but the opener reports failure. The one URL in opened shows that
    // the browser was tried before the viewer, and that no message is shown when the viewer takes
    // over.
    browser_answers = false;
    prompts.clear_records();
    trigger(names::kUserGuide);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(prompts.records().empty());
    QTextBrowser* text = viewer_text(results);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->window()->isVisible());
    EXPECT_EQ(text->source(), opened[0]);
    EXPECT_TRUE(text->toPlainText().contains("withdrawal"));
    // Asked again, the same viewer comes to the front.
    trigger(names::kUserGuide);
    EXPECT_EQ(results->findChildren<QTextBrowser*>().size(), 1);
    QApplication::setActiveWindow(text->window());
    QTest::keyClick(text, Qt::Key_Escape);
    // The text widget is used after Escape, so closing must hide the viewer and not delete it on
    // the spot.
    EXPECT_FALSE(text->window()->isVisible());
}

// xdg-open opens an HTML file with the desktop's default application for text/html, which
// xdg-mime names: a browser gets the guide, anything else (a text editor, a terminal program,
// none at all) leaves it to the own viewer without starting it.
TEST_F(HelpMenuTest, OnlyABrowserIsHandedTheGuide) {
    QTemporaryDir data;
    ASSERT_TRUE(QDir(data.path()).mkpath("applications"));
    // Writes a file into the data folder, replacing an older one. The execute permission is for
    // the scripts among them; desktop files do not need it.
    const auto write = [&data](const QString& name, const QByteArray& bytes) {
        QFile file(data.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    // The one entry that counts as a browser: it handles web addresses as well as HTML and does
    // not run in a terminal.
    write("applications/firefox.desktop",
          "[Desktop Entry]\nName=Firefox\nExec=firefox %u\n"
          "MimeType=text/html;x-scheme-handler/http;x-scheme-handler/https;\n");
    // Claims http too, but Terminal=true rules it out.
    write("applications/vim.desktop",
          "[Desktop Entry]\nName=Vim\nExec=vim %F\nTerminal=true\n"
          "MimeType=text/html;text/plain;x-scheme-handler/http;\n");
    // The https type stands in an action's group, so a reader that ignored group headings would
    // wrongly take this editor for a browser.
    write("applications/editor.desktop",
          "[Desktop Entry]\nName=Editor\nExec=editor %F\nMimeType=text/plain;text/html;\n"
          "[Desktop Action web]\nMimeType=x-scheme-handler/https;\n");
    write("applications/w3m.desktop",
          "[Desktop Entry]\nName=w3m\nExec=w3m %u\nTerminal=true\n"
          "MimeType=text/html;x-scheme-handler/https;\n");
    const QByteArray saved[] = {qgetenv("PATH"), qgetenv("XDG_DATA_HOME"),
                                qgetenv("XDG_DATA_DIRS")};
    // With PATH reduced to this folder the system's own xdg-mime and xdg-open cannot be found. The
    // scripts still run, since they name /bin/sh in full and use commands built into the shell.
    // The data folders are redirected likewise, so an installed firefox.desktop cannot answer for
    // the one written here.
    qputenv("PATH", QFile::encodeName(data.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(data.path()));
    const struct {
        const char* answer;  // what xdg-mime names; null: no xdg-mime at all
        HtmlHandler handler;
    } cases[] = {
        {"firefox.desktop", HtmlHandler::Browser},
        {"vim.desktop", HtmlHandler::NoBrowser},
        {"editor.desktop", HtmlHandler::NoBrowser},
        {"w3m.desktop", HtmlHandler::NoBrowser},
        {"gone.desktop", HtmlHandler::NoBrowser},
        {"", HtmlHandler::NoBrowser},
        {nullptr, HtmlHandler::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "no xdg-mime");
        // Removed for each case, or the null case would still find the script of the case before
        // it. That case expects Unknown, which is kept apart from a handler known to be no
        // browser.
        QFile::remove(data.filePath("xdg-mime"));
        if (c.answer) {
            // The script exits with 2 unless it is called with exactly "query default text/html",
            // so a wrong query does not get the name.
            write("xdg-mime",
                  QByteArray("#!/bin/sh\n[ \"$*\" = \"query default text/html\" ] || exit 2\n"
                             "echo ") +
                      c.answer + "\n");
        }
        EXPECT_EQ(html_handler(), c.handler);
    }
    // With a text editor behind xdg-mime, the program's own opener starts nothing and the viewer
    // shows the guide.
    write("xdg-mime", "#!/bin/sh\necho vim.desktop\n");
    // If it were run, this script would leave a file named after itself with ".ran" added; the
    // absence of that file proves that nothing was started.
    write("xdg-open", "#!/bin/sh\necho >\"$0.ran\"\n");
    set_url_opener(open_in_browser);
    trigger(names::kUserGuide);
    EXPECT_NE(viewer_text(results), nullptr);
    EXPECT_FALSE(QFile::exists(data.filePath("xdg-open.ran")));
    EXPECT_TRUE(prompts.records().empty());
    const char* names_[] = {"PATH", "XDG_DATA_HOME", "XDG_DATA_DIRS"};
    for (int i = 0; i < 3; ++i) {
        // qgetenv gives an empty array for an unset variable, so such a variable is removed again
        // instead of being set to nothing.
        if (saved[i].isEmpty()) {
            qunsetenv(names_[i]);
        } else {
            qputenv(names_[i], saved[i]);
        }
    }
}

// xdg-open starts, then finds no browser: its exit status is the only sign, and the viewer shows
// the guide; a missing xdg-open leaves QDesktopServices, which finds no browser on an empty PATH
// either.
TEST_F(HelpMenuTest, AnXdgOpenThatFailsOrIsMissingLeavesTheGuideToTheViewer) {
    set_url_opener(open_in_browser);
    QTemporaryDir bin;
    const auto fake_xdg_open = [&bin](const QByteArray& script) {
        QFile file(bin.filePath("xdg-open"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("#!/bin/sh\n" + script);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    // This folder has no xdg-mime, so the handler is Unknown, as in the test above; xdg-open must
    // still be tried then.
    qputenv("PATH", QFile::encodeName(bin.path()));
    // Qt's own search for a browser may follow BROWSER, which would upset the case without
    // xdg-open.
    qunsetenv("BROWSER");
    const QString ran = bin.filePath("ran");
    const struct {
        const char* name;
        QByteArray script;  // empty: no xdg-open
        bool viewer;
    } cases[] = {
        {"no browser behind xdg-open", "echo >\"" + QFile::encodeName(ran) + "\"; exit 3\n", true},
        {"a browser opened it", "echo >\"" + QFile::encodeName(ran) + "\"; exit 0\n", false},
        {"no xdg-open", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The mark left by the previous script would end the wait below before the new one has
        // run.
        QFile::remove(ran);
        QFile::remove(bin.filePath("xdg-open"));
        if (!c.script.isEmpty()) {
            fake_xdg_open(c.script);
        }
        // The Results window keeps its viewer between requests, and viewer_text would find the old
        // one: the second case, which expects none, would then fail because of the first. Deleting
        // null does nothing, so the first pass needs no check.
        delete results->findChild<QWidget*>(names::kGuideViewer);
        trigger(names::kUserGuide);
        if (!c.script.isEmpty()) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ran); }, 5000));
        }
        // The exit status comes through the event loop shortly after the script ran.
        const bool shown = QTest::qWaitFor([this] { return viewer_text(results) != nullptr; },
                                           c.viewer ? 5000 : 300);
        // A viewer that is due has up to 5 seconds and ends the wait as soon as it exists. That
        // none comes can be seen just by waiting, so that case takes the full 300 ms.
        EXPECT_EQ(shown, c.viewer);
        EXPECT_TRUE(prompts.records().empty());
    }
    qputenv("PATH", path);
    if (!browser.isEmpty()) {
        qputenv("BROWSER", browser);
    }
}

}  // namespace
}  // namespace dalcor::test
