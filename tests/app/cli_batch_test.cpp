/*
 * Runs dalcor-cli as a child process and checks how analyse treats several files in one command.
 * Output must come in the order the files were named, whatever the number of jobs, and a file that
 * cannot be read or a run that stops must not hold back the others. The expected JSON is derived
 * from a run of each file alone, so the tests compare the program with itself and hold no stored
 * results. The exit status tells the cases apart: 0 for success, 1 for a stopped run, 2 for an
 * unreadable file and 64 for a usage error.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct CliRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

CliRun cli(const QStringList& args) {
    QProcess process;
    process.start(DALCOR_CLI, args);
    // EXPECT, as ASSERT cannot be used in a function that returns a value; after 60 seconds
    // without an end the test is marked failed but still goes on.
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QString example(const char* name) {
    return QString(DALCOR_EXAMPLES) + "/" + name;
}

const QString kRising = QStringLiteral(DALCOR_FIXTURES "/print/rising.qv");
const QString kMissing = QStringLiteral(DALCOR_FIXTURES "/cli/no-such-file.qv");

// The single-file object with "file" in front, as the batch writes it: without the
// sensitivity, which a batch leaves out.
QByteArray batch_line(const QString& file, const QStringList& settings) {
    const CliRun single = cli(QStringList{"analyse", file, "--json"} + settings);
    QJsonObject object = QJsonDocument::fromJson(single.out).object();
    // Without this check the removal below could be a no-op and the comparison would no longer
    // show that a batch leaves the member out.
    EXPECT_TRUE(object.contains("sensitivity"));
    object.remove("sensitivity");
    const QByteArray compact = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // The key goes through QJsonDocument so that the path is escaped as JSON. It is joined as text
    // because QJsonObject sorts its keys and would not keep "file" in front.
    const QByteArray key =
        QJsonDocument(QJsonObject{{"file", file}}).toJson(QJsonDocument::Compact);
    // {"file":"a.qv"} loses its last brace and {"n":1} its first, which gives
    // {"file":"a.qv","n":1}.
    return key.chopped(1) + "," + compact.mid(1);
}

TEST(CliBatch, OneLineAFileInTheOrderGiven) {
    const QStringList files = {example("worked-example.qv"), kRising, kMissing,
                               example("seven-groups-of-fifteen.qv")};
    const QStringList settings = {"--mrl", "0.5"};
    const CliRun run = cli(QStringList{"analyse"} + files + settings + QStringList{"--json"});
    // The rising file stops its run as well, which alone would give 1; the unreadable file
    // outranks it.
    EXPECT_EQ(run.status, 2) << "a file could not be read";
    const QList<QByteArray> lines = run.out.split('\n');
    // Four lines that each end in a newline split into five parts, the last one empty.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[4].isEmpty());
    EXPECT_EQ(lines[0], batch_line(files[0], settings));
    EXPECT_EQ(lines[1], batch_line(files[1], settings));
    EXPECT_EQ(lines[2],
              "{\"file\":\"" + kMissing.toUtf8() + "\",\"error\":\"the file does not exist\"}");
    EXPECT_EQ(lines[3], batch_line(files[3], settings));
    EXPECT_TRUE(run.err.contains(kMissing.toUtf8() + ": the file does not exist"));

    const CliRun stopped = cli({"analyse", files[0], kRising, "--mrl", "0.5", "--json"});
    EXPECT_EQ(stopped.status, 1) << "no unreadable file, one stopped run";
    EXPECT_EQ(cli({"analyse", files[0], files[3], "--mrl", "0.5", "--json"}).status, 0);
}

TEST(CliBatch, ThreadsKeepTheOrder) {
    QStringList files;
    for (int i = 0; i < 60; ++i) {
        // The first test that holds wins: 31 gives the missing file although 31 % 5 is 1. No two
        // neighbours are the same file, so a swap of adjacent outputs would show.
        files << (i % 7 == 3   ? kMissing
                  : i % 5 == 1 ? kRising
                  : i % 2      ? example("worked-example.qv")
                               : example("seven-groups-of-fifteen.qv"));
    }
    const QStringList settings = {"--mrl", "0.5", "--json"};
    const CliRun one = cli(QStringList{"analyse"} + files + settings);
    for (const char* jobs : {"3", "16"}) {
        const CliRun many =
            cli(QStringList{"analyse"} + files + settings + QStringList{"--jobs", jobs});
        EXPECT_EQ(many.status, one.status);
        EXPECT_EQ(many.out, one.out) << "--jobs " << jobs;
    }
    // Equal outputs could both be short, so the reference itself must have one line for each of
    // the 60 files.
    EXPECT_EQ(one.out.count('\n'), 60);
}

// The form of the output never hangs on how many files a pattern matched: a batch is each
// file's output in turn, one file being a batch of one.
TEST(CliBatch, OneFileIsABatchOfOne) {
    const QString worked = example("worked-example.qv");
    const CliRun single = cli({"analyse", worked, "--mrl", "0.5"});
    EXPECT_TRUE(single.out.startsWith("==> " + worked.toUtf8() + " <==\nSSTOT:"))
        << single.out.toStdString();
    const CliRun rising = cli({"analyse", kRising, "--mrl", "0.5"});
    // A stopped run leaves only its heading on standard output; the reason goes to standard error.
    EXPECT_EQ(rising.out, "==> " + kRising.toUtf8() + " <==\n");
    const CliRun run = cli({"analyse", worked, kRising, "--mrl", "0.5"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, single.out + rising.out);
    EXPECT_EQ(run.err, "dalcor-cli: " + kRising.toUtf8() +
                           ": program-message: positive slope detected.....run aborted!!!\n");
    EXPECT_EQ(rising.err, run.err);

    // --jsonl is the batch form for any number of files; --json of one file is too with --jobs.
    const CliRun lines = cli({"analyse", worked, kRising, "--mrl", "0.5", "--json"});
    const QList<QByteArray> both = lines.out.split('\n');
    ASSERT_EQ(both.size(), 3);
    EXPECT_EQ(both[0], batch_line(worked, {"--mrl", "0.5"}));
    for (const QStringList& form : {QStringList{"--jsonl"}, QStringList{"--json", "--jobs", "1"},
                                    QStringList{"--jsonl", "--json"}}) {
        const CliRun one = cli(QStringList{"analyse", worked, "--mrl", "0.5"} + form);
        EXPECT_EQ(one.status, 0);
        EXPECT_EQ(one.out, both[0] + "\n") << form.join(' ').toStdString();
    }
    EXPECT_EQ(cli({"analyse", worked, kRising, "--mrl", "0.5", "--jsonl"}).out, lines.out);
}

TEST(CliBatch, BadJobCountsAreUsageErrors) {
    // Zero, a negative number, a word, a fraction and a count that is too large: each is refused
    // before anything is printed.
    for (const char* jobs : {"0", "-1", "two", "1.5", "100000"}) {
        const CliRun run =
            cli({"analyse", example("worked-example.qv"), "--mrl", "0.5", "--jobs", jobs});
        EXPECT_EQ(run.status, 64) << jobs;
        EXPECT_TRUE(run.err.contains("--jobs")) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

}  // namespace
