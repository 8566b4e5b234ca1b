#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs the command-line program and the PDF tools (poppler-utils) the print tests read their
// output with.
namespace dalcor::test {

struct ToolRun {
    int status = -1;  // the exit code; -1 when the program crashed, hung or did not start
    QByteArray out;
    QByteArray err;
    QString out_text() const { return QString::fromUtf8(out); }
    QString err_text() const { return QString::fromUtf8(err); }
};

// Runs `program` and waits for it; one that does not end within `timeout_ms` is killed and shows
// as status -1.
ToolRun run_program(const QString& program, const QStringList& args, int timeout_ms = 60000);

// Runs dalcor-cli with `args`.
ToolRun run_cli(const QStringList& args);

// The text of a PDF file as `pdftotext -layout` reads it, and what `pdfinfo` says of it. A tool
// that is missing fails the test with a message that says how to install it.
QString pdf_text(const QString& pdf_path);
QString pdf_info(const QString& pdf_path);

}  // namespace dalcor::test
