/*
 * Follows a file named on the command line from the argument list to the loaded data set. The
 * first two tests check the argument reading alone: once by calling read_start_arguments, once by
 * starting the built program as a child process and reading its exit code and error output. The
 * fixture then passes such a result to the start window, triggers "Continue" and hands back the
 * Results window that opens. Its tests judge the outcome by the shared state, by the recorded
 * prompts and by what the Results window shows. The file must be set before "Continue" is
 * triggered.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "ui/framework/objectnames.h"
#include "ui/plots/drawingsurface.h"
#include "ui/shell/resultswindow.h"
#include "ui/shell/startfile.h"
#include "ui/shell/startwindow.h"
#include "uifixture.h"

// `dalcor FILE.qv`: the start window as always, and "Continue" loads the file as "open file"
// and a double-click on it would.
namespace dalcor::test {
namespace {

TEST(StartArguments, NameAFileOrAUsageError) {
    const QString home = QStringLiteral("/home/vet/studies");
    struct Case {
        QStringList arguments;
        QString folder;  // empty: no file
        QString name;
        QString error;  // the start of the usage error, empty when none
    };
    // A relative name is resolved against home and the path is tidied: "../calf/liver.QV" from
    // /home/vet/studies gives the folder /home/vet/calf, and the name keeps its capitals. After
    // "--" a leading dash belongs to a file name, and a lone "-" is a name too. An empty argument
    // is an error, while no argument at all is none.
    const Case cases[] = {
        {{}, "", "", ""},
        {{"pig.qv"}, home, "pig.qv", ""},
        {{"../calf/liver.QV"}, "/home/vet/calf", "liver.QV", ""},
        {{"/data/a b/x.qv"}, "/data/a b", "x.qv", ""},
        {{"--", "-odd.qv"}, home, "-odd.qv", ""},
        {{"-"}, home, "-", ""},
        {{"--frobnicate"}, "", "", "dalcor: unrecognized option '--frobnicate'\n"},
        {{"-x", "a.qv"}, "", "", "dalcor: unrecognized option '-x'\n"},
        {{"a.qv", "b.qv"}, "", "", "dalcor: extra operand 'b.qv'\n"},
        {{""}, "", "", "dalcor: the file name is empty\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const StartArguments start = read_start_arguments(c.arguments, home);
        if (!c.error.isEmpty()) {
            // Only the start is compared, because the hint to try --help follows the specific
            // message.
            EXPECT_TRUE(start.error.startsWith(c.error)) << start.error.toStdString();
            EXPECT_TRUE(start.error.endsWith("Try 'dalcor --help' for more information.\n"));
            EXPECT_FALSE(start.file);
            continue;
        }
        EXPECT_TRUE(start.error.isEmpty()) << start.error.toStdString();
        // An expected name stands for an expected file, so the first case, with no arguments, must
        // give neither an error nor a file.
        ASSERT_EQ(start.file.has_value(), !c.name.isEmpty());
        if (start.file) {
            EXPECT_EQ(start.file->folder, c.folder);
            EXPECT_EQ(start.file->name, c.name);
        }
    }
}

// The usage errors come before QApplication, which without a display would end the program with a
// plugin message and status 134; Qt's own options are no usage error.
TEST(StartArguments, UsageErrorsNeedNoDisplay) {
    // The program is looked for in the folder that holds DALCOR_CLI.
    const QString dalcor = QFileInfo(QStringLiteral(DALCOR_CLI)).dir().filePath("dalcor");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the child's copy of the environment loses these. QT_QPA_PLATFORM has to go as well,
    // since a platform set there for the test run would let the child start without a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(name);
    }
    struct Case {
        QStringList arguments;
        int status;
        QString error;
    };
    // "-platform" takes "offscreen" as its value, so the complaint must be about "--bogus" and not
    // about an extra operand. "--version" must also finish without a display and write nothing to
    // standard error.
    const Case cases[] = {
        {{"--bogus"}, 64, "dalcor: unrecognized option '--bogus'\n"},
        {{"-platform", "offscreen", "--bogus"}, 64, "dalcor: unrecognized option '--bogus'\n"},
        {{"--style=fusion", "a.qv", "b.qv"}, 64, "dalcor: extra operand 'b.qv'\n"},
        {{"--version"}, 0, ""},
    };
    for (const Case& c : cases) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(dalcor, c.arguments);
        // This is also false when the program could not be started, so the test stops here instead
        // of reading the results of a process that never ran.
        ASSERT_TRUE(process.waitForFinished(20000)) << c.arguments.join(' ').toStdString();
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // The exit code means something only after a normal exit, so a crash is told apart first.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_EQ(process.exitCode(), c.status) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(c.error.isEmpty() ? err.isEmpty() : err.startsWith(c.error))
            << err.toStdString();
    }
}

class StartFileTest : public UiFixture {
  protected:
    // The start window given `file`, then "Continue"; returns the Results window.
    ResultsWindow* continue_with(const QString& file) {
        auto* form1 = qobject_cast<StartWindow*>(windows.open(names::kStartWindow));
        // A fatal ASSERT returns without a value and does not compile in a function that returns a
        // pointer, so the helper uses EXPECT and its callers assert on the result.
        EXPECT_NE(form1, nullptr);
        // The current folder is read at this moment, so a test that passes a relative name must
        // change folder before calling the helper.
        const StartArguments start = read_start_arguments({file}, QDir::currentPath());
        EXPECT_TRUE(start.error.isEmpty());
        form1->set_start_file(start.file);
        // What the user left from an earlier data set must not survive the opening.
        state.settings.factor = 2.5;
        state.settings.log_cmax = 7;
        form1->findChild<QAction*>(names::kContinue)->trigger();
        flush_deletes();
        EXPECT_FALSE(windows.is_open(names::kStartWindow));
        return windows.find_as<ResultsWindow>(names::kResultsWindow);
    }

    static QString field(ResultsWindow* results, const char* box) { return results->field(box); }
};

TEST_F(StartFileTest, ContinueLoadsTheFileAsOpenFileWould) {
    // A relative name, as typed in a shell in the examples folder.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(DALCOR_EXAMPLES));
    ResultsWindow* results = continue_with("worked-example.qv");
    // The current folder belongs to the whole process, so it is put back before the next ASSERT
    // can leave the test and carry the change into other tests.
    QDir::setCurrent(previous);
    ASSERT_NE(results, nullptr);

    EXPECT_TRUE(prompts.records().empty());
    // The name was given relative, but the state must hold the full path with the platform's
    // separators.
    EXPECT_EQ(state.data.path,
              QDir::toNativeSeparators(QDir(DALCOR_EXAMPLES).filePath("worked-example.qv"))
                  .toStdString());
    EXPECT_EQ(state.flags.file_loaded, FileLoaded::Once);
    EXPECT_FALSE(state.flags.start_state);
    EXPECT_TRUE(state.flags.path_holds_data);
    // The helper set the factor to 2.5 and log_cmax to 7 just before "Continue", so 1.0 and 3 can
    // only come from a reset during the opening.
    EXPECT_EQ(state.settings.factor, 1.0);
    EXPECT_EQ(state.settings.log_cmax, 3);
    EXPECT_EQ(state.settings.percentile, Percentile::P95);
    EXPECT_EQ(field(results, names::kText18), "worked-example.qv");
    EXPECT_EQ(field(results, names::kText14), QString::number(state.data.ntot));
    EXPECT_EQ(field(results, names::kText15), QString::number(state.data.gtot));
    // Without this, the comparison of the count shown with the count stored would also pass for a
    // data set with nothing in it.
    EXPECT_GT(state.data.ntot, 0);
    EXPECT_FALSE(results->picture()->canvas().display_list().empty());
    // The lists of "open file" were hidden again by the opening of the file.
    EXPECT_TRUE(results->findChild<QWidget*>(names::kFile1)->isHidden());
}

TEST_F(StartFileTest, RefusedFileGivesTheOpenFileMessageAndAnEmptyWindow) {
    QTemporaryDir folder;
    QFile bad(folder.filePath("bad.qv"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("E\r\nD\r\nS\r\nT\r\n 6 \r\n");
    // Closing writes the buffered bytes out, so the program reads the complete file.
    bad.close();
    struct Case {
        QString file;
        QString message;
    };
    // Three ways to fail: no such file, a file whose content is refused, and a folder in place of
    // a file. For the folder only the first word of the message is fixed.
    const Case cases[] = {
        {folder.filePath("missing.qv"),
         "file does not exist\n" + QDir::toNativeSeparators(folder.filePath("missing.qv"))},
        {folder.filePath("bad.qv"), "file is not a valid data file!!!"},
        {folder.path(), "file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // The fixture lives through all cases, so the count of one message below holds only if the
        // earlier records are dropped.
        prompts.clear_records();
        ResultsWindow* results = continue_with(c.file);
        ASSERT_NE(results, nullptr);
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_TRUE(prompts.messages().front().startsWith(c.message))
            << prompts.messages().front().toStdString();
        EXPECT_EQ(prompts.last_message()->title, "program message");
        EXPECT_EQ(state.data.ntot, 0);
        EXPECT_EQ(state.flags.file_loaded, FileLoaded::Never);
        EXPECT_TRUE(state.flags.start_state);
        EXPECT_EQ(field(results, names::kText14), "");
        EXPECT_TRUE(results->picture()->canvas().display_list().empty());
        // The next case opens the start window anew, so this case's windows must be gone first.
        windows.close_all();
        flush_deletes();
    }
}

}  // namespace
}  // namespace dalcor::test
