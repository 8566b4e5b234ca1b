#include <QDir>

#include "study_fixture.h"

// The study window with the three examples joined, for the screenshot tour; the study file is
// left beside the picture, so that `dalcor build/screenshots/examples.dalcor` shows the same.
namespace dalcor::test {
namespace {

class StudyScreenshots : public StudyFixture {};

TEST_F(StudyScreenshots, ExamplesJoined) {
    const QString folder = QStringLiteral(DALCOR_SCREENSHOTS);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath("examples.dalcor");
    ASSERT_TRUE(study::write_study_file(path.toStdString(), examples_study()));
    StudyWindow* window = open_window();
    ASSERT_TRUE(window->load_study_file(path));
    window->show();
    QApplication::processEvents();
    const QString file = QDir(folder).filePath("study-window.png");
    EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
}

}  // namespace
}  // namespace dalcor::test
