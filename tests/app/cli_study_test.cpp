#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>

#include "cli_study_refusals.h"
#include "data/study/audittrail.h"
#include "data/study/studyfile.h"
#include "support/filebytes.h"
#include "support/toolrun.h"

// study-join, study-split and study: the three examples joined into one study give, tissue by
// tissue, what each ".qv" file gives analysed alone.
namespace {

using dalcor::test::file_bytes;
using dalcor::test::run_cli;
using dalcor::test::ToolRun;

// A study file's text without its record (sources and audit trail), which a join writes anew.
std::string without_record(const QString& path) {
    auto study = dalcor::study::read_study_file(path.toStdString());
    if (!study) {
        return study.error();
    }
    study->sources.clear();
    study->audit_trail.clear();
    return dalcor::study::study_file_text(*study);
}

QString example(const char* name) {
    return QString(DALCOR_EXAMPLES) + "/" + name;
}

struct ExampleTissue {
    const char* file;
    const char* tissue;  // the file's tissue text
    // Kept as text because it goes into the --mrl argument unchanged; the test converts it to a
    // number only to compare it with the JSON.
    const char* mrl;
};
// The order counts: the join takes the files in this order, and the test pairs row i with the i-th
// tissue of the JSON.
const ExampleTissue kExamples[] = {{"worked-example.qv", "liver", "0.5"},
                                   {"five-groups.qv", "kidney", "1"},
                                   {"seven-groups-of-fifteen.qv", "muscle", "0.1"}};

// Each file is followed by its own limit, as in "worked-example.qv --mrl liver=0.5", so files and
// options come mixed on the command line.
QStringList join_arguments(const QString& out) {
    QStringList args{"study-join", out};
    for (const ExampleTissue& e : kExamples) {
        args << example(e.file) << "--mrl" << QString(e.tissue) + "=" + e.mrl;
    }
    return args;
}

// Output that is no JSON records a failure but still returns an empty object, so the caller goes
// on and its lookups give zeros and empty texts.
QJsonObject json_of(const ToolRun& run) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

// The regulatory object of `analyse --json` with its day periods named as a study names them.
QJsonObject as_study_regulatory(QJsonObject regulatory) {
    // take() removes the old key as it hands over the value. Were the old key left in place, the
    // comparison of whole objects would fail on it.
    const auto rename = [](QJsonObject& object) {
        object["withdrawal_period"] = object.take("withdrawal_period_days");
    };
    rename(regulatory);
    // toObject() gives a copy, so the renamed inner object has to be stored back under "exact" to
    // have an effect.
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
    EXPECT_EQ(without_record(study), without_record(example("three-tissues.dalcor")));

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

// Split the study into a new folder and join its ".qv" files again, in the study's order.
ToolRun split_and_join(const QString& study, const QString& folder, const QString& again,
                       const QStringList& extra = {}) {
    const ToolRun split = run_cli({"study-split", study, folder});
    EXPECT_EQ(split.status, 0) << split.err.toStdString();
    QStringList args{"study-join", again};
    for (const QString& line : split.out_text().split('\n', Qt::SkipEmptyParts)) {
        const QString file = line.left(line.indexOf(": "));
        if (file.endsWith(".qv")) {
            args << file;
        }
    }
    return run_cli(args + extra);
}

// A study in hours with a unit, its own tmax, laboratory animal IDs, two assays an animal, a
// value below the LOQ and an exclusion: all of it beyond what a ".qv" file holds.
const char* kHoursStudyCsv =
    "experiment,RD 9\nproduct,Depot 20\n"
    "animal,time (h),tissue,assay,concentration\n"
    "P1,6,liver,1,9.1\nP1,6,liver,2,9.3\nP2,6,liver,1,8.8\nP3,24,liver,1,3.1\n"
    "P4,24,liver,1,2.9\nP5,48,liver,1,0.9\nP6,48,liver,1,<LOQ\n"
    "P1,6,kidney,1,5.1\nP2,6,kidney,1,4.9\nP3,24,kidney,1,1.2\nP4,24,kidney,1,1.4\n"
    "P5,48,kidney,1,0.4\nP6,48,kidney,1,0.5\nP7,24,kidney,1,1.3\n";

TEST(CliStudy, SplitAndJoinAgainGiveTheStudyFileByteForByte) {
    QTemporaryDir dir;
    const QString hours = dir.filePath("hours.dalcor");
    dalcor::test::put_file(dir.filePath("hours.csv").toStdString(), kHoursStudyCsv);
    ASSERT_EQ(run_cli({"study-import", dir.filePath("hours.csv"), hours, "--mrl", "liver=0.5",
                       "--mrl", "kidney=0.3", "--unit", "mg/kg", "--tmax", "86", "--loq", "0.2",
                       "--percentile", "99"})
                  .status,
              0);
    ASSERT_EQ(run_cli({"exclude", hours, "--tissue", "kidney", "--animal", "P4", "--reason",
                       "sample mislabelled"})
                  .status,
              0);
    const QString studies[] = {example("three-tissues.dalcor"), hours};
    for (const QString& study : studies) {
        const QString folder = dir.filePath(QFileInfo(study).baseName() + "/into");  // made
        const QString again = dir.filePath(QFileInfo(study).baseName() + "-again.dalcor");
        // No --mrl: the record beside the files gives every tissue's.
        const ToolRun joined = split_and_join(study, folder, again);
        ASSERT_EQ(joined.status, 0) << joined.err.toStdString();
        EXPECT_TRUE(joined.err.isEmpty()) << joined.err.toStdString();
        // Every file back, unchanged and in order, restores the study as it was, its record
        // included: a restore is no change, and appends nothing to the trail.
        EXPECT_EQ(file_bytes(again.toStdString()), file_bytes(study.toStdString()))
            << study.toStdString();
        const auto now = dalcor::study::read_study_file(again.toStdString());
        ASSERT_TRUE(now) << now.error();
        EXPECT_TRUE(dalcor::study::audit_trail_findings(*now).empty());
        EXPECT_EQ(run_cli({"study", again}).out, run_cli({"study", study}).out);
    }
    // The split still says what a ".qv" file cannot hold.
    const ToolRun split = run_cli({"study-split", hours, dir.filePath("once-more")});
    EXPECT_TRUE(split.out_text().contains("/liver.qv: liver, MRL 0.5 mg/kg, tmax 86 hours\n"))
        << split.out.toStdString();

    // A ".qv" file changed after the split is taken as it is now, and the join says so.
    const QString folder = dir.filePath("hours/into");
    QString liver = QString::fromStdString(file_bytes((folder + "/liver.qv").toStdString()));
    liver.replace("9.2\r\n", "9.25\r\n");
    ASSERT_NE(liver.toStdString(), file_bytes((folder + "/liver.qv").toStdString()));
    dalcor::test::put_file((folder + "/liver.qv").toStdString(), liver.toStdString());
    const QString changed = dir.filePath("changed.dalcor");
    const ToolRun join =
        run_cli({"study-join", changed, folder + "/liver.qv", folder + "/kidney.qv"});
    ASSERT_EQ(join.status, 0) << join.err.toStdString();
    EXPECT_TRUE(join.err_text().contains(
        "liver.qv: the file and study-split's record of it (" + folder +
        "/dalcor-split.json) no longer agree: the tissue is made from the file as it is now"))
        << join.err.toStdString();
    const auto read = dalcor::study::read_study_file(changed.toStdString());
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->time_unit, dalcor::study::TimeUnit::Hours);
    EXPECT_EQ(read->tissues[0].samples[0].animal, "g1a1");
    EXPECT_EQ(read->tissues[0].samples[0].assays[0].value, 9.25);
    EXPECT_EQ(read->tissues[0].tmax, 86);
    EXPECT_EQ(read->tissues[1].samples[0].animal, "P1");  // unchanged: restored

    // Nor is a tissue restored whose record no longer gives the file's data.
    const std::string record_path = (folder + "/dalcor-split.json").toStdString();
    std::string record = file_bytes(record_path);
    ASSERT_NE(record.find("\"value\": 5.1,"), std::string::npos);  // kidney, animal P1
    record.replace(record.find("\"value\": 5.1,"), 13, "\"value\": 5.3,");
    dalcor::test::put_file(record_path, record);
    const ToolRun edited =
        run_cli({"study-join", dir.filePath("edited.dalcor"), folder + "/kidney.qv"});
    ASSERT_EQ(edited.status, 0) << edited.err.toStdString();
    EXPECT_TRUE(edited.err_text().contains("kidney.qv: the file and study-split's record of it"))
        << edited.err.toStdString();

    // A tissue in hours joins no study in days.
    const ToolRun mixed =
        run_cli({"study-join", dir.filePath("mixed.dalcor"), example("worked-example.qv"), "--mrl",
                 "liver=0.5", folder + "/kidney.qv"});
    EXPECT_EQ(mixed.status, 2);
    EXPECT_TRUE(mixed.err_text().contains(
        "kidney.qv: its study-split record gives another time unit or percentile"))
        << mixed.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("mixed.dalcor")));
}

