/*
 * Starts external programs and gathers their exit code and output. The PDF readers go through one
 * helper that turns a missing tool or a non-zero status into a test failure, while run_program and
 * run_cli only report the status and leave the judgement to the caller.
 */
#include "support/toolrun.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

namespace dalcor::test {

namespace {

QString poppler_tool_output(const QString& tool, const QStringList& args) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
        ADD_FAILURE() << tool.toStdString()
                      << " is not installed: the print tests read PDF files with poppler-utils "
                         "(scripts/install-deps.sh installs it)";
        return {};
    }
    const ToolRun run = run_program(tool, args, 30000);
    // Does not stop here: the caller still gets whatever text the tool wrote.
    EXPECT_EQ(run.status, 0) << tool.toStdString() << ": " << run.err.toStdString();
    return run.out_text();
}

}  // namespace

ToolRun run_program(const QString& program, const QStringList& args, int timeout_ms) {
    QProcess process;
    process.start(program, args);
    ToolRun run;
    // The wait also fails for a program that never started, so that case, a timeout and a crash
    // all return with the status still at -1.
    if (!process.waitForFinished(timeout_ms) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        // Waits for the killed process to end before its error output is collected.
        process.waitForFinished();
        run.err = process.readAllStandardError();
        return run;
    }
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

ToolRun run_cli(const QStringList& args) {
    return run_program(DALCOR_CLI, args);
}

QString pdf_text(const QString& pdf_path) {
    return poppler_tool_output("pdftotext", {"-layout", pdf_path, "-"});
}

QString pdf_info(const QString& pdf_path) {
    return poppler_tool_output("pdfinfo", {pdf_path});
}

}  // namespace dalcor::test
