#include <QApplication>
#include <QDir>
#include <QFile>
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