// study-split writes only new files and never through a link; a refusal writes nothing.
TEST(CliStudy, SplitRefusesNamesThatExist) {
    const QString study = example("three-tissues.dalcor");
    struct Case {
        const char* name;
        std::function<void(const QDir&)> prepare;
        const char* message;
    };
    const Case cases[] = {
        {"a file of the name",
         [](const QDir& d) {
             dalcor::test::put_file(d.filePath("liver.qv").toStdString(), "mine");
         },
         "/liver.qv exists already"},
        {"the name in another case",
         [](const QDir& d) {
             dalcor::test::put_file(d.filePath("MUSCLE.QV").toStdString(), "mine");
         },
         "/MUSCLE.QV exists already"},
        {"a link out of the folder",
         [](const QDir& d) { QFile::link("../victim.txt", d.filePath("kidney.qv")); },
         "/kidney.qv exists already"},
        {"an earlier split's record",
         [](const QDir& d) {
             dalcor::test::put_file(d.filePath("dalcor-split.json").toStdString(), "{}");
         },
         "/dalcor-split.json exists already"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        dalcor::test::put_file(dir.filePath("victim.txt").toStdString(), "victim");
        QDir(dir.path()).mkdir("out");
        const QDir out(dir.filePath("out"));
        c.prepare(out);
        const QStringList before = out.entryList(QDir::Files | QDir::System | QDir::Hidden);
        const ToolRun split = run_cli({"study-split", study, out.path()});
        EXPECT_EQ(split.status, 2) << c.name;
        EXPECT_TRUE(split.err_text().contains(c.message))
            << c.name << ": " << split.err.toStdString();
        EXPECT_EQ(out.entryList(QDir::Files | QDir::System | QDir::Hidden), before) << c.name;
        EXPECT_EQ(file_bytes(dir.filePath("victim.txt").toStdString()), "victim") << c.name;
    }
}

TEST(CliStudy, JoinRefusals) {
    QTemporaryDir dir;
    const QString out = dir.filePath("out.dalcor");
    const QString liver = example("worked-example.qv");
    // The shared arguments come first, so each row runs as "study-join OUT" followed by its own.
    // In these rows status 64 goes with a fault in the command line and 2 with a fault in the
    // files: the same liver file given twice is 2, an MRL given twice is 64.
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

// A study holds up to 20 tissues: 20 files join, 21 are refused before any is read.
TEST(CliStudy, JoinTakesUpToTwentyTissues) {
    QTemporaryDir dir;
    const std::string worked = file_bytes(example("worked-example.qv").toStdString());
    const std::string tissue_line = "\r\nliver\r\n";
    ASSERT_NE(worked.find(tissue_line), std::string::npos);
    QStringList twenty{"study-join", dir.filePath("twenty.dalcor")};
    QStringList mrls;
    for (int i = 1; i <= 21; ++i) {
        std::string bytes = worked;
        const std::string name = "tissue" + std::to_string(i);
        bytes.replace(bytes.find(tissue_line), tissue_line.size(), "\r\n" + name + "\r\n");
        const QString file = dir.filePath(QString::fromStdString(name + ".qv"));
        dalcor::test::put_file(file.toStdString(), bytes);
        twenty << file;
        mrls << "--mrl" << QString::fromStdString(name + "=0.5");
    }
    QStringList twenty_one = twenty;
    twenty.removeLast();
    const ToolRun joined = run_cli(twenty + mrls.mid(0, 40));
    EXPECT_EQ(joined.status, 0) << joined.err.toStdString();
    const QJsonObject study = json_of(run_cli({"study", dir.filePath("twenty.dalcor"), "--json"}));
    EXPECT_EQ(study["tissues"].toArray().size(), 20);
    twenty_one[1] = dir.filePath("twenty-one.dalcor");
    const ToolRun refused = run_cli(twenty_one + mrls);
    EXPECT_EQ(refused.status, 64);
    EXPECT_TRUE(refused.err_text().contains("a study holds at most 20 tissues, not 21"))
        << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("twenty-one.dalcor")));
}

