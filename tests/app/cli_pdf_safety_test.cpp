#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "limitedrun.h"

// A PDF that cannot be written whole leaves the file it would replace as it was and says so.
namespace {

using dalcor::test::LimitedRun;
using dalcor::test::run_cli_limited;

const QString kExample = QStringLiteral(DALCOR_EXAMPLES "/worked-example.qv");
const QByteArray kOldPdf = "%PDF-1.4\nthe previous document\n%%EOF\n";

QByteArray bytes_of(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What a full disk does to a writer: writes past 4 096 bytes fail (EFBIG, the signal ignored as
// `ulimit -f` in a shell that traps SIGXFSZ would).
void four_kilobytes_at_most() {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

TEST(CliPdfSafetyTest, AShortWriteKeepsThePreviousPdfAndFails) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("OUT.pdf");
    const QStringList commands[] = {
        {"listing", kExample, "--pdf", pdf},
        {"report", kExample, "--mrl", "0.5", "--pdf", pdf},
    };
    for (const QStringList& args : commands) {
        ASSERT_TRUE(put(pdf, kOldPdf));
        const LimitedRun run = run_cli_limited(args, four_kilobytes_at_most);
        EXPECT_EQ(run.status, 2) << args[0].toStdString() << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(pdf + ": cannot write the file: File too large; the "
                                           "previous file is unchanged"))
            << run.err.toStdString();
        EXPECT_EQ(bytes_of(pdf), kOldPdf) << args[0].toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"OUT.pdf"})
            << "no temporary file is left";
    }
}

TEST(CliPdfSafetyTest, AReadOnlyFolderRefusesEvenAWritableFile) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("locked");
    const QString folder = dir.filePath("locked");
    const QString pdf = folder + "/OUT.pdf";
    ASSERT_TRUE(put(pdf, kOldPdf));
    QFile::setPermissions(pdf, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                   QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                      QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ExeOther);
    // The superuser writes into any folder; the command then runs as nobody, as a user would.
    const auto as_a_user = [] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(99);
        }
    };
    // The build and source folders may be closed to nobody: the program and the study are
    // copied into this folder, which is not.
    const QString example = dir.filePath("example.qv");
    ASSERT_TRUE(QFile::copy(kExample, example));
    QFile::setPermissions(example, QFile::permissions(example) | QFile::ReadOther);
    QString why_not;
    const QString cli =
        dalcor::test::cli_for_other_user(dir.filePath("program"), as_a_user, why_not);
    if (cli.isEmpty()) {
        GTEST_SKIP() << why_not.toStdString();
    }
    const LimitedRun run =
        dalcor::test::run_program_limited(cli, {"listing", example, "--pdf", pdf}, as_a_user);
    QFile::setPermissions(folder, QFile::permissions(folder) | QFile::WriteOwner);
    EXPECT_EQ(run.status, 2) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(pdf + ": cannot create a file in the folder \"" + folder +
                                 "\": Permission denied\n"))
        << run.err.toStdString();
    EXPECT_EQ(bytes_of(pdf), kOldPdf);
}

}  // namespace
