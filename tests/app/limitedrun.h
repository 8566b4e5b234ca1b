#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

// dalcor-cli run with a limit or a changed identity set in the child just before it starts
// (what `ulimit` or `su` would do in a shell).
namespace dalcor::test {

struct LimitedRun {
    int status = -1;  // -1 when the program crashed or hung
    QByteArray out;
    QString err;
};

inline LimitedRun run_program_limited(
    const QString& program, const QStringList& args, const std::function<void()>& limit,
    const QString& folder = QString(),
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier(limit);
    process.setWorkingDirectory(folder);
    process.start(program, args);
    LimitedRun run;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit) {
        run.status = process.exitCode();
    }
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

inline LimitedRun run_cli_limited(
    const QStringList& args, const std::function<void()>& limit, const QString& folder = QString(),
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    return run_program_limited(DALCOR_CLI, args, limit, folder, environment);
}

// dalcor-cli and its PDF part copied into `folder` in the build's layout (bin, libexec/dalcor),
// with the folders open to other users, for a test that runs the program as another user
// (`become` sets the identity in the child): the build folder may lie where only its owner may
// enter, as a clone in root's home folder does. Returns the copy's path, or an empty text with
// the reason in `why_not` when that user still cannot start it there (a private folder above
// `folder`), for the test to skip with.
inline QString cli_for_other_user(const QString& folder, const std::function<void()>& become,
                                  QString& why_not) {
    QDir build = QFileInfo(QStringLiteral(DALCOR_CLI)).dir();
    build.cdUp();
    const auto open_to_all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                             QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                             QFile::ExeOther;
    for (const char* part : {"bin/dalcor-cli", "libexec/dalcor/dalcor-cli-pdf"}) {
        const QString copy = QDir(folder).filePath(part);
        QDir().mkpath(QFileInfo(copy).path());
        QFile::remove(copy);
        if (!QFile::copy(build.filePath(part), copy) || !QFile::setPermissions(copy, open_to_all)) {
            why_not = "cannot copy " + build.filePath(part) + " to " + copy;
            return {};
        }
    }
    for (const char* inner : {"", "bin", "libexec", "libexec/dalcor"}) {
        const QString path = QDir(folder).filePath(inner);
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOther | QFile::ExeOther |
                                        QFile::ReadGroup | QFile::ExeGroup);
    }
    const QString cli = QDir(folder).filePath("bin/dalcor-cli");
    const LimitedRun run = run_program_limited(cli, {"--version"}, become);
    if (run.status != 0) {
        why_not = "the other user cannot start " + cli + " (status " + QString::number(run.status) +
                  "): a folder above it is closed to that user";
        return {};
    }
    return cli;
}

}  // namespace dalcor::test
