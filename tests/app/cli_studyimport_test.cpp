#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <string>

#include "cli_study_refusals.h"
#include "data/study/studyfile.h"
#include "support/filebytes.h"
#include "support/toolrun.h"

// study-import: a CSV of several tissues as a laboratory writes it into a study file, with the
// data rules it applied on standard output.
namespace {

using dalcor::test::run_cli;
using dalcor::test::ToolRun;

// Liver and kidney of six animals, every liver assay done twice, one kidney value below the LOQ.
const char* kLongCsv =
    "experiment;RD 7\n"
    "animal;time;tissue;assay;concentration\n"
    "P1;1;liver;1;4,1\nP1;1;liver;2;4,3\nP2;1;liver;1;3,9\nP2;1;liver;2;4,0\n"
    "P3;3;liver;1;2,0\nP3;3;liver;2;2,2\nP4;3;liver;1;1,9\nP4;3;liver;2;2,1\n"
    "P5;7;liver;1;0,5\nP5;7;liver;2;0,6\nP6;7;liver;1;0,45\nP6;7;liver;2;0,55\n"
    "P1;1;kidney;1;6\nP2;1;kidney;1;5,5\nP3;3;kidney;1;3\nP4;3;kidney;1;2,8\n"
    "P5;7;kidney;1;<LOQ\nP6;7;kidney;1;0,9\n";

// gtest makes a new fixture object for each test, so each one starts with a fresh folder, the
// short CSV in place and no study file at out_.
class CliStudyImport : public ::testing::Test {
  protected:
    void SetUp() override {
        csv_ = dir_.filePath("study.csv");
        dalcor::test::put_file(csv_.toStdString(), kLongCsv);
        out_ = dir_.filePath("study.dalcor");
    }
    QTemporaryDir dir_;
    QString csv_, out_;
};

TEST_F(CliStudyImport, WritesTheStudyAndSaysWhichRulesApplied) {
    // The files may follow the repeated --mrl.
    const ToolRun run =
        run_cli({"study-import", "--mrl", "liver=0.5", "--mrl", "kidney=1", csv_, out_, "--loq",
                 "0.2", "--unit", "mg/kg", "--time-unit", "hours", "--percentile", "99"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out_text(),
              "liver: 6 animals with 2 assays each: means used\n"
              "kidney: 1 value below the limit of quantification 0.2 was set to 0.1\n");
    const auto study = dalcor::study::read_study_file(out_.toStdString());
    ASSERT_TRUE(study) << study.error();
    EXPECT_EQ(study->experiment, "RD 7");
    EXPECT_EQ(study->time_unit, dalcor::study::TimeUnit::Hours);
    EXPECT_EQ(study->percentile, dalcor::Percentile::P99);
    ASSERT_EQ(study->tissues.size(), 2u);
    EXPECT_EQ(study->tissues[0].mrl, 0.5);
    EXPECT_EQ(study->tissues[1].mrl, 1);
    EXPECT_EQ(study->tissues[1].unit, "mg/kg");
    EXPECT_EQ(study->tissues[0].tmax, 1200);  // 50 days in hours
}

// A study of the largest shape a tissue takes (20 time points of 100 animals), ten tissues,
// two assays each: a CSV beyond the 1 MB of a single data set's file, which a study may be.
TEST_F(CliStudyImport, ReadsACsvLongerThanADataFile) {
    std::string csv = "animal,time,tissue,assay,concentration\n";
    QStringList mrls;
    for (int t = 1; t <= 10; ++t) {
        const std::string tissue = "tissue" + std::to_string(t);
        mrls << "--mrl" << QString::fromStdString(tissue + "=0.1");
        for (int animal = 0; animal < 2000; ++animal) {
            // Whole-number division puts 100 animals at each time: animals 0 to 99 at time 1, 100
            // to 199 at time 2, and 1900 to 1999 at time 20.
            const int time = 1 + animal / 100;
            for (int assay = 1; assay <= 2; ++assay) {
                // Both assays of an animal get the same value, 100 at time 1 down to 5 at time 20,
                // so their mean equals either of them.
                csv += "P" + std::to_string(animal) + "," + std::to_string(time) + "," + tissue +
                       "," + std::to_string(assay) + "," + std::to_string(100.0 / time) + "\n";
            }
        }
    }
    // Guards the purpose of the test: ten tissues of 2000 animals with 2 assays are 40000 rows,
    // and a shorter table might no longer pass 1 MB.
    ASSERT_GT(csv.size(), 1u << 20);
    dalcor::test::put_file(csv_.toStdString(), csv);
    const ToolRun run = run_cli(QStringList{"study-import", csv_, out_} + mrls);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out_text().startsWith("tissue1: 2000 animals with 2 assays each: means used\n"))
        << run.out.toStdString();
}

// A laboratory's export of a broiler study: rows of no treated animal are named on standard
// error and among the data rules, and the study analyses as R fits the animals that remain.
TEST_F(CliStudyImport, ALaboratoryExportAnalysesAsRFitsIt) {
    const QString csv = QString(DALCOR_FIXTURES) + "/csv/lims-broiler-study.csv";
    const ToolRun run = run_cli(
        {"study-import", csv, out_, "--mrl", "liver=200", "--mrl", "muscle=100", "--loq", "10"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(
        run.err_text().contains("lims-broiler-study.csv: row 13: \"Mean\" is a summary, "
                                "not an animal: left out\n"))
        << run.err.toStdString();
    EXPECT_EQ(run.err_text().count("left out"), 5);
    // The study file keeps what the import left out on the import's entry of its trail, which
    // the report prints.
    const auto imported = dalcor::study::read_study_file(out_.toStdString());
    ASSERT_TRUE(imported) << imported.error();
    ASSERT_FALSE(imported->audit_trail.empty());
    EXPECT_NE(imported->audit_trail[0].new_value.find(
                  "; row 13: \"Mean\" is a summary, not an animal: left out"),
              std::string::npos)
        << imported->audit_trail[0].new_value;
    EXPECT_TRUE(
        run.out_text().contains("muscle: animal \"B8\" has no assay of this tissue and is "
                                "left out of it\n"))
        << run.out.toStdString();
    // wt <- function(t, c, mrl) { y <- log(c); f <- lm(y ~ t); n <- length(t)
    //   s <- summary(f)$sigma; tb <- mean(t); sxx <- sum((t - tb)^2)
    //   utl <- function(x) { h <- 1/n + (x - tb)^2/sxx; predict(f, data.frame(t=x)) +
    //     qt(0.95, n-2, ncp=qnorm(0.95)/sqrt(h)) * s * sqrt(h) - log(mrl) }
    //   c(coef(f), uniroot(utl, c(0, 200))$root) }
    // wt(rep(c(1,3,5,7), each=3), c(820,760,905,310,355,290,118,131,102,41.5,48.2,37.9), 200)
    //   7.22809083535 -0.495856311993 4.458054749
    // wt(c(1,1,1,3,3,3,5,5,7,7,7), c(205,188,231,74.3,81,69.8,26.4,29.1,5,11.2,5), 100)
    //   5.9815151775 -0.571342125496 3.723494199
    const ToolRun study = run_cli({"study", out_, "--json"});
    ASSERT_EQ(study.status, 0) << study.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(study.out).object();
    const QJsonArray tissues = json["tissues"].toArray();
    ASSERT_EQ(tissues.size(), 2);
    const struct {
        double icpt, slope, exact_time;
    } expected[] = {{7.22809083535, -0.495856311993, 4.46}, {5.9815151775, -0.571342125496, 3.73}};
    for (int k = 0; k < 2; ++k) {
        const QJsonObject results = tissues[k].toObject()["results"].toObject();
        EXPECT_NEAR(results["icpt"].toDouble(), expected[k].icpt, 1e-9);
        EXPECT_NEAR(results["slope"].toDouble(), expected[k].slope, 1e-9);
        const QJsonObject regulatory = tissues[k].toObject()["regulatory"].toObject();
        EXPECT_NEAR(regulatory["exact"].toObject()["withdrawal_time"].toDouble(),
                    expected[k].exact_time, 1e-9);
    }
    EXPECT_EQ(json["exact_withdrawal_period"].toInt(), 5);
    // 4.46 and 3.73 days lie within the sampling times, 1 to 7 days.
    EXPECT_TRUE(json["extrapolated"].isNull());
    EXPECT_TRUE(tissues[0].toObject()["extrapolated"].isNull());
    // The report states each tissue's limits and where they came from.
    const QString pdf = dir_.filePath("study.pdf");
    ASSERT_EQ(run_cli({"study-report", out_, "--pdf", pdf}).status, 0);
    const QString report = dalcor::test::pdf_text(pdf);
    EXPECT_TRUE(report.contains("10 \xC2\xB5g/kg (from the import's option)"))
        << report.toStdString();
}

TEST_F(CliStudyImport, ATissuesOwnLimitServesItsCells) {
    const ToolRun run = run_cli({"study-import", csv_, out_, "--mrl", "liver=0.5", "--mrl",
                                 "kidney=1", "--loq", "kidney=0.3", "--loq", "0.2"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out_text().contains(
        "kidney: 1 value below the limit of quantification 0.3 was set to 0.15\n"))
        << run.out.toStdString();
    const auto study = dalcor::study::read_study_file(out_.toStdString());
    ASSERT_TRUE(study) << study.error();
    EXPECT_EQ(study->tissues[0].loq, 0.2);
    EXPECT_EQ(study->tissues[1].loq, 0.3);
    EXPECT_EQ(study->tissues[1].loq_origin, dalcor::study::LimitOrigin::Option);
}

// The MRL may carry its unit; the study keeps it in the data's unit and says so.
TEST_F(CliStudyImport, AnMrlWithItsUnitIsConverted) {
    dalcor::test::put_file(
        csv_.toStdString(),
        "Animal,Time (d),Tissue,Conc (mg/kg)\nA,1,liver,2\n"
        "B,1,liver,3\nC,2,liver,1\nD,2,liver,1.2\nE,3,liver,0.5\nF,3,liver,0.4\n");
    const ToolRun run = run_cli({"study-import", csv_, out_, "--mrl", "liver=300ug/kg"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out_text(), "liver: MRL 300 \xC2\xB5g/kg converted to 0.3 mg/kg\n");
    const auto study = dalcor::study::read_study_file(out_.toStdString());
    ASSERT_TRUE(study) << study.error();
    EXPECT_EQ(study->tissues[0].mrl, 0.3);
    EXPECT_EQ(study->tissues[0].unit, "mg/kg");
    const ToolRun refused = run_cli({"study-import", csv_, out_, "--mrl", "liver=0.3 mg/L"});
    EXPECT_EQ(refused.status, 64);
    EXPECT_TRUE(refused.err_text().contains("a mass per volume")) << refused.err.toStdString();
}

// The study's texts come from the options where given, else from the file's title lines.
TEST_F(CliStudyImport, StudyTextsFromTheOptionsOrTheTitleLines) {
    const QString csv = QString(DALCOR_FIXTURES) + "/csv/lims-broiler-study.csv";
    const ToolRun run =
        run_cli({"study-import", csv, out_, "--mrl", "liver=200", "--mrl", "muscle=100", "--loq",
                 "10", "--species", "broiler chicken", "--date", "2026-05-04"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const auto study = dalcor::study::read_study_file(out_.toStdString());
    ASSERT_TRUE(study) << study.error();
    EXPECT_EQ(study->experiment, "RD-2026-014");
    EXPECT_EQ(study->species, "broiler chicken");
    EXPECT_EQ(study->product, "Enrofloxacin 10 % oral solution");
    EXPECT_EQ(study->date, "2026-05-04");
}

TEST_F(CliStudyImport, RefusalsWriteNothing) {
    dalcor::test::expect_refusals(
        {"study-import", csv_, out_},
        {
            {"a tissue without MRL",
             {"--mrl", "liver=0.5", "--loq", "0.2"},
             64,
             "--mrl is missing for kidney"},
            {"an MRL for no tissue",
             {"--mrl", "liver=0.5", "--mrl", "kidney=1", "--mrl", "fat=1", "--loq", "0.2"},
             64,
             "--mrl names \"fat\", which the input does not hold"},
            {"an MRL without tissue", {"--mrl", "=0.5"}, 64, "--mrl needs TISSUE=X"},
            {"an unknown time unit",
             {"--mrl", "liver=0.5", "--time-unit", "weeks"},
             64,
             "--time-unit is days, hours or degree-days, not \"weeks\""},
            {"a tmax beyond the grid",
             {"--mrl", "liver=0.5", "--tmax", "200000"},
             64,
             "--tmax needs a number above 0 and at most 100000"},
            {"an unknown rule",
             {"--mrl", "liver=0.5", "--below-loq", "zero"},
             64,
             "--below-loq is half, limit or drop"},
            {"a limit the file needs, as for import",
             {"--mrl", "liver=0.5", "--mrl", "kidney=1"},
             64,
             "study.csv: 1 value below the limit of quantification without a limit (kidney); "
             "give it with --loq X or --loq TISSUE=X"},
            {"another tissue's limit",
             {"--mrl", "liver=0.5", "--mrl", "kidney=1", "--loq", "liver=0.2"},
             64,
             "(kidney); give it with --loq X or --loq TISSUE=X"},
            {"a limit for no tissue",
             {"--mrl", "liver=0.5", "--mrl", "kidney=1", "--loq", "0.2", "--lod", "fat=0.1"},
             64,
             "--lod names \"fat\", which the input does not hold"},
            {"a tissue's limit twice",
             {"--mrl", "liver=0.5", "--loq", "kidney=0.2", "--loq", "kidney=0.3"},
             64,
             "--loq gives tissue \"kidney\" twice"},
            {"a limit of 0",
             {"--mrl", "liver=0.5", "--loq", "kidney=0"},
             64,
             "--loq needs X or TISSUE=X with X above 0, not \"kidney=0\""},
        },
        out_);
    const ToolRun missing =
        run_cli({"study-import", dir_.filePath("none.csv"), out_, "--mrl", "liver=0.5"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.err_text().startsWith("dalcor-cli study-import: "))
        << missing.err.toStdString();
}

}  // namespace
