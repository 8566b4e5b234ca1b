/*
 * Starts the command as a process of its own for each case and judges it by its exit status, its
 * standard error and the files it leaves in a fresh temporary folder. The results are read back by
 * other means than the command: the PDF through pdftotext, which must be installed, and the image
 * through QImage.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

// dalcor-cli assess and plot, through the PDF part: what they write and what they refuse.
namespace {

struct CliRun {
    int status = -1;
    QString err;
};

// A timeout is recorded as a failure but does not end the test, as EXPECT lets the function
// return. Standard output is not kept.
CliRun cli(const QStringList& args) {
    QProcess process;
    process.start(DALCOR_CLI, args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

// QStringLiteral joins the two literals at compile time, so DALCOR_EXAMPLES has to be a string
// literal itself.
const QString kExample = QStringLiteral(DALCOR_EXAMPLES "/worked-example.qv");

TEST(CliAssessTest, WritesTheAssessmentReport) {
    QTemporaryDir folder;
    const QString pdf = folder.filePath("a.pdf");
    const CliRun run =
        cli({"assess", kExample, "--mrl", "0.5", "--percentile", "99", "--pdf", pdf});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QProcess text;
    // The "-" makes pdftotext write to standard output, so no text file appears beside the PDF.
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains("99th")) << out.toStdString();
    EXPECT_TRUE(out.contains("Withdrawal period"));
}

TEST(CliAssessTest, PlotWritesTheSizeAsked) {
    QTemporaryDir folder;
    const QString png = folder.filePath("p.png");
    const CliRun run = cli({"plot", kExample, "--mrl", "0.5", "--kind", "probability", "--out", png,
                            "--width", "800", "--height", "500"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // An image that is missing or cannot be decoded has the size 0 x 0, so this covers the
    // existence of the file too.
    EXPECT_EQ(QImage(png).size(), QSize(800, 500));
}

TEST(CliAssessTest, RefusalsWriteNothing) {
    QTemporaryDir folder;
    const QString out = folder.filePath("out.pdf");
    const struct {
        QStringList args;
        // 64 for arguments that are refused, 1 for an analysis that stops, 2 for a target whose
        // folder does not exist.
        int status;
        const char* says;
    } cases[] = {
        {{"assess", kExample, "--mrl", "0.5"}, 64, "--pdf OUT.pdf is needed"},
        {{"assess", kExample, "--pdf", out}, 64, "--mrl X is needed"},
        {{"assess", kExample, "--mrl", "0.5", "--percentile", "97", "--pdf", out},
         64,
         "--percentile is 95 or 99"},
        {{"assess", DALCOR_FIXTURES "/print/rising.qv", "--mrl", "0.5", "--pdf", out}, 1, ""},
        {{"assess", kExample, "--mrl", "0.5", "--pdf", folder.filePath("no/out.pdf")},
         2,
         "does not exist"},
        {{"plot", kExample, "--mrl", "0.5", "--kind", "bars", "--out", out},
         64,
         "--kind is total, probability or deviation"},
        {{"plot", kExample, "--mrl", "0.5", "--kind", "total", "--out", folder.filePath("p.jpg")},
         64,
         "must end in .png, .svg or .pdf"},
        {{"plot", kExample, "--mrl", "0.5", "--kind", "total", "--out", out, "--width", "0"},
         64,
         "pixels wide and high"},
    };
    for (const auto& c : cases) {
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
    }
    // All the cases share the folder, so one look at the end finds a file left by any of them,
    // whatever its name.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

}  // namespace
