#pragma once

#include <QByteArray>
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

inline LimitedRun run_cli_limited(
    const QStringList& args, const std::function<void()>& limit, const QString& folder = QString(),
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier(limit);
    process.setWorkingDirectory(folder);
    process.start(DALCOR_CLI, args);
    LimitedRun run;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit) {
        run.status = process.exitCode();
    }
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

}  // namespace dalcor::test
