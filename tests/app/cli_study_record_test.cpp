/*
 * Imports a small laboratory CSV into a study file through the command line tool, then checks what
 * the file records about its origin and its changes. The fixture makes a fresh study in a
 * temporary folder for each test. One test compares the recorded source with the CSV and asks the
 * tool to verify a matching and an altered copy. The other adds two entries to the audit trail,
 * damages copies of the study one way at a time, and expects the tool to read each copy and name
 * the damage.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "support/filebytes.h"
#include "support/toolrun.h"

// The record a study file keeps: the laboratory's CSV by its SHA-256, each assay's cell, and an
// audit trail that tells a cut trail or a value changed by hand.
namespace {

using dalcor::test::file_bytes;
using dalcor::test::put_file;
using dalcor::test::run_cli;
using dalcor::test::ToolRun;

// The header counts as row 1, so A6 with its "<LOQ" stands in row 7, column 4, the cell looked for
// in the study file.
const char* kLabCsv =
    "animal,time,tissue,concentration\n"
    "A1,1,liver,9.1\nA2,1,liver,8.8\nA3,2,liver,3.1\nA4,2,liver,2.9\nA5,4,liver,0.9\n"
    "A6,4,liver,<LOQ\n";

// The exit status is not checked here; output that is no JSON gives an empty object, and the
// fields a caller reads from it are then missing.
QJsonObject json_of(const QString& study) {
    return QJsonDocument::fromJson(run_cli({"study", study, "--json"}).out).object();
}

// The folder is declared first because the two paths are built from it when the members are
// initialised, in the order of their declaration.
class CliStudyRecord : public ::testing::Test {
  protected:
    void SetUp() override {
        put_file(csv.toStdString(), kLabCsv);
        // A failure here is fatal, so the test body does not run on a study that was never made.
        ASSERT_EQ(
            run_cli({"study-import", csv, study, "--mrl", "liver=0.5", "--loq", "0.2"}).status, 0);
    }
    QTemporaryDir dir;
    QString csv = dir.filePath("lab.csv");
    QString study = dir.filePath("lab.dalcor");
};

TEST_F(CliStudyRecord, TheSourceIsOnRecordAndVerified) {
    const QJsonObject json = json_of(study);
    const QJsonObject source = json["sources"][0].toObject();
    // The digest as Qt computes it from the file, apart from the program's own.
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray(kLabCsv), QCryptographicHash::Sha256).toHex();
    EXPECT_EQ(source["sha256"].toString(), QString::fromLatin1(digest));
    // Size in bytes, without the terminating zero of the C string.
    EXPECT_EQ(source["size"].toInteger(), static_cast<qint64>(std::strlen(kLabCsv)));
    // The recorded options leave out the paths of the CSV and the study.
    EXPECT_EQ(source["options"].toString(), "study-import --mrl liver=0.5 --loq 0.2");
    EXPECT_FALSE(source["user"].toString().isEmpty());
    EXPECT_TRUE(source["time"].toString().endsWith('Z'));
    EXPECT_EQ(json["audit_trail"][0]["action"].toString(), "import");
    EXPECT_EQ(json["record_findings"].toArray().size(), 0);
    // The censored assay keeps its cell and its place.
    EXPECT_NE(
        file_bytes(study.toStdString())
            .find("\"text\": \"<LOQ\",\n              \"row\": 7,\n              \"column\": 4"),
        std::string::npos);

    const ToolRun right = run_cli({"study", study, "--verify-source", csv});
    EXPECT_EQ(right.status, 0) << right.err.toStdString();
    EXPECT_TRUE(right.out_text().contains("is the file recorded as source 1"));
    const QString changed = dir.filePath("changed.csv");
    std::string text = kLabCsv;
    // The first "9.1" is A1's concentration. The replacement is as long as the original, so the
    // size stays equal and only the content, and with it the digest, differs.
    text.replace(text.find("9.1"), 3, "9.2");
    put_file(changed.toStdString(), text);
    const ToolRun wrong = run_cli({"study", study, "--verify-source", changed});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_TRUE(wrong.out_text().contains("is not a file the study records"))
        << wrong.out.toStdString();
}

TEST_F(CliStudyRecord, ACutTrailOrAHandEditedValueIsSaid) {
    // With the import, this exclusion and the inclusion after it make a trail of three entries.
    // The inclusion takes the exclusion back, yet both stay in the trail.
    ASSERT_EQ(
        run_cli({"exclude", study, "--tissue", "liver", "--animal", "A2", "--reason", "haemolysed"})
            .status,
        0);
    ASSERT_EQ(
        run_cli({"include", study, "--tissue", "liver", "--animal", "A2", "--reason", "re-read"})
            .status,
        0);
    const std::string whole = file_bytes(study.toStdString());
    // The cut counts from 0, the findings from 1. Cutting 0 or 1 leaves a trail with a wrong start
    // or a gap. Cutting 2 leaves entries 1 and 2 in unbroken order, so what gives it away is that
    // the study no longer matches entry 2, now the last. An edited value leaves all three entries
    // whole, and the mismatch is with entry 3.
    const struct {
        const char* name;
        int cut;  // the trail's entry removed; -1 none, -2 none but the last one's reason edited
        bool edit_value;
        const char* finding;
    } cases[] = {
        {"first entry cut", 0, false, "does not begin with its first entry"},
        {"middle entry cut", 1, false, "broken between entries 1 and 2"},
        {"last entry cut", 2, false, "is not the one entry 2 of its audit trail"},
        {"value edited by hand", -1, true, "is not the one entry 3 of its audit trail"},
        {"last reason edited by hand", -2, false,
         "entry 3 of the audit trail was changed after it was written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed anew from the whole file for each case, so no damage carries over to the next.
        QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(whole)).object();
        if (c.cut == -2) {
            // Qt's JSON getters return copies, so the changed entry has to be put back into the
            // array and the array back into the root.
            QJsonArray trail = root["audit_trail"].toArray();
            QJsonObject last = trail.last().toObject();
            last["reason"] = "a better reason";
            trail.replace(trail.size() - 1, last);
            root["audit_trail"] = trail;
        }
        if (c.cut >= 0) {
            QJsonArray trail = root["audit_trail"].toArray();
            trail.removeAt(c.cut);
            root["audit_trail"] = trail;
        }
        std::string text = QJsonDocument(root).toJson().toStdString();
        if (c.edit_value) {
            // Edited as text after writing, which spares the walk down to the assay. The pattern
            // relies on the single space Qt's indented form puts after the colon.
            const std::string value = "\"value\": 9.1";
            ASSERT_NE(text.find(value), std::string::npos);
            text.replace(text.find(value), value.size(), "\"value\": 19.1");
        }
        // The damage goes into a copy; the study itself stays as it was for the last check.
        const QString edited = dir.filePath("edited.dalcor");
        put_file(edited.toStdString(), text);
        const ToolRun run = run_cli({"study", edited});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();  // still read
        EXPECT_TRUE(run.out_text().contains("record: ")) << run.out.toStdString();
        EXPECT_TRUE(run.out_text().contains(c.finding)) << run.out.toStdString();
        // The JSON must give the same wording as the text, and as its first finding.
        EXPECT_TRUE(json_of(edited)["record_findings"][0].toString().contains(c.finding));
    }
    // The whole file says nothing.
    EXPECT_FALSE(run_cli({"study", study}).out_text().contains("record: "));
}

}  // namespace
