#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "cli_study_refusals.h"
#include "support/filebytes.h"
#include "support/toolrun.h"

// study-join, study-split and study: the three examples joined into one study give, tissue by
// tissue, what each ".qv" file gives analysed alone.
namespace {

using dalcor::test::file_bytes;
using dalcor::test::run_cli;
using dalcor::test::ToolRun;

QString example(const char* name) {
    return QString(DALCOR_EXAMPLES) + "/" + name;
}

struct ExampleTissue {
    const char* file;
    const char* tissue;  // the file's tissue text
    const char* mrl;
};
const ExampleTissue kExamples[] = {{"worked-example.qv", "liver", "0.5"},
                                   {"five-groups.qv", "kidney", "1"},
                                   {"seven-groups-of-fifteen.qv", "muscle", "0.1"}};

QStringList join_arguments(const QString& out) {
    QStringList args{"study-join", out};
    for (const ExampleTissue& e : kExamples) {
        args << example(e.file) << "--mrl" << QString(e.tissue) + "=" + e.mrl;
    }
    return args;
}

QJsonObject json_of(const ToolRun& run) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

// The regulatory object of `analyse --json` with its day periods named as a study names them.
QJsonObject as_study_regulatory(QJsonObject regulatory) {
    const auto rename = [](QJsonObject& object) {
        object["withdrawal_period"] = object.take("withdrawal_period_days");
    };
    rename(regulatory);
    QJsonObject exact = regulatory["exact"].toObject();
    rename(exact);
    regulatory["exact"] = exact;
    return regulatory;
}

TEST(CliStudy, JoinedExamplesGiveEachFileFiguresAndTheLongestPeriod) {
    QTemporaryDir dir;
    const QString study = dir.filePath("three.dalcor");
    const ToolRun joined = run_cli(join_arguments(study));
    ASSERT_EQ(joined.status, 0) << joined.err.toStdString();
    // The study keeps the first file's texts and says that the others differ.
    EXPECT_TRUE(joined.err_text().contains(
        "five-groups.qv: its experiment, date and species differ from the first file's"))
        << joined.err.toStdString();
    // The example study of the README is this join.
    EXPECT_EQ(file_bytes(study.toStdString()),
              file_bytes(QString(example("three-tissues.dalcor")).toStdString()));

    const ToolRun run = run_cli({"study", study, "--json"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject json = json_of(run);
    EXPECT_EQ(json["time_unit"].toString(), "days");
    const QJsonArray tissues = json["tissues"].toArray();
    ASSERT_EQ(tissues.size(), 3);
    int longest = 0;
    QString decider;
    for (int i = 0; i < 3; ++i) {
        const ExampleTissue& e = kExamples[i];
        const QJsonObject tissue = tissues[i].toObject();
        EXPECT_EQ(tissue["tissue"].toString(), e.tissue);
        EXPECT_EQ(tissue["mrl"].toDouble(), QString(e.mrl).toDouble());
        const ToolRun alone = run_cli({"analyse", example(e.file), "--mrl", e.mrl, "--json"});
        ASSERT_EQ(alone.status, 0) << e.file;
        const QJsonObject single = json_of(alone);
        EXPECT_EQ(tissue["animals"].toInt(), single["dataset"]["ntot"].toInt()) << e.file;
        EXPECT_EQ(tissue["time_points"].toInt(), single["dataset"]["gtot"].toInt()) << e.file;
        EXPECT_EQ(tissue["results"].toObject(), single["results"].toObject()) << e.file;
        const QJsonObject regulatory = as_study_regulatory(single["regulatory"].toObject());
        EXPECT_EQ(tissue["regulatory"].toObject(), regulatory) << e.file;
        const int period = regulatory["withdrawal_period"].toInt();
        if (period > longest) {
            longest = period;
            decider = e.tissue;
        }

        // One row an animal among the outliers and one an animal or time point for influence.
        const QJsonObject sensitivity = tissue["sensitivity"].toObject();
        // analyse --json of the ".qv" file alone gives the same sensitivity.
        EXPECT_EQ(sensitivity, single["sensitivity"].toObject()) << e.file;
        const int animals = single["dataset"]["ntot"].toInt();
        EXPECT_EQ(sensitivity["outliers"].toArray().size(), animals) << e.file;
        EXPECT_EQ(sensitivity["influence"].toArray().size(),
                  animals + single["dataset"]["gtot"].toInt())
            << e.file;
        const QJsonArray rules = sensitivity["below_limit"].toArray();
        ASSERT_EQ(rules.size(), 4) << e.file;
        // Nothing is censored, so every rule gives the tissue's own period and no ML fit is made.
        for (const auto& rule : rules) {
            EXPECT_EQ(rule.toObject()["withdrawal_period"].toInt(), period) << e.file;
        }
        EXPECT_EQ(rules[0].toObject()["rule"].toString(), "half");
        EXPECT_TRUE(rules[0].toObject()["own"].toBool());
        EXPECT_TRUE(sensitivity["censored_fit"].isNull()) << e.file;
        EXPECT_EQ(sensitivity["without_exclusions"]["withdrawal_period"].toInt(), period);
    }
    EXPECT_EQ(json["withdrawal_period"].toInt(), longest);
    EXPECT_EQ(json["deciding_tissue"].toString(), decider);
}

TEST(CliStudy, SplitAndJoinAgainGiveTheStudyFileByteForByte) {
    QTemporaryDir dir;
    const QString study = dir.filePath("three.dalcor");
    ASSERT_EQ(run_cli(join_arguments(study)).status, 0);
    const QString folder = dir.filePath("split/into");  // made by the command
    const ToolRun split = run_cli({"study-split", study, folder});
    ASSERT_EQ(split.status, 0) << split.err.toStdString();
    EXPECT_TRUE(split.out_text().contains("/liver.qv: liver, MRL 0.5, tmax 50 days\n"))
        << split.out.toStdString();
    const ToolRun again = run_cli({"study-join", dir.filePath("again.dalcor"), folder + "/liver.qv",
                                   folder + "/kidney.qv", folder + "/muscle.qv", "--mrl",
                                   "liver=0.5", "--mrl", "kidney=1", "--mrl", "muscle=0.1"});
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(file_bytes(dir.filePath("again.dalcor").toStdString()),
              file_bytes(study.toStdString()));
}

TEST(CliStudy, JoinRefusals) {
    QTemporaryDir dir;
    const QString out = dir.filePath("out.dalcor");
    const QString liver = example("worked-example.qv");
    dalcor::test::expect_refusals(
        {"study-join", out},
        {
            {"no MRL for a tissue",
             {liver, example("five-groups.qv"), "--mrl", "liver=0.5"},
             64,
             "--mrl is missing for kidney"},
            {"one tissue twice",
             {liver, liver, "--mrl", "liver=0.5"},
             2,
             "the tissue liver is in an earlier file too"},
            {"an MRL for no file",
             {liver, "--mrl", "liver=0.5", "--mrl", "livr=1"},
             64,
             "--mrl names \"livr\", which the input does not hold"},
            {"an MRL twice",
             {liver, "--mrl", "liver=0.5", "--mrl", "liver=1"},
             64,
             "--mrl gives tissue \"liver\" twice"},
            {"an MRL of 0", {liver, "--mrl", "liver=0"}, 64, "--mrl needs TISSUE=X with X above 0"},
            {"no .qv file", {"--mrl", "liver=0.5"}, 64, "expected OUT.dalcor and at least 1"},
            {"a missing file", {dir.filePath("none.qv"), "--mrl", "liver=0.5"}, 2, "none.qv"},
        },
        out);
}

// A study of hours, one tissue of 8 time points (beyond a ".qv" file), one of 3 whose name is
// no file name, and one whose file name comes out as the second's.
const char* kHoursCsv =
    "animal,time (h),liver,kidney/left,kidney left\n"
    "A1,6,9.1,5.1,5.0\nA2,6,8.8,4.9,5.2\nA3,12,6.0,3.1,3.0\nA4,12,6.4,2.9,3.1\n"
    "A5,24,3.1,1.2,1.3\nA6,24,2.9,1.4,1.2\nA7,36,1.8,,\nA8,36,1.6,,\nA9,48,0.9,,\nA10,48,1.1,,\n"
    "A11,60,0.5,,\nA12,60,0.6,,\nA13,72,0.3,,\nA14,72,0.25,,\nA15,96,0.1,,\nA16,96,0.12,,\n";

TEST(CliStudy, SplitNamesTissuesBeyondAQvFileAndKeepsEveryFile) {
    QTemporaryDir dir;
    dalcor::test::put_file(dir.filePath("hours.csv").toStdString(), kHoursCsv);
    const QString study = dir.filePath("hours.dalcor");
    const ToolRun imported =
        run_cli({"study-import", dir.filePath("hours.csv"), study, "--mrl", "liver=0.2", "--mrl",
                 "kidney/left=0.5", "--mrl", "kidney left=0.5"});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    const ToolRun split = run_cli({"study-split", study, dir.path()});
    EXPECT_EQ(split.status, 0) << split.err.toStdString();
    EXPECT_TRUE(split.err_text().contains(
        "tissue liver is not written: it holds 8 time points (a \".qv\" file holds 3 to 7)"))
        << split.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("liver.qv")));
    EXPECT_TRUE(QFile::exists(dir.filePath("kidney_left.qv")));
    EXPECT_TRUE(QFile::exists(dir.filePath("kidney_left-2.qv")));
}

TEST(CliStudy, TableNamesTheStudysTimeUnit) {
    QTemporaryDir dir;
    dalcor::test::put_file(dir.filePath("hours.csv").toStdString(), kHoursCsv);
    const QString study = dir.filePath("hours.dalcor");
    ASSERT_EQ(run_cli({"study-import", dir.filePath("hours.csv"), study, "--mrl", "liver=0.2",
                       "--mrl", "kidney/left=0.5", "--mrl", "kidney left=0.001", "--tmax", "50"})
                  .status,
              0);
    const ToolRun run = run_cli({"study", study});
    // The liver's 8 time points are more than a ".qv" file holds, not more than the engine
    // analyses; up to tmax 50 hours it gives no period, and the table says why. The product
    // then has none: exit status 1, the reason on standard error.
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err_text().startsWith(
        "dalcor-cli study: the product has no withdrawal period; liver: "))
        << run.err.toStdString();
    EXPECT_TRUE(run.err_text().contains("; kidney left: no time up to tmax 50 hours: raise tmax\n"))
        << run.err.toStdString();
    const QString text = run.out_text();
    EXPECT_TRUE(text.contains("\nliver        0.2    8 x 2  ")) << text.toStdString();
    EXPECT_TRUE(text.contains("(no period for liver)")) << text.toStdString();
    EXPECT_TRUE(text.contains("withdrawal time (hours)  period (hours)")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nkidney/left  0.5    3 x 2  ")) << text.toStdString();
    // At MRL 0.001 no time up to 50 hours has its limit below the MRL.
    EXPECT_TRUE(text.contains("no time up to tmax 50 hours: raise tmax")) << text.toStdString();
    EXPECT_TRUE(text.startsWith("withdrawal period of the product: none (no period for liver)"))
        << text.toStdString();
}

TEST(CliStudy, UnreadableStudyAndUsageErrors) {
    QTemporaryDir dir;
    dalcor::test::put_file(dir.filePath("bad.dalcor").toStdString(), "{\"format\": \"other\"}");
    const ToolRun bad = run_cli({"study", dir.filePath("bad.dalcor")});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.err_text().startsWith("dalcor-cli study: ")) << bad.err.toStdString();
    EXPECT_TRUE(bad.out.isEmpty());
    EXPECT_EQ(run_cli({"study"}).status, 64);
    EXPECT_EQ(run_cli({"study-split", dir.filePath("bad.dalcor"), dir.path()}).status, 2);
}

}  // namespace
