#include <sys/stat.h>
#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "data/messages.h"
#include "study_fixture.h"
#include "ui/framework/numberentry.h"
#include "ui/study/studymrldialog.h"

namespace dalcor::test {
namespace {

// A wide CSV as a spreadsheet writes it: liver assayed twice in every animal, kidney once, and
// an MRL for neither.
constexpr const char* kWideCsv =
    "experiment,RD 7\n"
    "animal,time,liver,kidney\n"
    "A1,1,2.5,4.0\nA1,1,2.7,\nA2,1,2.1,3.6\nA2,1,2.3,\n"
    "A3,3,1.1,2.2\nA3,3,1.3,\nA4,3,0.9,2.0\nA4,3,1.0,\n"
    "A5,5,0.41,1.2\nA5,5,0.45,\nA6,5,0.38,1.1\nA6,5,0.36,\n";

class StudyImportTest : public StudyFixture {
  public:
    QString csv_file() {
        const QString path = folder.filePath("study.csv");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kWideCsv);
        return path;
    }
};

// One question asks every tissue's MRL; the study window then shows the imported study,
// unsaved, with the import's data rules.
TEST_F(StudyImportTest, ImportAsksEveryMrlAtOnceAndShowsTheStudy) {
    windows.open(names::kResultsWindow);
    prompts.choose(csv_file());
    prompts.answer_tissue_mrls(TissueMrls{{"liver", 0.5}, {"kidney", 1}});
    trigger(names::kResultsWindow, study_names::kImportStudyCsv);

    ASSERT_EQ(prompts.records().size(), 2u);
    EXPECT_EQ(prompts.records()[1].tissues, (std::vector<std::string>{"liver", "kidney"}));
    auto* window = windows.find_as<StudyWindow>(study_names::kStudyWindow);
    ASSERT_NE(window, nullptr);
    const study::Study& study = window->model()->study();
    ASSERT_EQ(study.tissues.size(), 2u);
    EXPECT_EQ(study.experiment, "RD 7");
    EXPECT_EQ(study.tissues[0].mrl, 0.5);
    EXPECT_EQ(study.tissues[1].mrl, 1);
    EXPECT_TRUE(window->is_changed());
    EXPECT_TRUE(window->path().isEmpty());
    EXPECT_EQ(window->windowTitle(), "study - new study[*]");
    const QString rules =
        window->findChild<QPlainTextEdit*>(study_names::kDataRules)->toPlainText();
    EXPECT_TRUE(rules.contains("liver: 6 animals with 2 assays each: means used"))
        << rules.toStdString();
    EXPECT_EQ(cell(window, 0, StudyTableModel::Shape), "3 × 2");
    EXPECT_FALSE(cell(window, 0, StudyTableModel::WithdrawalPeriod).isEmpty());
    // The CSV is on record by its SHA-256, with the MRLs asked, and the import is the trail's
    // first entry, no MRL edit before it.
    QFile csv(csv_file());
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    ASSERT_EQ(study.sources.size(), 1u);
    EXPECT_EQ(
        study.sources[0].sha256,
        QCryptographicHash::hash(csv.readAll(), QCryptographicHash::Sha256).toHex().toStdString());
    EXPECT_EQ(study.sources[0].options, "study window import, MRLs asked: liver=0.5, kidney=1");
    ASSERT_EQ(study.audit_trail.size(), 1u);
    EXPECT_EQ(study.audit_trail[0].action, "import");

    // Not yet saved: closing asks.
    prompts.reply(MessageAnswer::No);
}

// Cancel of the MRL question imports nothing and leaves no study window.
TEST_F(StudyImportTest, CancelledMrlsImportNothing) {
    windows.open(names::kResultsWindow);
    prompts.choose(csv_file());
    prompts.answer_tissue_mrls(std::nullopt);
    trigger(names::kResultsWindow, study_names::kImportStudyCsv);
    flush_deletes();
    EXPECT_FALSE(windows.is_open(study_names::kStudyWindow));
}

// The dialog has a row per tissue, reached by its label's mnemonic; a refused MRL names its
// tissue and keeps the dialog open with that box in focus.
TEST_F(StudyImportTest, DialogTakesTheMrlsOnlyWhenEveryOnePasses) {
    StudyMrlDialog dialog(prompts, {"liver", "kidney", "injection site"}, "mg/kg");
    QList<QLineEdit*> fields;
    for (int i = 0; dialog.field(i); ++i) {
        fields << dialog.field(i);
    }
    ASSERT_EQ(fields.size(), 3);
    const struct {
        const char* liver;
        const char* kidney;
        const char* site;
        const char* refusal;  // nullptr: accepted
    } cases[] = {{"0.5", "", "0.1", "kidney: MRL must be >0!!!"},
                 {"0.5", "1", "-1", "injection site: MRL must be >0!!!"},
                 {"0,5", "1", "0.1", nullptr}};
    dialog.show();
    for (const auto& c : cases) {
        prompts.clear_records();
        fields[0]->setText(c.liver);
        fields[1]->setText(c.kidney);
        fields[2]->setText(c.site);
        dialog.accept();
        if (c.refusal) {
            EXPECT_EQ(prompts.messages(), QStringList{c.refusal});
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        } else {
            EXPECT_TRUE(prompts.messages().isEmpty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }
    // "0,5" reads as the program's number entry reads it.
    std::optional<double> liver = entry_number("0,5");
    ASSERT_TRUE(liver);
    EXPECT_EQ(dialog.mrls(),
              (TissueMrls{{"liver", *liver}, {"kidney", 1}, {"injection site", 0.1}}));
}

// A file the reader refuses is said with the reader's reason (row and column).
TEST_F(StudyImportTest, RefusedFileSaysWhy) {
    const QString path = folder.filePath("bad.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("animal,time,liver\nA,x,1\n");
    file.close();
    StudyWindow* window = open_window();
    window->import_study_csv_file(path);
    EXPECT_EQ(
        prompts.messages(),
        QStringList{"file cannot be imported!!!\nrow 2, column 2: the time \"x\" is no number"});
    EXPECT_FALSE(window->model()->has_study());
}

// A path that holds no ordinary file is refused with the file reader's reason before anything
// is read: a FIFO is never waited on.
TEST_F(StudyImportTest, NoOrdinaryFileIsRefusedUnread) {
    const QString fifo = folder.filePath("pipe.csv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString path;
        const char* reason;
    } cases[] = {{fifo, messages::kFileIsNoOrdinaryFile},
                 {folder.path(), messages::kFileIsAFolder},
                 {folder.filePath("none.csv"), messages::kTheFileDoesNotExist}};
    StudyWindow* window = open_window();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        prompts.clear_records();
        window->import_study_csv_file(c.path);
        EXPECT_EQ(prompts.messages(),
                  QStringList{QStringLiteral("file cannot be imported!!!\n") + c.reason});
        EXPECT_FALSE(window->model()->has_study());
    }
}

}  // namespace
}  // namespace dalcor::test
