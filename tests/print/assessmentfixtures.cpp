/*
 * Prepares analysed example studies and runs the poppler tools, reporting failures to the running
 * test while still returning a value.
 */
#include "print/assessmentfixtures.h"

#include <gtest/gtest.h>

#include <QProcess>

#include "analysis/run.h"
#include "print/printfixtures.h"

namespace dalcor::testing {

AppState analysed_example(const std::string& file_name) {
    AppState state = example_state(file_name);
    state.settings.mrl = 0.5;
    const RunOutcome run = run_analysis(state);
    EXPECT_EQ(run.kind, RunOutcome::Kind::Computed) << file_name;
    return state;
}

QString poppler(const QString& tool, const QStringList& args) {
    QProcess process;
    process.start(tool, args);
    // The limit is 60000 milliseconds. waitForFinished also returns false when the tool could not
    // be started, and the error output is then empty.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace dalcor::testing
