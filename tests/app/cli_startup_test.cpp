/*
 * Runs the built dalcor-cli as a child process with the dynamic loader's logging switched on, then
 * searches that log for Qt library names. Commands that write no PDF must end with status 0 and a
 * log free of libQt6, while a listing written as a PDF must bring libQt6Gui into the log. The last
 * test uses the same launcher but looks only at status and standard output.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

// dalcor-cli starts in about a millisecond because it loads no Qt library: only the commands
// that write PDF files run the helper that does. The dynamic loader's own log tells.
namespace {

const QString kExample = QStringLiteral(DALCOR_EXAMPLES "/worked-example.qv");

struct LoaderRun {
    int status = -1;
    QByteArray out;
    QByteArray libraries;  // the loader's log (standard error)
};

LoaderRun run_logged(const QStringList& args) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The loader writes this log to standard error. Child processes inherit the variable by
    // default, so the libraries of a helper can appear in the same log.
    environment.insert("LD_DEBUG", "libs");
    process.setProcessEnvironment(environment);
    process.start(DALCOR_CLI, args);
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and this function
    // returns a LoaderRun.
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(CliStartup, CommandsWithoutPdfLoadNoQt) {
    QTemporaryDir dir;
    const QStringList cases[] = {
        {"show", kExample},
        {"show", kExample, "--json"},
        {"save", kExample, dir.filePath("copy.qv")},
        {"analyse", kExample, "--mrl", "0.5", "--json"},
        {"analyse", kExample, kExample, "--mrl", "0.5", "--json", "--jobs", "2"},
        {"listing", kExample, "--text"},
        {"report", kExample, "--mrl", "0.5", "--text"},
        {"analyse", "--help"},
        {"--version"},
    };
    for (const QStringList& args : cases) {
        const LoaderRun run = run_logged(args);
        EXPECT_EQ(run.status, 0) << args.join(' ').toStdString();
        // Without this check a loader that ignores LD_DEBUG would give an empty log, and the
        // search for libQt6 below would pass without proving anything.
        ASSERT_TRUE(run.libraries.contains("calling init")) << "no loader log";
        EXPECT_FALSE(run.libraries.contains("libQt6")) << args.join(' ').toStdString();
    }
}

TEST(CliStartup, PdfCommandsRunTheHelperWithQt) {
    QTemporaryDir dir;
    const LoaderRun run = run_logged({"listing", kExample, "--pdf", dir.filePath("l.pdf")});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.libraries.contains("libQt6Gui"));
}

TEST(CliStartup, HelpAndVersionInTheUsualStyle) {
    const LoaderRun version = run_logged({"--version"});
    EXPECT_TRUE(QRegularExpression("^dalcor-cli \\d+\\.\\d+\\.\\d+\nCopyright ")
                    .match(QString::fromUtf8(version.out))
                    .hasMatch())
        << version.out.toStdString();
    for (const char* command : {"show", "save", "analyse", "listing", "report"}) {
        const LoaderRun help = run_logged({command, "--help"});
        EXPECT_EQ(help.status, 0) << command;
        // The space after the command ends its name, so a longer name with the same beginning does
        // not match.
        EXPECT_TRUE(help.out.startsWith("Usage: dalcor-cli " + QByteArray(command) + " "))
            << help.out.toStdString();
        EXPECT_TRUE(help.out.contains("-h, --help")) << command;
    }
    const LoaderRun overview = run_logged({"--help"});
    EXPECT_EQ(overview.status, 0);
    EXPECT_TRUE(overview.out.contains("  analyse FILE.qv... --mrl X"));
}

}  // namespace
