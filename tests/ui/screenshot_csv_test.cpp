/*
 * Drives the CSV import and a clipboard paste through the same windows a user would see and saves
 * pictures of them as PNG files under DALCOR_SCREENSHOTS. The test first pictures the question
 * dialog by itself, then imports a fixture file with scripted answers, then pastes into a fresh
 * data set of three groups. A missing window or a failed write fails the test, but the look of a
 * picture is not compared with anything.
 */
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>

#include "datasets_fixture.h"
#include "ui/framework/belowlimitdialog.h"

// The question about values below the limit of quantification, and the grid after an import
// and after a paste, for the screenshot tour.
namespace dalcor::test {
namespace {

class CsvScreenshots : public DataSetsFixture {
  protected:
    static void save(QWidget* window, const char* name) {
        ASSERT_NE(window, nullptr) << name;
        window->show();
        QApplication::processEvents();
        const QString folder = QStringLiteral(DALCOR_SCREENSHOTS);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = QDir(folder).filePath(QString::fromLatin1(name));
        EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
    }
};

TEST_F(CsvScreenshots, ImportDialogAndPastedGrid) {
    BelowLimitDialog question(BelowLimitQuestion{3, true});
    question.findChild<QLineEdit*>("loq")->setText("0,05");
    save(&question, "below-limit.png");
    question.close();

    // The file choice and the below-limit answer are queued first, because the import asks for
    // them while the trigger is still running.
    prompts.choose(QString(DALCOR_FIXTURES) + "/csv/semicolon-decimal-comma-bom.csv");
    prompts.answer_below_limit(BelowLimitAnswer{0.05, BelowLimitRule::Half});
    trigger(results, "import_csv");
    save(windows.find("invoer1"), "invoer1-imported.png");
    windows.close("invoer1");

    make_data_set({std::vector<double>(8, 1), std::vector<double>(8, 1), std::vector<double>(8, 1)},
                  {0, 0, 0});
    state.flags.new_data = true;
    QWidget* grid = windows.open("invoer1");
    // Nine rows of three cells: 0,5, 1 and 2 on top, then eight values for each of the three
    // groups made above.
    QGuiApplication::clipboard()->setText(
        "0,5\t1\t2\r\n2,1\t0,8\t0,12\r\n1,9\t0,7\t0,09\r\n2,3\t0,75\t0,1\r\n2\t0,81\t0,11\r\n"
        "2,2\t0,9\t0,13\r\n1,8\t0,66\t0,08\r\n2,05\t0,72\t0,095\r\n1,95\t0,79\t0,105\r\n");
    QLineEdit* start = box(grid, "Text8_0");
    QTest::keyClick(start, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(box(grid, "Text2_0"), Qt::LeftButton);
    QTest::mouseClick(box(grid, "Text3_3"), Qt::LeftButton, Qt::ShiftModifier);
    save(grid, "invoer1-pasted.png");
}

}  // namespace
}  // namespace dalcor::test
