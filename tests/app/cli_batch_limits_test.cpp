#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "limitedrun.h"

// A batch under the limits a shared machine sets, and a batch that is stopped: every file is
// still analysed (or the run ends between lines), in the order given, byte for byte as with one
// thread.
namespace {

using dalcor::test::LimitedRun;
using dalcor::test::run_cli_limited;

class CliBatchLimits : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(
            QFile::copy(DALCOR_EXAMPLES "/seven-groups-of-fifteen.qv", dir_.filePath("s.qv")));
    }

    // `count` times the 7 x 15 example, by a name relative to the folder.
    QStringList batch(int count, const QStringList& more) const {
        QStringList args{"analyse"};
        for (int i = 0; i < count; ++i) {
            args << "s.qv";
        }
        return args + QStringList{"--mrl", "0.5", "--json"} + more;
    }

    QByteArray one_thread(int count) const {
        const LimitedRun run = run_cli_limited(
            batch(count, {}), [] {}, dir_.path());
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        return run.out;
    }

    QTemporaryDir dir_;
};

TEST_F(CliBatchLimits, ThreadsTheSystemRefusesAreDoneWithout) {
    // A limit of four threads for the user (ulimit -u). The superuser is exempt from it, so the
    // command then runs as nobody, as a user would; a limit on memory instead would leave the
    // room the work needs to the chance of how many stacks fit.
    QFile::setPermissions(dir_.path(),
                          QFile::permissions(dir_.path()) | QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(dir_.filePath("s.qv"),
                          QFile::permissions(dir_.filePath("s.qv")) | QFile::ReadOther);
    const auto four_threads = [] {
        const rlimit threads{4, 4};
        ::setrlimit(RLIMIT_NPROC, &threads);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(127);
        }
    };
    // The build folder may be closed to nobody; a copy of the program in this folder is not.
    QString why_not;
    const QString cli =
        dalcor::test::cli_for_other_user(dir_.filePath("program"), four_threads, why_not);
    if (cli.isEmpty()) {
        GTEST_SKIP() << why_not.toStdString();
    }
    const LimitedRun run = dalcor::test::run_program_limited(cli, batch(300, {"--jobs", "64"}),
                                                             four_threads, dir_.path());
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith("dalcor-cli: --jobs 64: only ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(" could be started (")) << run.err.toStdString();
    EXPECT_EQ(run.out, one_thread(300));
}

TEST_F(CliBatchLimits, FewFileDescriptorsAreNoReadFailures) {
    const auto eight_descriptors = [] {
        const rlimit limit{8, 8};
        ::setrlimit(RLIMIT_NOFILE, &limit);
    };
    const LimitedRun run =
        run_cli_limited(batch(2000, {"--jobs", "64"}), eight_descriptors, dir_.path());
    EXPECT_EQ(run.status, 0) << run.err.left(400).toStdString();
    EXPECT_FALSE(run.err.contains("cannot be opened")) << run.err.left(400).toStdString();
    EXPECT_TRUE(run.err.contains("may be open at once (ulimit -n)")) << run.err.toStdString();
    EXPECT_EQ(run.out, one_thread(2000));
}

TEST_F(CliBatchLimits, AStoppedRunEndsBetweenLines) {
    constexpr int kCount = 20000;
    const QByteArray whole = one_thread(kCount);
    const QString out_path = dir_.filePath("out.jsonl");
    int stopped = 0;
    for (const int signal : {SIGINT, SIGTERM}) {
        for (const int delay_ms : {10, 30, 60, 90}) {
            QFile::remove(out_path);
            QProcess process;
            process.setWorkingDirectory(dir_.path());
            process.setStandardOutputFile(out_path);
            process.start(DALCOR_CLI, batch(kCount, {"--jobs", "8"}));
            ASSERT_TRUE(process.waitForStarted());
            QThread::msleep(delay_ms);
            ::kill(static_cast<pid_t>(process.processId()), signal);
            ASSERT_TRUE(process.waitForFinished(60000));
            QFile file(out_path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray out = file.readAll();
            const std::string when =
                "signal " + std::to_string(signal) + " after " + std::to_string(delay_ms) + " ms";
            EXPECT_TRUE(out.isEmpty() || out.endsWith('\n')) << when << ": a cut line";
            EXPECT_TRUE(whole.startsWith(out)) << when;
            if (process.exitStatus() == QProcess::CrashExit) {
                ++stopped;
            }
        }
    }
    EXPECT_GT(stopped, 0) << "no run was stopped: the signals all came too late";
}

}  // namespace