// A study of hours, one tissue of 8 time points (beyond a ".qv" file), one of 3 whose name is
// no file name, and one whose file name comes out as the second's.
const char* kHoursCsv =
    "animal,time (h),liver,kidney/left,Kidney left\n"
    "A1,6,9.1,5.1,5.0\nA2,6,8.8,4.9,5.2\nA3,12,6.0,3.1,3.0\nA4,12,6.4,2.9,3.1\n"
    "A5,24,3.1,1.2,1.3\nA6,24,2.9,1.4,1.2\nA7,36,1.8,,\nA8,36,1.6,,\nA9,48,0.9,,\nA10,48,1.1,,\n"
    "A11,60,0.5,,\nA12,60,0.6,,\nA13,72,0.3,,\nA14,72,0.25,,\nA15,96,0.1,,\nA16,96,0.12,,\n";

TEST(CliStudy, SplitNamesTissuesBeyondAQvFileAndKeepsEveryFile) {
    QTemporaryDir dir;
    dalcor::test::put_file(dir.filePath("hours.csv").toStdString(), kHoursCsv);
    const QString study = dir.filePath("hours.dalcor");
    const ToolRun imported =
        run_cli({"study-import", dir.filePath("hours.csv"), study, "--mrl", "liver=0.2", "--mrl",
                 "kidney/left=0.5", "--mrl", "Kidney left=0.5"});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    const ToolRun split = run_cli({"study-split", study, dir.path()});
    EXPECT_EQ(split.status, 1) << split.err.toStdString();  // a tissue is not written
    EXPECT_TRUE(split.err_text().contains(
        "tissue liver is not written: it holds 8 time points (a \".qv\" file holds 3 to 7)"))
        << split.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("liver.qv")));
    EXPECT_TRUE(QFile::exists(dir.filePath("kidney_left.qv")));
    // "Kidney left" is one file with "kidney/left" where case does not count.
    EXPECT_TRUE(QFile::exists(dir.filePath("Kidney_left-2.qv")));
}

