#include <sys/stat.h>
#include <QApplication>
#include <QCryptographicHash>
#include <QComboBox>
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

// The one dialog asks every tissue's LOQ and LOD beside its MRL, prefilled from the file's
// columns, and the time unit, prefilled from the header; it refuses to finish while a limit the
// cells need is missing, and says which. An MRL with its unit is converted.
TEST_F(StudyImportTest, TheDialogAsksTheLimitsAndTheTimeUnitTheFileNeeds) {
    const QString path = folder.filePath("limits.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "Animal,Time (h),Tissue,Conc (mg/kg),LOQ\n"
        "A,24,liver,2,0.05\nB,24,liver,<LOQ,0.05\nC,48,liver,1,0.05\nD,48,liver,0.9,0.05\n"
        "E,96,liver,0.3,0.05\nF,96,liver,0.2,0.05\n"
        "A,24,kidney,3,\nB,24,kidney,<LOQ,\nC,48,kidney,<LOQ,\nD,48,kidney,1,\n"
        "E,96,kidney,0.4,\nF,96,kidney,0.5,\n");
    file.close();
    StudyWindow* window = open_window();
    prompts.answer_study_import([&] {
        StudyImportAnswer a;
        a.time_unit = study::TimeUnit::Hours;
        a.tissues = {{"liver", 0.3, 0.05, {}}, {"kidney", 0.5, 0.1, {}}};
        a.conversions = {"liver: MRL 300 \xC2\xB5g/kg converted to 0.3 mg/kg"};
        return a;
    }());
    window->import_study_csv_file(path);
    ASSERT_FALSE(prompts.records().empty());
    const StudyImportQuestion& question = prompts.records().back().import_question;
    ASSERT_EQ(question.tissues.size(), 2u);
    EXPECT_EQ(question.unit, "mg/kg");
    EXPECT_EQ(question.time_unit, study::TimeUnit::Hours);
    EXPECT_EQ(question.tissues[0].loq, 0.05);
    EXPECT_EQ(question.tissues[0].cells_without_loq, 0);
    EXPECT_EQ(question.tissues[1].loq, std::nullopt);
    EXPECT_EQ(question.tissues[1].cells_without_loq, 2);
    ASSERT_TRUE(window->model()->has_study());
    const study::Study& study = window->model()->study();
    EXPECT_EQ(study.tissues[1].loq, 0.1);
    EXPECT_EQ(study.tissues[1].loq_origin, study::LimitOrigin::Option);
    EXPECT_EQ(study.tissues[0].loq_origin, study::LimitOrigin::Column);
    const QString rules =
        window->findChild<QPlainTextEdit*>(study_names::kDataRules)->toPlainText();
    EXPECT_TRUE(rules.contains("liver: MRL 300 \xC2\xB5g/kg converted to 0.3 mg/kg"))
        << rules.toStdString();

    // The dialog itself, on that question.
    StudyMrlDialog dialog(prompts, question);
    EXPECT_EQ(dialog.loq_field(0)->text(), "0.05");
    EXPECT_EQ(dialog.time_unit_box()->currentText(), "hours");
    dialog.show();
    const struct {
        const char* liver_mrl;
        const char* kidney_loq;
        const char* refusal;  // nullptr: accepted
    } cases[] = {
        {"300 ug/kg", "",
         "kidney: 2 values lie below the limit of quantification without a limit of its own: "
         "enter the limit of quantification"},
        {"0.3 mg/L", "0.1",
         "liver: the MRL \"0.3 mg/L\" is a mass per volume, the data's unit mg/kg a mass per "
         "mass: one does not convert into the other"},
        {"300 ug/kg", "0", "kidney: the limit of quantification must be a number above 0"},
        {"300 ug/kg", "0.1", nullptr},
    };
    dialog.field(1)->setText("0.5");
    for (const auto& c : cases) {
        prompts.clear_records();
        dialog.field(0)->setText(c.liver_mrl);
        dialog.loq_field(1)->setText(c.kidney_loq);
        dialog.accept();
        if (c.refusal) {
            EXPECT_EQ(prompts.messages(), QStringList{c.refusal});
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        } else {
            EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join("|").toStdString();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }
    ASSERT_EQ(dialog.answer().tissues.size(), 2u);
    EXPECT_EQ(dialog.answer().tissues[0].mrl, 0.3);
    EXPECT_EQ(dialog.answer().tissues[1].loq, 0.1);
    EXPECT_EQ(dialog.answer().conversions,
              std::vector<std::string>{"liver: MRL 300 \xC2\xB5g/kg converted to 0.3 mg/kg"});
    prompts.reply(MessageAnswer::No);  // closing the unsaved study asks to save it
}

}  // namespace
}  // namespace dalcor::test
