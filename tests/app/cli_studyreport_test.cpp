#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "cli_study_refusals.h"
#include "support/filebytes.h"
#include "support/toolrun.h"

// study-report through the PDF part: the archivable report of a whole study, read back with
// pdftotext.
namespace {

using dalcor::test::run_cli;
using dalcor::test::ToolRun;

// Two tissues in hours; the liver assayed twice an animal, one kidney value below the LOQ.
const char* kCsv =
    "animal,time (h),tissue,concentration\n"
    "P1,12,liver,4.1\nP1,12,liver,4.3\nP2,12,liver,3.9\nP2,12,liver,4.0\n"
    "P3,36,liver,2.0\nP3,36,liver,2.2\nP4,36,liver,1.9\nP4,36,liver,2.1\n"
    "P5,84,liver,0.5\nP5,84,liver,0.6\nP6,84,liver,0.45\nP6,84,liver,0.55\n"
    "P7,84,liver,0.52\nP7,84,liver,0.58\n"
    "P1,12,kidney,6\nP2,12,kidney,5.5\nP3,36,kidney,3\nP4,36,kidney,2.8\n"
    "P5,84,kidney,<LOQ\nP6,84,kidney,0.9\n";

TEST(CliStudyReport, WritesTheDecisionEveryTissueAndTheRecordOfTheFile) {
    QTemporaryDir dir;
    dalcor::test::put_file(dir.filePath("s.csv").toStdString(), kCsv);
    const QString study = dir.filePath("s.dalcor");
    ASSERT_EQ(run_cli({"study-import", dir.filePath("s.csv"), study, "--mrl", "liver=0.5", "--mrl",
                       "kidney=1", "--loq", "0.2"})
                  .status,
              0);
    ASSERT_EQ(run_cli({"exclude", study, "--tissue", "liver", "--animal", "P6", "--reason",
                       "sample lost its label"})
                  .status,
              0);
    const QString pdf = dir.filePath("report.pdf");
    const ToolRun run = run_cli({"study-report", study, "--pdf", pdf});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(dalcor::test::pdf_info(pdf).contains("PDF/A-1b"));

    const QString text = dalcor::test::pdf_text(pdf);
    const QString first_page = text.section('\f', 0, 0);
    EXPECT_TRUE(first_page.contains("Withdrawal period of the product")) << text.toStdString();
    EXPECT_TRUE(first_page.contains("(hours)")) << first_page.toStdString();
    QFile file(study);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    // The digest wraps within its column wherever its characters fall: read it joined again.
    QString joined_page = first_page;
    joined_page.replace(QRegularExpression(QStringLiteral("\\n +")), QString());
    EXPECT_TRUE(joined_page.contains(QString::fromLatin1(digest.toHex())))
        << first_page.toStdString();

    for (const char* expected :
         {"Tissue: liver", "Tissue: kidney", "liver: Plots", "kidney: Tests of the assumptions",
          "tmax                                   1200 hours",
          "- 6 animals with 2 assays each: means used",
          "animal P6 left out by the assessor: sample lost its label", "Period without them",
          "liver: sensitivity", "kidney: sensitivity", "censored (ML)",
          "time points mostly below the limit left out", "half the limit (the tissue's)",
          "Performed by", "Reviewed by", "Approved by",
          // Every assay as written, with its place and the value it stands for.
          "kidney: every assay", "\"<LOQ\"", "row 20,", "substituted: half the LOQ 0.2",
          "excluded: animal P6 (sample lost its"}) {
        EXPECT_TRUE(text.contains(expected)) << expected;
    }
    // The means of two assays in the laboratory's digits and one more (by hand: (4.1 + 4.3) / 2
    // = 4.2, (0.52 + 0.58) / 2 = 0.55); the rules in words, no sorting number on paper.
    EXPECT_TRUE(text.contains(QRegularExpression("P1 +4\\.20 ")));
    EXPECT_TRUE(text.contains(QRegularExpression("P7 +0\\.550 ")));
    EXPECT_FALSE(text.contains(QRegularExpression("\\d\\.\\d*(9999|0000)\\d"))) << "binary noise";
    EXPECT_TRUE(text.contains(QRegularExpression(
        "time point 12 hours +none +none +period lost +minimal 3 groups permitted!!!")));
    for (const char* code : {"drop_time_points", "1048576", "drop\n", "half\n"}) {
        EXPECT_FALSE(text.contains(code)) << code;
    }
    // The signature block closes the report, "performed by" with the time in UTC.
    const QString last = text.section("Signatures", -1);
    EXPECT_TRUE(
        last.contains(QRegularExpression("Performed by.*\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ",
                                         QRegularExpression::DotMatchesEverythingOption)))
        << last.toStdString();

    // The record: the laboratory's CSV by its SHA-256 (as Qt computes it) and the trail in order.
    const QByteArray csv_digest =
        QCryptographicHash::hash(QByteArray(kCsv), QCryptographicHash::Sha256).toHex();
    EXPECT_TRUE(text.contains(QString::fromLatin1(csv_digest))) << text.toStdString();
    const qsizetype trail = text.indexOf("Audit trail, oldest first");
    const qsizetype import = text.indexOf("2 tissues from", trail);
    const qsizetype exclude = text.indexOf("included -> excluded", trail);
    EXPECT_TRUE(trail >= 0 && import > trail && exclude > import) << text.toStdString();
    EXPECT_TRUE(text.contains("The audit trail is whole"));
    // Days stand only beside a period in hours, as the whole days that cover it ("(8 days)", of
    // which a table's cell may break the line inside the brackets).
    QString labels = text;
    labels.remove(QRegularExpression("\\s+days?\\)"));
    EXPECT_TRUE(text.contains(QRegularExpression("[0-9]+ hours \\([0-9]+ days?\\)")));
    EXPECT_FALSE(labels.contains(" days")) << "a label names days in a study of hours";
}

TEST(CliStudyReport, RefusalsWriteNothing) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("out.pdf");
    dalcor::test::put_file(dir.filePath("bad.dalcor").toStdString(), "{}");
    // The first row names an unusable study too but expects 64: the missing --pdf has to be
    // reported rather than the file.
    dalcor::test::expect_refusals(
        {"study-report"},
        {{"no --pdf", {dir.filePath("bad.dalcor")}, 64, "--pdf OUT.pdf is needed"},
         {"an unreadable study", {dir.filePath("bad.dalcor"), "--pdf", pdf}, 2, "bad.dalcor: "},
         {"no study", {dir.filePath("none.dalcor"), "--pdf", pdf}, 2, "the file does not exist"}},
        pdf);
}

TEST(CliStudyReport, ATissueWhoseAnalysisStoppedIsReportedAndEndsWithOne) {
    // A factor no concentration survives: the liver's analysis stops, the other tissues' do not.
    QTemporaryDir dir;
    QFile example(DALCOR_EXAMPLES "/three-tissues.dalcor");
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    QByteArray study = example.readAll();
    const qsizetype factor = study.indexOf(R"("factor": 1.0)");
    ASSERT_GE(factor, 0);
    study.replace(factor, 13, R"("factor": 1e308)");
    const QString file = dir.filePath("s.dalcor");
    dalcor::test::put_file(file.toStdString(), study.toStdString());
    const QString pdf = dir.filePath("s.pdf");
    const ToolRun run = run_cli({"study-report", file, "--pdf", pdf});
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_EQ(run.err_text(),
              "dalcor-cli study-report: the analysis of liver stopped: data "
              "cannot be analysed!!!\n");
    ASSERT_TRUE(QFile::exists(pdf)) << "the report is written all the same";
    EXPECT_TRUE(dalcor::test::pdf_text(pdf).contains("liver: data cannot be analysed!!!"));
    EXPECT_EQ(run_cli({"study", file}).status, 1) << "as the decision table";
}

}  // namespace
