#include <QFile>

#include "study_fixture.h"

namespace dalcor::test {
namespace {

using StudySaveConflictTest = StudyFixture;

// Another program (`dalcor-cli exclude`, an editor) changed the study file after the window read
// it: "save study" refuses rather than write over that change, and the study stays changed; once
// the file is as the window left it, the save goes through.
TEST_F(StudySaveConflictTest, AFileChangedSinceItWasReadIsNotWrittenOver) {
    StudyWindow* window = window_with_examples();
    const QString path = window->path();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray read = file.readAll();
    file.close();
    const QByteArray theirs = QByteArray(read).replace("\"notes\": \"\"", "\"notes\": \"theirs\"");
    ASSERT_NE(theirs, read);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(theirs) == theirs.size());
    file.close();

    EXPECT_FALSE(window->model()->set_mrl(0, 0.25));
    EXPECT_FALSE(window->save_study());
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].contains("changed by another program since it was read"))
        << prompts.messages()[0].toStdString();
    EXPECT_TRUE(window->is_changed());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), theirs);
    file.close();

    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(read) == read.size());
    file.close();
    prompts.clear_records();
    EXPECT_TRUE(window->save_study());
    EXPECT_FALSE(window->is_changed());
}

}  // namespace
}  // namespace dalcor::test
