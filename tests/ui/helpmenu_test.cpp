/*
 * Checks the help menu of the results window: its entries, the about box, and the way the user
 * guide is looked up and handed to a browser. The fixture puts a recording opener in place of the
 * program's URL opener, so a chosen entry leaves its URL in one list and its messages in the
 * recorded prompts, and the tests compare the two. The last test installs the program's real
 * opener instead and runs it against a fake xdg-open, with the environment changed for its
 * duration.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "ui/framework/mnemonics.h"
#include "ui/framework/objectnames.h"
#include "ui/shell/helpmenu.h"
#include "ui/shell/resultswindow.h"
#include "uifixture.h"

namespace dalcor::test {
namespace {

class HelpMenuTest : public UiFixture {
  protected:
    HelpMenuTest() {
        // The opener that was in force is kept for the destructor. The new one records the URL
        // before it reports a failure, so a refused URL is still counted in the list.
        previous_opener_ =
            set_url_opener([this](const QUrl& url, const std::function<void()>& failed) {
                opened.append(url);
                if (!browser_answers) {
                    failed();
                }
            });
        results = open_as<ResultsWindow>(names::kResultsWindow);
    }
    // The recording opener holds a pointer to this fixture, so it must be out of use before the
    // fixture is gone. This also undoes the opener that the last test installs.
    ~HelpMenuTest() override { set_url_opener(std::move(previous_opener_)); }

    // This one-argument form hides the fixture's own trigger, which is why the call inside names
    // UiFixture.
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
    EXPECT_EQ(shown_caption(help->title()), "Help");
    const QList<QAction*> entries = help->actions();
    // The size is asserted, not just expected, because the lines below index the list up to 2.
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
    // Without a multiline option "^" matches only at the start of the whole text, so the version
    // has to be the first line, as in "dalcor 1.2.3".
    EXPECT_TRUE(
        box.text.contains(QRegularExpression(QStringLiteral("^dalcor \\d+\\.\\d+\\.\\d+\n"))));
    // The build date in ISO form, then the Qt the program runs with.
    EXPECT_TRUE(box.text.contains(
        QRegularExpression(QStringLiteral("\nbuilt \\d{4}-\\d\\d-\\d\\d with Qt "))));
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

TEST_F(HelpMenuTest, UserGuideTakesTheFirstPlaceThatHoldsIt) {
    QTemporaryDir installed;
    const QString guide = installed.filePath("user-guide.html");
    QFile file(guide);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The first place does not exist and the second is a folder that does. Only the third is a
    // file, so a lookup that merely asked whether the path exists would stop one place too early.
    open_user_guide(context, {installed.filePath("nothing.html"), installed.path(), guide});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(guide));
    EXPECT_TRUE(prompts.records().empty());
}

TEST_F(HelpMenuTest, MissingGuideOrNoBrowserIsSaid) {
    QTemporaryDir folder;
    const QString missing = folder.filePath("user-guide.html");
    // With no place holding the guide, the opener is never called, and the message ends with the
    // path that was tried.
    open_user_guide(context, {missing});
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0], "the user guide is not installed!!!\n" + missing);
    EXPECT_TRUE(opened.isEmpty());

    // From here the guide is found but the opener reports failure. The list of URLs was still
    // empty, so its one entry below comes from this step.
    browser_answers = false;
    prompts.clear_records();
    trigger(names::kUserGuide);
    ASSERT_EQ(opened.size(), 1);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith(
        "the user guide cannot be shown: no browser opened it!!!\n"));
    EXPECT_EQ(prompts.last_message()->title, "program-message");
}

// xdg-open starts, then finds no browser: its exit status is the only sign, and it is said; a
// missing xdg-open leaves QDesktopServices, which finds no browser on an empty PATH either.
TEST_F(HelpMenuTest, AnXdgOpenThatFailsOrIsMissingIsSaid) {
    set_url_opener(open_in_browser);
    QTemporaryDir bin;
    const auto fake_xdg_open = [&bin](const QByteArray& script) {
        QFile file(bin.filePath("xdg-open"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("#!/bin/sh\n" + script);
        file.close();
        // The script has to be executable, or it could not be started as a program.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    // PATH holds nothing but the temporary folder, which keeps the machine's own xdg-open and
    // browsers out of reach. The script still runs, since /bin/sh is given by its full path and
    // echo and exit are built into the shell.
    qputenv("PATH", QFile::encodeName(bin.path()));
    qunsetenv("BROWSER");
    const QString ran = bin.filePath("ran");
    const struct {
        const char* name;
        QByteArray script;  // empty: no xdg-open
        bool said;
    } cases[] = {
        {"no browser behind xdg-open", "echo >\"" + QFile::encodeName(ran) + "\"; exit 3\n", true},
        {"a browser opened it", "echo >\"" + QFile::encodeName(ran) + "\"; exit 0\n", false},
        {"no xdg-open", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker left by the case before would end the wait below at once, and a leftover script
        // would spoil the case without xdg-open.
        QFile::remove(ran);
        QFile::remove(bin.filePath("xdg-open"));
        if (!c.script.isEmpty()) {
            fake_xdg_open(c.script);
        }
        prompts.clear_records();
        trigger(names::kUserGuide);
        if (!c.script.isEmpty()) {
            // The marker proves that the script ran, so silence in the second case means a success
            // reported by exit 0 and not a script that never started.
            ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ran); }, 5000));
        }
        // The exit status comes through the event loop shortly after the script ran.
        const bool said =
            QTest::qWaitFor([this] { return !prompts.messages().isEmpty(); }, c.said ? 5000 : 300);
        // A message ends the wait early, while its absence shows only once the full 300 ms have
        // passed.
        EXPECT_EQ(said, c.said);
        if (said) {
            ASSERT_EQ(prompts.messages().size(), 1);
            EXPECT_TRUE(prompts.messages()[0].startsWith(
                "the user guide cannot be shown: no browser opened it!!!\n"));
            EXPECT_TRUE(prompts.messages()[0].endsWith("user-guide.html"));
        }
    }
    qputenv("PATH", path);
    // qgetenv gives an empty array for an unset variable too, so BROWSER then stays unset.
    if (!browser.isEmpty()) {
        qputenv("BROWSER", browser);
    }
}

}  // namespace
}  // namespace dalcor::test