TEST(CliStudy, TableNamesTheStudysTimeUnit) {
    QTemporaryDir dir;
    dalcor::test::put_file(dir.filePath("hours.csv").toStdString(), kHoursCsv);
    const QString study = dir.filePath("hours.dalcor");
    ASSERT_EQ(run_cli({"study-import", dir.filePath("hours.csv"), study, "--mrl", "liver=0.2",
                       "--mrl", "kidney/left=0.5", "--mrl", "Kidney left=0.001", "--tmax", "50"})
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
    EXPECT_TRUE(run.err_text().contains("; Kidney left: no time up to tmax 50 hours: raise tmax\n"))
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
    // The JSON says it beside the null figures too.
    const QJsonObject kidney =
        json_of(run_cli({"study", study, "--json"}))["tissues"][2].toObject();
    EXPECT_EQ(kidney["regulatory"]["note"].toString(), "no time up to tmax 50 hours: raise tmax");
    EXPECT_EQ(kidney["reason"].toString(), kidney["regulatory"]["note"].toString());
}

// Every tissue of the example study lies beyond its last sampling time: the table, its product
// lines and the JSON say so.
TEST(CliStudy, ExtrapolatedWithdrawalTimesAreSaid) {
    const QString example = QString(DALCOR_EXAMPLES) + "/three-tissues.dalcor";
    const ToolRun run = run_cli({"study", example});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString text = run.out_text();
    EXPECT_TRUE(
        text.contains("\nthe product's withdrawal time lies after the last sampling time "
                      "of muscle: it is extrapolated\n"))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains("kept     withdrawal time after the last sampling time (21 days): "
                      "extrapolated\n"))
        << text.toStdString();
    const QJsonObject json = json_of(run_cli({"study", example, "--json"}));
    EXPECT_EQ(json["extrapolated"].toString(), "after_last_sample");
    EXPECT_EQ(json["tissues"][0]["extrapolated"].toString(), "after_last_sample");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("study.pdf");
    ASSERT_EQ(run_cli({"study-report", example, "--pdf", pdf}).status, 0);
    const QString report = dalcor::test::pdf_text(pdf).simplified();
    EXPECT_TRUE(
        report.contains("muscle: withdrawal time after the last sampling time (21 days): "
                        "extrapolated."))
        << report.toStdString();
    EXPECT_TRUE(
        report.contains("Extrapolated yes: the withdrawal time of muscle lies after its last "
                        "sampling time"))
        << report.toStdString();
}

