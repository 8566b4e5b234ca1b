/*
 * Drives the dalcor command line end to end on study files in temporary folders and checks how
 * exclude and include change the file, its audit trail and the analysis. Each test first makes a
 * study with study-join or study-import, then runs commands on that one file in order, so a later
 * check relies on what the earlier commands left there. Results are read from the exit status and
 * output of the run, from the raw bytes on disk, and from the file parsed by the study library.
 * Refused commands are held to two rules: a status of 64 with a telling message, and, where bytes
 * are compared, a file left untouched.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "data/signatory.h"
#include "data/study/audittrail.h"
#include "data/study/studyfile.h"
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
    // The steps below need this file, so a failed join ends the test here. The QString around the
    // macro makes + join text, as two C strings cannot be added.
    ASSERT_EQ(run_cli({"study-join", study, QString(DALCOR_EXAMPLES) + "/worked-example.qv",
                       "--mrl", "liver=0.5"})
                  .status,
              0);
    // Taken after the join, so these bytes already hold the join's own trail entry. They serve
    // twice at the end: as the content to get back, and as a second study to analyse.
    const std::string before = file_bytes(study.toStdString());

    const ToolRun excluded = run_cli(
        {"exclude", study, "--tissue", "liver", "--time", "4", "--reason", "samples thawed"});
    ASSERT_EQ(excluded.status, 0) << excluded.err.toStdString();
    const ToolRun run = run_cli({"study", study, "--json"});
    // Two time points are left: too few to analyse, which the run says.
    EXPECT_EQ(run.status, 1);
    // Qt gives an undefined value for a missing key or index, and toInt or toString then yields 0
    // or an empty string. A lost field therefore shows as a failed comparison, not a crash.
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
    // These run while time point 4 is excluded, so the first case is a duplicate and g1a1 is still
    // free to be named as not excluded. A missing --reason, an empty one and a blank one are
    // separate cases: the first is reported as a missing option, the other two as a reason without
    // content.
    const struct {
        QStringList args;
        const char* message;
    } refusals[] = {
        {{"exclude", study, "--tissue", "liver", "--time", "4", "--reason", "again"},
         "is excluded already"},
        {{"exclude", study, "--tissue", "liver", "--animal", "g1a1"}, "--reason TEXT is needed"},
        {{"exclude", study, "--tissue", "liver", "--animal", "g1a1", "--reason", ""},
         "an exclusion needs a reason"},
        {{"include", study, "--tissue", "liver", "--animal", "g1a1", "--reason", "r"},
         "is not excluded"},
        {{"include", study, "--tissue", "kidney", "--time", "4", "--reason", "r"},
         "no tissue \"kidney\""},
        {{"include", study, "--tissue", "liver", "--reason", "r"},
         "give either --animal ID or --time T"},
        {{"include", study, "--tissue", "liver", "--time", "4"}, "--reason TEXT is needed"},
        {{"include", study, "--tissue", "liver", "--time", "4", "--reason", " "},
         "taking an exclusion back needs a reason"},
    };
    for (const auto& r : refusals) {
        const ToolRun refused = run_cli(r.args);
        EXPECT_EQ(refused.status, 64) << r.message;
        EXPECT_TRUE(refused.err_text().contains(r.message)) << refused.err.toStdString();
        // Compared inside the loop, so that a command which did write is named by its own message.
        EXPECT_EQ(file_bytes(study.toStdString()), with_exclusion) << r.message;
    }

    ASSERT_EQ(run_cli({"include", study, "--tissue", "liver", "--time", "4", "--reason",
                       "thawing log checked"})
                  .status,
              0);
    // The content is as before the exclusion; the trail holds the three steps in order.
    const auto was = dalcor::study::parse_study_text(before);
    const auto now = dalcor::study::read_study_file(study.toStdString());
    ASSERT_TRUE(was && now);
    // Whole files cannot match here, since the trail has grown from one entry to three; the
    // content text is what must be equal.
    EXPECT_EQ(dalcor::study::study_content_text(*now), dalcor::study::study_content_text(*was));
    // An assertion, because the lines below index entries 0 to 2.
    ASSERT_EQ(now->audit_trail.size(), 3u);
    EXPECT_EQ(now->audit_trail[0], was->audit_trail[0]);
    EXPECT_EQ(now->audit_trail[1].action, "exclude");
    EXPECT_EQ(now->audit_trail[1].reason, "samples thawed");
    EXPECT_EQ(now->audit_trail[2].action, "include");
    EXPECT_EQ(now->audit_trail[2].what, "liver: time point 4 days");
    EXPECT_EQ(now->audit_trail[2].reason, "thawing log checked");
    EXPECT_EQ(now->audit_trail[2].user, dalcor::current_login_name());
    // No findings means the two added entries left the trail consistent with the content they
    // describe.
    EXPECT_TRUE(dalcor::study::audit_trail_findings(*now).empty());
    // And so is the analysis.
    const QString copy = dir.filePath("before.dalcor");
    dalcor::test::put_file(copy.toStdString(), before);
    const auto tissues = [](const QString& file) {
        return QJsonDocument::fromJson(run_cli({"study", file, "--json"}).out)["tissues"];
    };
    EXPECT_EQ(tissues(study), tissues(copy));
}

}  // namespace

namespace {

TEST(CliStudyExclude, OneAssayOfAnAnimal) {
    QTemporaryDir dir;
    const QString csv = dir.filePath("lab.csv");
    const QString study = dir.filePath("lab.dalcor");
    // A1 has two rows at time 1, which become its assays 1 (9) and 2 (11). With assay 2 left out,
    // A1 still counts through the 9, and each of the times 1, 2 and 4 keeps two animals.
    dalcor::test::put_file(csv.toStdString(),
                           "animal,time,tissue,concentration\nA1,1,liver,9\nA1,1,liver,11\n"
                           "A2,1,liver,8\nA3,2,liver,3\nA4,2,liver,2.9\nA5,4,liver,0.9\n"
                           "A6,4,liver,0.7\n");
    ASSERT_EQ(run_cli({"study-import", csv, study, "--mrl", "liver=0.5"}).status, 0);
    // Each entry is the tail of a command whose common start is added in the loop. Assay 3 is the
    // first number past A1's two.
    const struct {
        QStringList args;
        const char* message;
    } usage[] = {
        {{"--time", "1", "--assay", "1"}, "--assay N needs --animal ID"},
        {{"--animal", "A1", "--assay", "x"}, "--assay needs the number of one of the animal's"},
        {{"--animal", "A1", "--assay", "3"}, "has 2 assays, no assay 3"},
    };
    for (const auto& u : usage) {
        const ToolRun refused =
            run_cli(QStringList{"exclude", study, "--tissue", "liver", "--reason", "r"} + u.args);
        EXPECT_EQ(refused.status, 64) << u.message;
        EXPECT_TRUE(refused.err_text().contains(u.message)) << refused.err.toStdString();
    }
    ASSERT_EQ(run_cli({"exclude", study, "--tissue", "liver", "--animal", "A1", "--assay", "2",
                       "--reason", "re-assayed"})
                  .status,
              0);
    const QJsonObject liver =
        QJsonDocument::fromJson(run_cli({"study", study, "--json"}).out)["tissues"][0].toObject();
    // Assays are numbered from 1 on the command line and in the output alike, so 2 is the row with
    // 11.
    EXPECT_EQ(liver["sensitivity"]["exclusions"][0]["assay"].toInt(), 2);
    EXPECT_TRUE(liver["data_rules"][0].toString().startsWith(
        "animal A1, assay 2 left out by the assessor: re-assayed"))
        << liver["data_rules"][0].toString().toStdString();
}

// A file whose sample column names each assay: an assay is left out by its sample ID, which
// the study file keeps with the assay's cell.
TEST(CliStudyExclude, AnAssayByItsSampleId) {
    QTemporaryDir dir;
    const std::string csv =
        "Animal,Sample ID,Time (d),Tissue,Conc (mg/kg)\n"
        "A1,S-101,1,liver,9.1\nA1,S-102,1,liver,9.5\nA2,S-103,1,liver,8.7\n"
        "A3,S-104,2,liver,4.4\nA4,S-105,2,liver,4.9\n"
        "A5,S-106,4,liver,1.2\nA6,S-107,4,liver,1.5\n";
    dalcor::test::put_file(dir.filePath("liver.csv").toStdString(), csv);
    const QString study = dir.filePath("liver.dalcor");
    ASSERT_EQ(
        run_cli({"study-import", dir.filePath("liver.csv"), study, "--mrl", "liver=0.5"}).status,
        0);
    const auto imported = dalcor::study::read_study_file(study.toStdString());
    ASSERT_TRUE(imported) << imported.error();
    // The origin may be absent, so it is tested before it is dereferenced. Index 1 counts from 0
    // and is the assay that the exclusion below calls 2.
    ASSERT_TRUE(imported->tissues[0].samples[0].assays[1].origin);
    EXPECT_EQ(imported->tissues[0].samples[0].assays[1].origin->sample, "S-102");
    // Looks at the raw text, so the key's name and spacing in the file are pinned as well as the
    // parsed value.
    EXPECT_NE(file_bytes(study.toStdString()).find("\"sample\": \"S-102\""), std::string::npos);

    const ToolRun excluded = run_cli(
        {"exclude", study, "--tissue", "liver", "--sample", "S-102", "--reason", "haemolysed"});
    ASSERT_EQ(excluded.status, 0) << excluded.err.toStdString();
    const auto now = dalcor::study::read_study_file(study.toStdString());
    ASSERT_TRUE(now) << now.error();
    ASSERT_EQ(now->tissues[0].exclusions.size(), 1u);
    // The sample ID is resolved when the command runs: S-102 is A1's second row, so the exclusion
    // is stored as animal A1, assay 2.
    EXPECT_EQ(now->tissues[0].exclusions[0].animal, "A1");
    EXPECT_EQ(now->tissues[0].exclusions[0].assay, 2);

    const std::string kept = file_bytes(study.toStdString());
    // The first ID matches no row. The second names a real sample together with its own animal,
    // and is refused even though the two agree.
    const struct {
        QStringList args;
        const char* message;
    } refusals[] = {
        {{"exclude", study, "--tissue", "liver", "--sample", "S-999", "--reason", "r"},
         "the tissue liver has no assay of sample \"S-999\""},
        {{"exclude", study, "--tissue", "liver", "--sample", "S-101", "--animal", "A1", "--reason",
          "r"},
         "give --sample ID alone, or --animal ID [--assay N], or --time T"},
    };
    for (const auto& r : refusals) {
        const ToolRun run = run_cli(r.args);
        EXPECT_EQ(run.status, 64) << r.message;
        EXPECT_TRUE(run.err_text().contains(r.message)) << run.err.toStdString();
        EXPECT_EQ(file_bytes(study.toStdString()), kept) << r.message;
    }
    // Taking back by sample ID has to resolve to the same animal and assay as the exclusion did,
    // or nothing would match.
    const ToolRun back = run_cli({"include", study, "--tissue", "liver", "--sample", "S-102",
                                  "--reason", "re-assayed within limits"});
    EXPECT_EQ(back.status, 0) << back.err.toStdString();
}

// A change to a study edited outside dalcor keeps the finding on the trail for good: the
// change's own entry makes the chain whole again, so without it the edit would vanish.
TEST(CliStudyExclude, AChangeToAnEditedStudyKeepsTheFindingOnItsTrail) {
    QTemporaryDir dir;
    const QString study = dir.filePath("liver.dalcor");
    ASSERT_EQ(run_cli({"study-join", study, QString(DALCOR_EXAMPLES) + "/worked-example.qv",
                       "--mrl", "liver=0.5"})
                  .status,
              0);
    std::string text = file_bytes(study.toStdString());
    const auto at = text.find("\"mrl\": 0.5");
    ASSERT_NE(at, std::string::npos);
    // 10 is the length of the text found, quotes, colon and space included. The new text is just
    // as long, so the file stays valid JSON and differs in the limit alone.
    text.replace(at, 10, "\"mrl\": 5.0");  // by hand, after the join's entry
    dalcor::test::put_file(study.toStdString(), text);
    // Shows that the edit is noticed before any further command writes to the file. The leading
    // line break ties the match to the start of a line.
    ASSERT_TRUE(run_cli({"study", study}).out_text().contains("\nrecord: "));

    ASSERT_EQ(run_cli({"exclude", study, "--tissue", "liver", "--animal", "g1a1", "--reason",
                       "sample mislabelled"})
                  .status,
              0);
    const auto now = dalcor::study::read_study_file(study.toStdString());
    ASSERT_TRUE(now) << now.error();
    const auto& trail = now->audit_trail;
    // Expected are at least the join, the finding and the exclusion. The check also keeps size() -
    // 2 from wrapping round, as the size is unsigned.
    ASSERT_GE(trail.size(), 3u);
    // The finding stands just before the change's own entry, so the trail tells that the file was
    // already altered when the exclusion was made.
    EXPECT_EQ(trail[trail.size() - 2].action, "record found not whole");
    EXPECT_NE(trail[trail.size() - 2].reason.find("changed outside dalcor"), std::string::npos)
        << trail[trail.size() - 2].reason;
    EXPECT_EQ(trail.back().action, "exclude");
}

}  // namespace
