/*
 * Runs the listing and report commands through run_cli and checks text, PDF, exit status and
 * messages. Expected text lines are built with padded, which puts each part at a fixed column, and
 * form feeds tell the pages apart. Failed requests must end with 64 for a bad command line, 2 for
 * a file or an output that cannot be used, and 1 for data the analysis refuses.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "support/toolrun.h"

namespace {

using dalcor::test::run_cli;

const QString kExample = QStringLiteral(DALCOR_EXAMPLES "/worked-example.qv");

// Fills the text so that whatever is appended starts at the given column, counted from 1:
// padded("", 15) is 14 blanks. Longer text is not cut and would push the rest to the right.
QString padded(const QString& text, int column) {
    return text.leftJustified(column - 1, ' ');
}

TEST(CliPrintTest, ListingAsTextKeepsEveryColumn) {
    const auto run = run_cli({"listing", kExample, "--factor", "2", "--text"});
    ASSERT_EQ(run.status, 0) << run.err_text().toStdString();
    const QStringList lines = run.out_text().split('\n');
    // Has to stop the test when it fails, since lines up to index 9 are read below.
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines[3],
              padded("    Experiment date  :01-2003", 57) + "Total Number of animals: 9 ");
    EXPECT_EQ(lines[4], padded("    Species          :pig", 29) + "Factor:                  2 ");
    // The group's time starts in column 15 and the last value in column 43: the concentration 10
    // times the factor 2 gives 20.
    EXPECT_EQ(lines[9], padded(padded("", 15) + " 1 " + "   " + " 10 ", 43) + " 20 ");
    EXPECT_FALSE(run.out_text().contains('\f'));
}

TEST(CliPrintTest, ReportAsTextHasBothPartsAndTheWithdrawalTime) {
    const auto run = run_cli({"report", kExample, "--mrl", "0.5", "--text"});
    ASSERT_EQ(run.status, 0) << run.err_text().toStdString();
    // In text output the form feed stands between pages, so two pages give two pieces. The PDF
    // text further down ends each page with one instead, and is checked by counting them.
    const QStringList pages = run.out_text().split('\f');
    ASSERT_EQ(pages.size(), 2);
    const QString path = QFileInfo(kExample).absoluteFilePath();
    EXPECT_TRUE(pages[0].startsWith(padded(" 1 ", 57) + "report of : " + path + "\n"));
    EXPECT_TRUE(pages[1].startsWith(padded(" 2 ", 57) + "report of : " + path + "\n"));
    const QStringList second = pages[1].split('\n');
    const QString f_test = padded(padded("", 15) + "F-test", 29);
    const auto f_line = std::find_if(second.begin(), second.end(),
                                     [&](const QString& line) { return line.startsWith(f_test); });
    ASSERT_NE(f_line, second.end());
    EXPECT_TRUE(f_line->startsWith(f_test + " .0657911817774069 ( 1 / 6 )"))
        << f_line->toStdString();
    // QStringList::contains compares whole lines, so the blanks around the number, the last one
    // included, are part of the check.
    EXPECT_TRUE(second.contains(padded(padded("", 15) + "QV=", 29) + " 6.26999999999991 "))
        << pages[1].toStdString();
}

TEST(CliPrintTest, ReportAsPdfReadsBackWithTheSameLines) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    const auto run =
        run_cli({"report", kExample, "--mrl", "0.5", "--percentile", "95", "--pdf", pdf});
    ASSERT_EQ(run.status, 0) << run.err_text().toStdString();
    const QString raw = dalcor::test::pdf_text(pdf);
    EXPECT_EQ(raw.count('\f'), 2) << "two pages, each ended by a form feed";
    // Every run of white space becomes one blank, so the check does not depend on how the PDF text
    // is spaced. The form feeds vanish with it, which is why the pages are counted on the raw
    // text.
    const QString out = raw.simplified();
    EXPECT_TRUE(out.contains("CALCULATED WITHDRAWALTIME MRL= .5 QV= 6.26999999999991"))
        << out.toStdString();
}

// The status must match exactly, while the message need only occur somewhere in standard error;
// the name just labels a failed case.
struct FailureCase {
    const char* name;
    QStringList args;
    int status;
    const char* message;
};

TEST(CliPrintTest, BadRequestsSayWhyAndWriteNothing) {
    const QString rising = QStringLiteral(DALCOR_FIXTURES "/print/rising.qv");
    const FailureCase cases[] = {
        {"no output chosen", {"listing", kExample}, 64, "choose one output"},
        {"two outputs", {"listing", kExample, "--text", "--pdf", "x.pdf"}, 64, "choose one output"},
        {"no MRL", {"report", kExample, "--text"}, 64, "--mrl X is needed"},
        {"MRL not positive", {"report", kExample, "--mrl", "0", "--text"}, 64, "MRL must be >0!!!"},
        {"factor not a number",
         {"listing", kExample, "--factor", "two", "--text"},
         64,
         "--factor needs a number"},
        {"percentile",
         {"report", kExample, "--mrl", "1", "--percentile", "90", "--text"},
         64,
         "95 or 99"},
        {"missing file", {"listing", "/no/such/file.qv", "--text"}, 2, "/no/such/file.qv: "},
        {"rising data",
         {"report", rising, "--mrl", "1", "--text"},
         1,
         "positive slope detected.....run aborted!!!"},
        {"unwritable PDF",
         {"listing", kExample, "--pdf", "/no/such/folder/x.pdf"},
         2,
         "does not exist"},
    };
    for (const FailureCase& c : cases) {
        const auto run = run_cli(c.args);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_TRUE(run.err_text().contains(c.message))
            << c.name << ": " << run.err_text().toStdString();
        EXPECT_TRUE(run.out_text().isEmpty()) << c.name;
    }
}

TEST(CliPrintTest, TextThatCannotReachStandardOutputIsAFailure) {
    QProcess process;
    // Every write to /dev/full fails for lack of space, so the analysis itself goes well and only
    // the output can fail. QProcess is used directly because standard output has to be sent to
    // that device.
    process.setStandardOutputFile("/dev/full");
    process.start(DALCOR_CLI, {"listing", kExample, "--text"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError())
                    .contains("standard output cannot be written"));
}

}  // namespace
