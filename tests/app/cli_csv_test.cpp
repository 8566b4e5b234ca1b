/*
 * Takes data sets through "import" and "export" and checks the files written, the messages and the
 * exit statuses. Results are compared through the command's own "save", "show" and "analyse", so
 * the tests see a data set as the program reads it back. Files are made in a temporary folder per
 * test, and refusals are also checked for what they leave at the target. Status 64 stands for
 * arguments that are wrong or lacking, 2 for files or data that cannot be used.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

// dalcor-cli import and export: CSV in, ".qv" out, and back.
namespace {

struct CliRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

CliRun run_cli(const QStringList& args) {
    QProcess process;
    process.start(DALCOR_CLI, args);
    CliRun run;
    // The exit code means something only after a normal exit, so it is read past this check. The
    // second wait lets the killed process end before QProcess is destroyed.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return run;  // a crash or a hang shows as status -1
    }
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QString example(const char* name) {
    return QString(DALCOR_EXAMPLES) + "/" + name;
}
QString csv_fixture(const char* name) {
    return QString(DALCOR_FIXTURES) + "/csv/" + name;
}

// A file that cannot be opened gives the same empty result as an empty file, so compare with known
// bytes or check that the file exists.
QByteArray file_bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void put_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // The fatal assertion leaves only this function; the calling test goes on. The file is closed,
    // and so complete, once the function returns.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QJsonObject shown_json(const QString& qv) {
    const CliRun run = run_cli({"show", qv, "--json"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    return QJsonDocument::fromJson(run.out).object();
}

// The way is ".qv" to CSV with "export" and back with "import". The result is compared with the
// output of "save" and not with the example itself, whose bytes need not be laid out as the
// program writes them.
TEST(CliCsv, EachExampleComesBackIdentical) {
    for (const char* name : {"worked-example.qv", "five-groups.qv", "seven-groups-of-fifteen.qv"}) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        const QString csv = dir.filePath("study.csv");
        const QString again = dir.filePath("again.qv");
        const QString saved = dir.filePath("saved.qv");
        const CliRun exported = run_cli({"export", example(name), csv});
        ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
        EXPECT_TRUE(file_bytes(csv).contains("group,animal,time,concentration\r\n"));
        const CliRun imported = run_cli({"import", csv, again});
        ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
        EXPECT_TRUE(imported.out.isEmpty()) << "nothing was substituted";

        // The same bytes as the program writes for the original data set, so the same data set.
        ASSERT_EQ(run_cli({"save", example(name), saved}).status, 0);
        EXPECT_EQ(file_bytes(again), file_bytes(saved));
        const QStringList analyse = {"analyse", "--mrl", "0.5", "--json"};
        const CliRun original = run_cli(analyse + QStringList{example(name)});
        const CliRun round_trip = run_cli(analyse + QStringList{again});
        EXPECT_EQ(original.status, round_trip.status);
        EXPECT_FALSE(original.out.isEmpty());
        // The two runs read files with different paths, so this holds only as long as the output
        // for a single file does not name its path. The check above keeps two empty outputs from
        // passing as equal.
        EXPECT_EQ(original.out, round_trip.out);
    }
}

TEST(CliCsv, CensoredCellsNeedALimitAndFollowTheRule) {
    QTemporaryDir dir;
    const QString in = csv_fixture("semicolon-decimal-comma-bom.csv");
    const QString out = dir.filePath("out.qv");

    // Without a limit there is no value to put in place of the censored cells. The import counts
    // them, names the missing option and leaves no file.
    const CliRun without = run_cli({"import", in, out});
    EXPECT_EQ(without.status, 64);
    EXPECT_TRUE(without.err.contains("3 values below the limit of quantification"))
        << without.err.toStdString();
    EXPECT_TRUE(without.err.contains("--loq")) << without.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));

    // Without --below-loq a censored cell becomes half the limit: 0.05 / 2 = 0.025.
    const CliRun half = run_cli({"import", in, out, "--loq", "0.05"});
    ASSERT_EQ(half.status, 0) << half.err.toStdString();
    EXPECT_EQ(half.out.toStdString(),
              "3 values below the limit of quantification 0.05 were set to 0.025\n");
    QJsonObject json = shown_json(out);
    EXPECT_EQ(json["exp_no"].toString(), "EX 12");
    EXPECT_EQ(json["tissue"].toString(), "Leber");
    EXPECT_EQ(json["group_time"].toArray(), QJsonArray({1, 3, 7}));
    // One replaced value at time 3 and two at time 7 make up the three that the message counts.
    // The measured 0.061 between them keeps its place.
    EXPECT_EQ(json["conc"].toArray().at(1).toArray(), QJsonArray({0.41, 0.37, 0.025}));
    EXPECT_EQ(json["conc"].toArray().at(2).toArray(), QJsonArray({0.025, 0.061, 0.025}));

    // `out` still holds the file of the run before, so this import must also be able to replace an
    // existing target.
    const CliRun limit = run_cli({"import", in, out, "--loq", "0.05", "--below-loq", "limit"});
    ASSERT_EQ(limit.status, 0) << limit.err.toStdString();
    EXPECT_EQ(limit.out.toStdString(),
              "3 values below the limit of quantification 0.05 were set to 0.05\n");

    // Leaving the animals out leaves one animal at time 7: too few for a group.
    const CliRun drop =
        run_cli({"import", in, dir.filePath("drop.qv"), "--loq", "0.05", "--below-loq", "drop"});
    // Status 2 and not 64: the arguments are in order, it is the data left after dropping that
    // cannot be used.
    EXPECT_EQ(drop.status, 2);
    EXPECT_FALSE(drop.err.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("drop.qv")));
}

TEST(CliCsv, StudyTextsFromTheOptionsOrEmpty) {
    QTemporaryDir dir;
    const QString out = dir.filePath("out.qv");
    // The file gives none of the four texts.
    const CliRun run = run_cli({"import", csv_fixture("long-censored.csv"), out, "--loq", "0.05",
                                "--species", "pig", "--experiment", "EX 7"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject json = shown_json(out);
    EXPECT_EQ(json["exp_no"].toString(), "EX 7");
    EXPECT_EQ(json["species"].toString(), "pig");
    EXPECT_EQ(json["exp_date"].toString(), "");
    EXPECT_EQ(json["tissue"].toString(), "");
}

TEST(CliCsv, RefusalsNameTheCellAndKeepTheTarget) {
    QTemporaryDir dir;
    const QString out = dir.filePath("kept.qv");
    // Stands for a file the user already has. A refused import must find the fault before it
    // touches the target, or these bytes would be lost.
    put_file(out, "previous bytes");
    const struct {
        const char* name;
        QByteArray csv;
        const char* reason;
    } cases[] = {
        {"no number", "time,concentration\n1,2\n1,3\n2,x\n2,1\n3,1\n3,2\n", "row 4, column 2"},
        {"zero", "time,concentration\n1,2\n1,0\n2,1\n2,1\n3,1\n3,2\n", "row 3, column 2"},
        {"two groups", "time,concentration\n1,2\n1,3\n2,1\n2,1\n", "3 groups"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString in = dir.filePath("in.csv");
        put_file(in, c.csv);
        const CliRun run = run_cli({"import", in, out});
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
        EXPECT_EQ(file_bytes(out), "previous bytes");
    }
}

TEST(CliCsv, ExitStatuses) {
    QTemporaryDir dir;
    const QString csv = csv_fixture("wide-ragged.csv");
    const QString qv = example("worked-example.qv");
    const QString folder = dir.path();
    // The 64 cases lack a target or give an option a value it does not take. The others are well
    // formed and fail on the disk: a source that does not exist, a target that is a folder, or a
    // target in a folder that does not exist.
    const struct {
        QStringList args;
        int status;
    } cases[] = {
        {{"import", csv}, 64},
        {{"import", csv, dir.filePath("a.qv"), "--loq", "0"}, 64},
        {{"import", csv, dir.filePath("a.qv"), "--loq", "x"}, 64},
        {{"import", csv, dir.filePath("a.qv"), "--below-loq", "third"}, 64},
        {{"import", dir.filePath("none.csv"), dir.filePath("a.qv")}, 2},
        {{"import", csv, folder}, 2},
        {{"export", qv}, 64},
        {{"export", dir.filePath("none.qv"), dir.filePath("a.csv")}, 2},
        {{"export", qv, folder}, 2},
        {{"export", qv, dir.filePath("no-folder/a.csv")}, 2},
    };
    for (const auto& c : cases) {
        const CliRun run = run_cli(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.join(" ").toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << c.args.join(" ").toStdString();
    }
    // Help that was asked for is no error: it goes to standard output with status 0, while the
    // cases above speak on standard error.
    const CliRun help = run_cli({"import", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("left empty")) << help.out.toStdString();
}

}  // namespace
