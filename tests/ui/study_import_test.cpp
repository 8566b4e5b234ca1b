#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include "study_fixture.h"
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

StudyMrlDialog* open_mrl_dialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<StudyMrlDialog*>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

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

// One dialog asks every tissue's MRL; a refused MRL names its tissue and keeps the dialog open.
// The study window then shows the imported study, unsaved, with the import's data rules.
TEST_F(StudyImportTest, ImportAsksEveryMrlInOneDialogAndShowsTheStudy) {
    windows.open(names::kResultsWindow);
    prompts.choose(csv_file());
    QStringList tissues;
    bool refused_kept_open = false;
    QTimer::singleShot(0, [&] {
        StudyMrlDialog* dialog = open_mrl_dialog();
        ASSERT_NE(dialog, nullptr);
        for (int i = 0; dialog->field(i); ++i) {
            tissues << dialog->field(i)->objectName();
        }
        dialog->field(0)->setText("0.5");
        dialog->field(1)->setText("0");
        dialog->accept();
        refused_kept_open = dialog->isVisible();
        dialog->field(1)->setText("1");
        dialog->accept();
    });
    trigger(names::kResultsWindow, study_names::kImportStudyCsv);

    EXPECT_EQ(tissues, (QStringList{"mrl_0", "mrl_1"}));
    EXPECT_TRUE(refused_kept_open);
    EXPECT_EQ(prompts.messages(), QStringList{"kidney: MRL must be >0!!!"});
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

    // Not yet saved: closing asks.
    prompts.reply(MessageAnswer::No);
}

// Cancel of the MRL dialog imports nothing and leaves no study window.
TEST_F(StudyImportTest, CancelledMrlsImportNothing) {
    windows.open(names::kResultsWindow);
    prompts.choose(csv_file());
    QTimer::singleShot(0, [] {
        if (StudyMrlDialog* dialog = open_mrl_dialog()) {
            dialog->reject();
        }
    });
    trigger(names::kResultsWindow, study_names::kImportStudyCsv);
    flush_deletes();
    EXPECT_FALSE(windows.is_open(study_names::kStudyWindow));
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
    EXPECT_EQ(prompts.messages(),
              QStringList{"file cannot be imported!!!\nrow 2, column 2: \"x\" is no time"});
    EXPECT_FALSE(window->model()->has_study());
}

}  // namespace
}  // namespace dalcor::test
