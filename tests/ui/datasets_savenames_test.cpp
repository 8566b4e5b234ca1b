#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "datasets_fixture.h"
#include "support/filebytes.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/prompts.h"

// The names and folders the save questions propose, and what Enter does at "file exists:
// replace it?".
namespace dalcor::test {
namespace {

class SaveNames : public DataSetsFixture {};

// Presses Enter in the real message box once it is shown.
void press_enter_when_shown() {
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
}

TEST_F(SaveNames, EnterAtTheReplaceQuestionKeepsTheFile) {
    const std::string existing = scratch("old.csv");
    put_file(existing, "old");
    QtPrompts real;
    press_enter_when_shown();
    EXPECT_FALSE(may_replace(real, QString::fromStdString(existing)));
    // Other questions keep Yes as their default ("save this file??").
    press_enter_when_shown();
    EXPECT_EQ(real.message("save this file??", "Program message", MessageIcon::None,
                           MessageButtons::YesNo),
              MessageAnswer::Yes);
}

// The save dialog opens in a folder proposed with an empty name and its "Save" button, and at a
// file proposed with that file's name (an imported study has no file yet: its folder is proposed).
TEST_F(SaveNames, SaveDialogProposesAFolderWithoutTakingItForAName) {
    const QString study = folder.filePath("study.dalcor");
    const struct {
        QString proposed;
        QString name;
    } cases[] = {{folder.path(), ""}, {study, "study.dalcor"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proposed.toStdString());
        QString shown_name, accept_text, shown_folder;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shown_folder = dialog->directory().absolutePath();
            shown_name = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
            auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
            for (QAbstractButton* button : buttons->buttons()) {
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                    accept_text = button->text();
                }
            }
            dialog->reject();
        });
        QtPrompts real;
        EXPECT_EQ(real.choose_file(FileChoice::Save, "save study as", c.proposed,
                                   "study files (*.dalcor)"),
                  "");
        EXPECT_EQ(shown_folder, QDir(folder.path()).absolutePath());
        EXPECT_EQ(shown_name, c.name);
        EXPECT_EQ(accept_text.remove('&'), "Save");
    }
}

TEST_F(SaveNames, SavePictureStartsInTheFolderOfTheStudy) {
    const QString study = folder.filePath("study.qv");
    ASSERT_TRUE(QFile::copy(QString(DALCOR_EXAMPLES) + "/worked-example.qv", study));
    load_file(study.toStdString());
    prompts.answer("0.5");
    trigger(results, names::kSetMrl);
    trigger(results, names::kAnalyse);
    trigger(results, "tot");
    prompts.clear_records();
    prompts.choose(QString());
    trigger(windows.find("Plot1"), "save_picture");
    ASSERT_EQ(prompts.records().size(), 1u);
    EXPECT_EQ(prompts.records()[0].default_answer, folder.filePath("study-total.png"));
}

}  // namespace
}  // namespace dalcor::test