// A study in hours gives beside each period in hours the whole days that cover it; one in
// degree-days (a fish study, "°C·d" in the header) names its unit everywhere.
TEST(CliStudy, HoursGiveTheirDaysAndDegreeDaysTheirName) {
    QTemporaryDir dir;
    const QString csv = dir.filePath("study.csv"), study = dir.filePath("study.dalcor");
    dalcor::test::put_file(csv.toStdString(),
                           "animal,time (h),liver\nA,24,2\nB,24,3\nC,48,1\nD,48,1.2\nE,96,0.5\n"
                           "F,96,0.4\n");
    ASSERT_EQ(run_cli({"study-import", csv, study, "--mrl", "liver=0.01"}).status, 0);
    const QJsonObject json = json_of(run_cli({"study", study, "--json"}));
    const int hours = json["withdrawal_period"].toInt();
    const int exact_hours = json["exact_withdrawal_period"].toInt();
    ASSERT_GT(hours, 96);
    EXPECT_EQ(json["withdrawal_period_days"].toInt(), (hours + 23) / 24);
    EXPECT_EQ(json["exact_withdrawal_period_days"].toInt(), (exact_hours + 23) / 24);
    const QJsonObject regulatory = json["tissues"][0]["regulatory"].toObject();
    EXPECT_EQ(regulatory["withdrawal_period_days"].toInt(), (hours + 23) / 24);
    EXPECT_EQ(regulatory["exact_withdrawal_period_days"].toInt(), (exact_hours + 23) / 24);
    const QString text = run_cli({"study", study}).out_text();
    EXPECT_TRUE(text.startsWith(QString("withdrawal period of the product: %1 hours (%2 days)")
                                    .arg(hours)
                                    .arg((hours + 23) / 24)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString("  %1 (%2 days)  ").arg(hours).arg((hours + 23) / 24)))
        << text.toStdString();
    // A study in days carries no days beside its periods.
    const QJsonObject days =
        json_of(run_cli({"study", QString(DALCOR_EXAMPLES) + "/three-tissues.dalcor", "--json"}));
    EXPECT_FALSE(days.contains("withdrawal_period_days"));

    dalcor::test::put_file(csv.toStdString(),
                           "Fish;Time (\xC2\xB0"
                           "C\xC2\xB7"
                           "d);Tissue;Conc (\xC2\xB5g/kg)\n"
                           "F1;100;muscle;800\nF2;100;muscle;900\nF3;200;muscle;300\n"
                           "F4;200;muscle;350\nF5;400;muscle;60\nF6;400;muscle;50\n");
    ASSERT_EQ(
        run_cli({"study-import", csv, study, "--mrl", "muscle=100", "--time-unit", "degree-days"})
            .status,
        0);
    const QString fish = run_cli({"study", study}).out_text();
    EXPECT_TRUE(fish.contains(" degree-days (decided by muscle)")) << fish.toStdString();
    EXPECT_TRUE(fish.contains("withdrawal time (degree-days)")) << fish.toStdString();
    EXPECT_EQ(json_of(run_cli({"study", study, "--json"}))["time_unit"].toString(), "degree-days");
    const ToolRun contradicted =
        run_cli({"study-import", csv, study, "--mrl", "muscle=100", "--time-unit", "days"});
    EXPECT_EQ(contradicted.status, 2);
    EXPECT_TRUE(contradicted.err_text().contains(
        "row 1, column 2: the file gives the time in degree-days, but --time-unit days"))
        << contradicted.err.toStdString();
}

TEST(CliStudy, UnreadableStudyAndUsageErrors) {
    QTemporaryDir dir;
    // This is well-formed JSON with another format name, so the refusal has to come from the
    // content and not from the parser.
    dalcor::test::put_file(dir.filePath("bad.dalcor").toStdString(), "{\"format\": \"other\"}");
    const ToolRun bad = run_cli({"study", dir.filePath("bad.dalcor")});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.err_text().startsWith("dalcor-cli study: ")) << bad.err.toStdString();
    EXPECT_TRUE(bad.out.isEmpty());
    // With no file named the fault is in the command line (64); a file that is named but cannot be
    // used as a study gives 2.
    EXPECT_EQ(run_cli({"study"}).status, 64);
    EXPECT_EQ(run_cli({"study-split", dir.filePath("bad.dalcor"), dir.path()}).status, 2);
}

}  // namespace
