#include <gtest/gtest.h>

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "support/filebytes.h"
#include "support/toolrun.h"

// exclude and include on a study file: the exclusion is on record with its reason and date, the
// analysis leaves it out, and include gives the file back byte for byte.
namespace {

using dalcor::test::file_bytes;
using dalcor::test::run_cli;
using dalcor::test::ToolRun;

TEST(CliStudyExclude, ExclusionOnRecordAndIncludeRestoresTheFile) {
    QTemporaryDir dir;
    const QString study = dir.filePath("liver.dalcor");
    ASSERT_EQ(run_cli({"study-join", study, QString(DALCOR_EXAMPLES) + "/worked-example.qv",
                       "--mrl", "liver=0.5"})
                  .status,
              0);
    const std::string before = file_bytes(study.toStdString());

    const ToolRun excluded = run_cli(
        {"exclude", study, "--tissue", "liver", "--time", "4", "--reason", "samples thawed"});
    ASSERT_EQ(excluded.status, 0) << excluded.err.toStdString();
    const ToolRun run = run_cli({"study", study, "--json"});
    // Two time points are left: too few to analyse, which the run says.
    EXPECT_EQ(run.status, 1);
    const QJsonObject liver = QJsonDocument::fromJson(run.out)["tissues"][0].toObject();
    EXPECT_EQ(liver["time_points"].toInt(), 2);
    const QJsonObject exclusion = liver["sensitivity"]["exclusions"][0].toObject();
    EXPECT_EQ(exclusion["time"].toDouble(), 4);
    EXPECT_EQ(exclusion["reason"].toString(), "samples thawed");
    EXPECT_EQ(exclusion["date"].toString(), QDate::currentDate().toString(Qt::ISODate));
    // Without the exclusion the worked example's 7 days (6.27 rounded up).
    EXPECT_EQ(liver["sensitivity"]["without_exclusions"]["withdrawal_period"].toInt(), 7);
    EXPECT_TRUE(liver["data_rules"][0].toString().startsWith(
        "time point 4 days left out by the assessor: samples thawed"));

    // A refused command leaves the file as it is.
    const std::string with_exclusion = file_bytes(study.toStdString());
    const struct {
        QStringList args;
        const char* message;
    } refusals[] = {
        {{"exclude", study, "--tissue", "liver", "--time", "4", "--reason", "again"},
         "is excluded already"},
        {{"exclude", study, "--tissue", "liver", "--animal", "g1a1"}, "--reason TEXT is needed"},
        {{"exclude", study, "--tissue", "liver", "--animal", "g1a1", "--reason", ""},
         "an exclusion needs a reason"},
        {{"include", study, "--tissue", "liver", "--animal", "g1a1"}, "is not excluded"},
        {{"include", study, "--tissue", "kidney", "--time", "4"}, "no tissue \"kidney\""},
        {{"include", study, "--tissue", "liver"}, "give either --animal ID or --time T"},
    };
    for (const auto& r : refusals) {
        const ToolRun refused = run_cli(r.args);
        EXPECT_EQ(refused.status, 64) << r.message;
        EXPECT_TRUE(refused.err_text().contains(r.message)) << refused.err.toStdString();
        EXPECT_EQ(file_bytes(study.toStdString()), with_exclusion) << r.message;
    }

    ASSERT_EQ(run_cli({"include", study, "--tissue", "liver", "--time", "4"}).status, 0);
    EXPECT_EQ(file_bytes(study.toStdString()), before);
}

}  // namespace
