/*
 * Runs dalcor-cli in a temporary folder filled with example files and looks at what the folder
 * holds afterwards. Most tests follow one pattern: note the bytes of a file and the names in the
 * folder, run a command that is refused or fails, then compare both again. Others start two
 * writers at once, plant leftover temporary files, change a file's owner or lower the limits on
 * file size and memory. Commands name their files relative to the folder, which is their working
 * directory.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <vector>

#include "limitedrun.h"
#include "support/filebytes.h"

// What the command line does to the files it reads and writes: it never writes over its input,
// loses no change when two commands change one study, leaves no temporary file behind and says
// why a write failed.
namespace {

using dalcor::test::file_bytes;
using dalcor::test::LimitedRun;
using dalcor::test::run_cli_limited;

// Each test gets a new instance and so its own folder, which QTemporaryDir removes at the end; no
// test sees another's changes.
class CliFileSafety : public ::testing::Test {
  protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests may rely on
        // a.qv, a.csv, m.qv and s.dalcor being there.
        ASSERT_TRUE(QFile::copy(DALCOR_EXAMPLES "/worked-example.qv", path("a.qv")));
        ASSERT_TRUE(QFile::copy(DALCOR_EXAMPLES "/three-tissues.dalcor", path("s.dalcor")));
        ASSERT_TRUE(QFile::copy(DALCOR_EXAMPLES "/seven-groups-of-fifteen.qv", path("m.qv")));
        ASSERT_EQ(run({"export", "a.qv", "a.csv"}).status, 0);
    }

    QString path(const QString& name) const { return dir_.filePath(name); }
    std::string bytes(const QString& name) const { return file_bytes(path(name).toStdString()); }
    // Hidden files are listed because the writer's temporary names begin with a dot. Sorting makes
    // two listings comparable, and puts the dotted names before the others.
    QStringList files() const {
        QStringList names =
            QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
        names.sort();
        return names;
    }
    // The limit is handed on to run_cli_limited; by default it does nothing.
    LimitedRun run(
        const QStringList& args, const std::function<void()>& limit = [] {}) const {
        return run_cli_limited(args, limit, dir_.path());
    }

    QTemporaryDir dir_;
};

TEST_F(CliFileSafety, NoWriterReplacesAFileItReads) {
    // The same file by its own name, another spelling, a hard link and a symbolic link.
    ASSERT_EQ(::link(path("a.qv").toUtf8().constData(), path("hard.qv").toUtf8().constData()), 0);
    // QFile::link takes the existing file first and the new name second, so a.pdf is a symbolic
    // link that leads to a.qv. The hard link above has no target to follow: only the file's
    // identity shows that hard.qv is a.qv.
    ASSERT_TRUE(QFile::link(path("a.qv"), path("a.pdf")));
    ASSERT_TRUE(QFile::link(path("s.dalcor"), path("s.pdf")));
    // Taken after the links are made, as they belong to the state that must not change.
    const QStringList before = files();
    // Each row names the file that must survive and a command whose output is that same file. For
    // study-join the output comes first, so there hard.qv is the target and a.qv the input.
    const struct {
        const char* input;
        QStringList args;
    } rows[] = {
        {"a.qv", {"save", "a.qv", "a.qv"}},
        {"a.qv", {"save", "a.qv", "hard.qv"}},
        {"a.qv", {"export", "a.qv", "./a.qv"}},
        {"a.csv", {"import", "a.csv", "a.csv"}},
        {"a.qv", {"listing", "a.qv", "--pdf", "a.qv"}},
        {"a.qv", {"report", "a.qv", "--mrl", "0.5", "--pdf", "a.pdf"}},
        {"a.qv", {"assess", "a.qv", "--mrl", "0.5", "--pdf", "a.qv"}},
        {"a.qv", {"plot", "a.qv", "--mrl", "0.5", "--kind", "total", "--out", "a.pdf"}},
        {"a.csv", {"study-import", "a.csv", "a.csv", "--mrl", "liver=0.5"}},
        {"a.qv", {"study-join", "hard.qv", "a.qv", "--mrl", "liver=0.5"}},
        {"s.dalcor", {"study-report", "s.dalcor", "--pdf", "s.pdf"}},
    };
    for (const auto& row : rows) {
        const std::string was = bytes(row.input);
        const LimitedRun refused = run(row.args);
        const std::string line = row.args.join(' ').toStdString();
        EXPECT_EQ(refused.status, 64) << line << ": " << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains("this is the input file"))
            << line << ": " << refused.err.toStdString();
        // The status alone would not show a file emptied before the refusal, so the bytes are
        // compared too.
        EXPECT_EQ(bytes(row.input), was) << line;
        EXPECT_EQ(files(), before) << line;
    }
}

TEST_F(CliFileSafety, TwoChangesAtOnceLoseNeither) {
    // Rounds of two exclusions started together, each of another muscle animal; every one that
    // says it is done is in the file, and one refused says why.
    constexpr int kRounds = 12;
    // Counts the changes that were reported as done, at most two a round.
    int kept = 0;
    for (int round = 0; round < kRounds; ++round) {
        QProcess commands[2];
        QString reasons[2];
        for (int k = 0; k < 2; ++k) {
            // Round 0 takes g1a1 and g1a2, round 7 takes g1a3 and g1a4, round 11 takes g5a3 and
            // g5a4. No animal comes twice, so no exclusion can be refused for having been made
            // already.
            const QString animal = QString("g%1a%2").arg(round % 7 + 1).arg(round / 7 * 2 + k + 1);
            // The reason is the mark looked for in the study afterwards. No reason is part of
            // another: "round 1 change 0" does not occur in "round 11 change 0".
            reasons[k] = QString("round %1 change %2").arg(round).arg(k);
            commands[k].setWorkingDirectory(dir_.path());
            // start does not wait for the command, so both run at the same time; waiting inside
            // this loop would put them one after the other and test nothing.
            commands[k].start(DALCOR_CLI, {"exclude", "s.dalcor", "--tissue", "muscle", "--animal",
                                           animal, "--reason", reasons[k]});
        }
        for (int k = 0; k < 2; ++k) {
            ASSERT_TRUE(commands[k].waitForFinished(30000));
            // An exit code means something only after a normal exit, so a crash has to be ruled
            // out before it is read below.
            ASSERT_EQ(commands[k].exitStatus(), QProcess::NormalExit);
        }
        // Read only when both commands have ended, so a change overwritten by the other command is
        // seen as lost.
        const QString study = QString::fromStdString(bytes("s.dalcor"));
        for (int k = 0; k < 2; ++k) {
            const QString err = QString::fromUtf8(commands[k].readAllStandardError());
            if (commands[k].exitCode() == 0) {
                EXPECT_TRUE(study.contains(reasons[k])) << reasons[k].toStdString() << " is lost";
                ++kept;
            } else {
                EXPECT_EQ(commands[k].exitCode(), 2) << err.toStdString();
                EXPECT_TRUE(err.contains("s.dalcor: ")) << err.toStdString();
                // A refused change must leave no trace, or the user would repeat one that was
                // already made.
                EXPECT_FALSE(study.contains(reasons[k]));
            }
        }
    }
    // One success in every round would give 12 of 24 and fail here. At least 13 means that in some
    // round both commands got through.
    EXPECT_GT(kept, kRounds) << "the changes were refused rather than made one after the other";
    EXPECT_EQ(files(), (QStringList{"a.csv", "a.qv", "m.qv", "s.dalcor"}));
}

TEST_F(CliFileSafety, TemporaryFilesOfAWriterThatDiedAreRemoved) {
    // A process that has ended, whose id names its temporary files, and one that runs (this one).
    QProcess ended;
    // The shell prints its own process id and ends; waitForFinished also collects it, so that the
    // id no longer stands for a process.
    ended.start("sh", {"-c", "echo $$"});
    ASSERT_TRUE(ended.waitForFinished());
    const QString dead = QString::fromLatin1(ended.readAllStandardOutput()).trimmed();
    const QString alive = QString::number(::getpid());
    // Only the first name should go. The others each miss one condition: the second has a running
    // writer, the third belongs to another target and the fourth does not end in a number.
    for (const QString& name : {".s.dalcor.tmp-" + dead + "-1", ".s.dalcor.tmp-" + alive + "-2",
                                ".a.qv.tmp-" + dead + "-3", ".s.dalcor.tmp-" + dead + "-x"}) {
        dalcor::test::put_file(path(name).toStdString(), "left over");
    }
    ASSERT_EQ(run({"exclude", "s.dalcor", "--tissue", "liver", "--animal", "g1a1", "--reason",
                   "haemolysed sample"})
                  .status,
              0);
    // Only the target's own, of a writer that is gone, in the writer's own form of name.
    EXPECT_EQ(files(),
              (QStringList{".a.qv.tmp-" + dead + "-3", ".s.dalcor.tmp-" + alive + "-2",
                           ".s.dalcor.tmp-" + dead + "-x", "a.csv", "a.qv", "m.qv", "s.dalcor"}))
        << files().join(' ').toStdString();
}

TEST_F(CliFileSafety, AFileSizeLimitIsAWriteErrorThatNamesTheFile) {
    // `ulimit -f 4`: the signal that would end the process is the program's to ignore.
    const auto four_kilobytes = [] {
        // Soft and hard limit are both 4096 bytes, so an ordinary process cannot raise its own
        // limit again.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    const struct {
        const char* target;
        QStringList args;
    } rows[] = {
        {"s.dalcor",
         {"exclude", "s.dalcor", "--tissue", "liver", "--animal", "g1a1", "--reason", "lost"}},
        {"s2.dalcor", {"study-join", "s2.dalcor", "m.qv", "--mrl", "muscle=0.1"}},
        {"r.pdf", {"study-report", "s.dalcor", "--pdf", "r.pdf"}},
        {"r.pdf", {"assess", "a.qv", "--mrl", "0.5", "--pdf", "r.pdf"}},
    };
    // Both PDF rows need a file that is already there, since the message promises that the
    // previous one is unchanged.
    dalcor::test::put_file(path("r.pdf").toStdString(), "%PDF-1.4\nthe previous report\n");
    // An empty object behind 5000 spaces, 5002 bytes in all. That is more than the command may
    // write, so it could not put the old content back after overwriting it.
    dalcor::test::put_file(path("s2.dalcor").toStdString(), std::string(5000, ' ') + "{}");
    for (const auto& row : rows) {
        // Taken anew for each row, as two rows share r.pdf.
        const std::string was = bytes(row.target);
        const QStringList before = files();
        const LimitedRun failed = run(row.args, four_kilobytes);
        const std::string line = row.args.join(' ').toStdString();
        EXPECT_EQ(failed.status, 2) << line << ": " << failed.err.toStdString();
        EXPECT_TRUE(failed.err.contains(QString(row.target) +
                                        ": cannot write the file: File too large; the "
                                        "previous file is unchanged"))
            << line << ": " << failed.err.toStdString();
        EXPECT_EQ(bytes(row.target), was) << line;
        EXPECT_EQ(files(), before) << line << ": no temporary file is left";
    }
}

TEST_F(CliFileSafety, AReplacedFileKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the superuser may give a file to another user";
    }
    const QByteArray copy = path("b.qv").toUtf8();
    ASSERT_TRUE(QFile::copy(path("a.qv"), path("b.qv")));
    // The id differs from the superuser's, under which the command runs. A writer that puts a new
    // file in place of the old one has to hand it over, or the checks below would find 0.
    ASSERT_EQ(::chown(copy.constData(), 65534, 65534), 0);
    ASSERT_EQ(run({"save", "a.qv", "b.qv"}).status, 0);
    struct stat after {};
    ASSERT_EQ(::stat(copy.constData(), &after), 0);
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 65534u);
}

TEST_F(CliFileSafety, TooLittleMemoryEndsWithAMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any of these limits leaves";
#endif
    // Between the limit under which the program cannot start and the room it needs, somewhere an
    // allocation fails, in the main thread or in one of the sensitivity's workers.
    int refused = 0;
    // Steps of 4 from 20 to 300 make 71 runs. The shift by 20 turns megabytes into bytes: 20
    // becomes 20971520.
    for (rlim_t megabytes = 20; megabytes <= 300; megabytes += 4) {
        const auto limited = [megabytes] {
            const rlimit limit{megabytes << 20, megabytes << 20};
            ::setrlimit(RLIMIT_AS, &limit);
        };
        const LimitedRun run_ = run({"study", "s.dalcor", "--json"}, limited);
        const std::string when = std::to_string(megabytes) + " MB: " + run_.err.toStdString();
        // Either the command succeeds or it reports the failure itself; a crash or an uncaught
        // exception at any of the limits ends the test.
        ASSERT_TRUE(run_.status == 0 || run_.status == 2) << run_.status << " at " << when;
        if (run_.status == 2) {
            EXPECT_EQ(run_.err, "dalcor-cli: there is not enough memory for the command\n") << when;
            ++refused;
        }
    }
    // The count is recorded and not checked: the test also passes with 0, so this property is
    // where to see whether the message was reached at all.
    RecordProperty("refused", refused);
}

TEST_F(CliFileSafety, ThePdfPartSaysNothingOfItsRuntimeFolder) {
    // As under cron or su: no XDG_RUNTIME_DIR, and a temporary folder where Qt has made none.
    QTemporaryDir temporary;
    // The rest of the environment is kept, as the program may need it to start; only the two
    // variables that matter here are changed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("XDG_RUNTIME_DIR");
    environment.insert("TMPDIR", temporary.path());
    const LimitedRun listed = run_cli_limited(
        {"listing", "a.qv", "--pdf", "l.pdf"}, [] {}, dir_.path(), environment);
    EXPECT_EQ(listed.status, 0);
    // Qt prints a warning when it has to choose a runtime folder itself. Nothing at all may reach
    // standard error, so that a scheduled job stays silent.
    EXPECT_EQ(listed.err, QString());
}

}  // namespace
