#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextStream>

// Every command line of fixtures/cli/cases.txt against the output recorded from the earlier
// build of dalcor-cli (fixtures/cli/capture.sh): standard output byte for byte, the exit status,
// and for refused files and stopped runs the message.
namespace {

QByteArray file_bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll()
                                          : QByteArray("<missing " + path.toUtf8() + ">");
}

// Qt's own notes on the environment (the PDF part's), which capture.sh leaves out too.
QByteArray without_qt_notes(const QByteArray& err) {
    QByteArray kept;
    for (const QByteArray& line : err.split('\n')) {
        if (!line.startsWith("QStandardPaths: ")) {
            kept += line + '\n';
        }
    }
    return kept.chopped(1);
}

TEST(CliRecorded, OutputIsByteForByteAsRecorded) {
    const QString root = QDir::cleanPath(DALCOR_EXAMPLES "/..");
    const QString records = QString(DALCOR_FIXTURES) + "/cli/";
    QFile cases(records + "cases.txt");
    ASSERT_TRUE(cases.open(QIODevice::ReadOnly | QIODevice::Text));
    int checked = 0;
    QTextStream in(&cases);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith('#')) {
            continue;
        }
        const QString name = line.section('\t', 0, 0);
        const QStringList args = line.section('\t', 1).split(' ', Qt::SkipEmptyParts);
        QProcess process;
        process.setWorkingDirectory(root);
        process.start(DALCOR_CLI, args);
        ASSERT_TRUE(process.waitForFinished(60000)) << name.toStdString();
        const QByteArray out = process.readAllStandardOutput().replace(root.toUtf8(), "@ROOT@");
        const QByteArray err =
            without_qt_notes(process.readAllStandardError()).replace(root.toUtf8(), "@ROOT@");
        EXPECT_EQ(out.toStdString(), file_bytes(records + name + ".out").toStdString())
            << name.toStdString();
        EXPECT_EQ(QByteArray::number(process.exitCode()) + "\n",
                  file_bytes(records + name + ".status"))
            << name.toStdString();
        if (QFile::exists(records + name + ".err")) {
            EXPECT_EQ(err.toStdString(), file_bytes(records + name + ".err").toStdString())
                << name.toStdString();
        }
        ++checked;
    }
    EXPECT_GE(checked, 30);
}

}  // namespace
