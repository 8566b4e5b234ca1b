#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <QPlainTextEdit>

#include "data/study/audittrail.h"
#include "data/study/datarules.h"
#include "study_fixture.h"
#include "support/toolrun.h"
#include "ui/study/studytexts.h"

// The study window and the study's record: "print study report..." writes the report that
// dalcor-cli study-report writes from the same file, a record that is not whole is said, and one
// assay of an animal may be left out.
namespace dalcor::test {
namespace {

namespace sn = study_names;

using StudyRecordWindowTest = StudyFixture;

// The two reports without the times they were made: the printed time and the signature block's
// UTC time to the second.
QString without_printed(QString text) {
    return text.remove(
        QRegularExpression(QStringLiteral("\\d{4}-\\d\\d-\\d\\d( |T)\\d\\d:\\d\\d(:\\d\\dZ)?")));
}

TEST_F(StudyRecordWindowTest, PrintsTheReportTheCommandLineWrites) {
    StudyWindow* window = window_with_examples();
    prompts.clear_records();
    trigger(window, sn::kPrintStudyReport);
    const QStringList files =
        QDir(pdf_folder.path()).entryList({QStringLiteral("dalcor-study-report-*.pdf")});
    ASSERT_EQ(files.size(), 1) << prompts.messages().join('\n').toStdString();
    const QString written = QDir(pdf_folder.path()).filePath(files[0]);
    EXPECT_TRUE(prompts.last_message()->text.startsWith("the printout was saved as"));

    const QString cli_pdf = folder.filePath("cli.pdf");
    const ToolRun run =
        run_cli({"study-report", folder.filePath("examples.dalcor"), "--pdf", cli_pdf});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(without_printed(pdf_text(written)), without_printed(pdf_text(cli_pdf)));
    EXPECT_TRUE(pdf_info(written).contains("PDF/A-1b"));

    // A study changed since it was saved is refused: the report names the file it was made from.
    window->model()->set_mrl(0, 0.25);
    prompts.clear_records();
    trigger(window, sn::kPrintStudyReport);
    EXPECT_EQ(prompts.last_message()->text,
              "save the study first: the report is made from the study file and names it by its "
              "SHA-256!!!");
    prompts.reply(MessageAnswer::No);  // leaving the changed study unsaved
}

// A study file whose content was changed outside the program is read, and the window says so.
TEST_F(StudyRecordWindowTest, AStudyWhoseRecordIsNotWholeSaysSo) {
    study::Study recorded = examples_study();
    study::append_audit_entry(recorded, "join", "the study", "", "3 tissues", "");
    recorded.tissues[0].mrl = 0.75;  // after the last entry, as a hand edit would
    const QString path = folder.filePath("edited.dalcor");
    ASSERT_TRUE(study::write_study_file(path.toStdString(), recorded));
    StudyWindow* window = open_window();
    prompts.clear_records();
    ASSERT_TRUE(window->load_study_file(path));
    ASSERT_NE(prompts.last_message(), nullptr);
    EXPECT_TRUE(prompts.last_message()->text.startsWith(
        "the study's record is not whole:\nthe study's content is not the one entry 1"))
        << prompts.last_message()->text.toStdString();
    EXPECT_TRUE(window->findChild<QPlainTextEdit*>(sn::kDataRules)
                    ->toPlainText()
                    .startsWith("record: the study's content is not the one entry 1"));
}

TEST_F(StudyRecordWindowTest, OneAssayOfAnAnimalAssayedTwiceIsLeftOut) {
    study::Study two = examples_study();
    study::Sample& first = two.tissues[0].samples[0];
    const double kept = first.assays[0].value;
    first.assays.push_back(study::Assay{kept * 3, study::Below::None});
    const QString path = folder.filePath("two.dalcor");
    ASSERT_TRUE(study::write_study_file(path.toStdString(), two));
    StudyWindow* window = open_window();
    ASSERT_TRUE(window->load_study_file(path));
    prompts.clear_records();
    prompts.answers({QString::fromStdString(first.animal), "2", "re-assay: vial cracked"});
    trigger(window, sn::kLeaveAnimalOut);
    ASSERT_EQ(prompts.asked().size(), 3);
    EXPECT_EQ(prompts.asked()[1],
              QStringLiteral("assay of animal %1 to leave out (1 to 2; none for "
                             "the whole animal):")
                  .arg(QString::fromStdString(first.animal)));
    const study::Tissue& tissue = window->model()->study().tissues[0];
    ASSERT_EQ(tissue.exclusions.size(), 1u);
    EXPECT_EQ(tissue.exclusions[0].assay, 2);
    // The animal's mean is its first assay alone again.
    const study::PreparedTissue prepared = study::prepare_tissue(tissue, study::TimeUnit::Days);
    EXPECT_EQ(prepared.groups[0].animals[0].value, kept);
    EXPECT_EQ(window->model()->study().audit_trail.back().what,
              "liver: animal " + first.animal + ", assay 2");
    prompts.reply(MessageAnswer::No);  // leaving the changed study unsaved
}

}  // namespace
}  // namespace dalcor::test
