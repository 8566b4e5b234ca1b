/*
 * Fills or opens the data windows from the worked example and saves a picture of each under
 * DALCOR_SCREENSHOTS. The new-data dialog is typed into box by box, while the other windows show
 * what is in the shared state when they open, so the state has to be set up before each opening.
 */
#include <QDir>

#include "datasets_fixture.h"
#include "ui/framework/objectnames.h"

namespace dalcor::test {
namespace {

class DataSetScreenshots : public DataSetsFixture {
  protected:
    static void save(QWidget* window, const char* name) {
        // A fatal assertion leaves only this helper; the test goes on with its next statement.
        ASSERT_NE(window, nullptr) << name;
        QApplication::processEvents();
        const QString folder = QStringLiteral(DALCOR_SCREENSHOTS);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = QDir(folder).filePath(QString::fromLatin1(name));
        EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
    }
};

TEST_F(DataSetScreenshots, DataWindows) {
    load_example();
    state.flags.new_data = false;

    trigger(results, names::kNewFile);
    QWidget* input = windows.find(names::kNewDataDialog);
    type(input, names::kText10, "EXAMPLE 1");
    type(input, names::kText11, "01-2003");
    type(input, names::kText12, "pig");
    type(input, names::kText13, "liver");
    type(input, names::kText14, "9");
    type(input, names::kText15, "3");
    // Group boxes are numbered from 1, hence g + 1; three groups of 3 agree with the total of 9
    // typed above.
    for (int g = 0; g < 3; ++g) {
        type(input, QString::fromStdString(names::group_size_box(g + 1)), "3");
    }
    save(input, "invoer0.png");
    windows.close(names::kNewDataDialog);

    load_example();
    state.flags.new_data = false;
    state.settings.factor = 0.5;
    QWidget* grid = windows.open(names::kRawDataWindow);
    save(grid, "invoer1.png");
    save(windows.open(names::kGeneralDataDialog), "invoer2.png");
    save(windows.open(names::kCorrectedDataWindow), "invoer1a.png");
}

}  // namespace
}  // namespace dalcor::test
