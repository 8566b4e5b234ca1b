#include <QAction>
#include <QApplication>
#include <QDir>

#include "datasets_fixture.h"
#include "ui/framework/objectnames.h"

// Pictures of the boxes holding numbers wider than themselves, so that one can see that every
// box shows the leading digits (under a real X server the program's own fonts are in effect).
namespace dalcor::test {
namespace {

class LongNumberScreenshots : public DataSetsFixture {
  protected:
    static void save(QWidget* window, const char* name) {
        ASSERT_NE(window, nullptr) << name;
        QApplication::processEvents();
        ASSERT_TRUE(QDir().mkpath(DALCOR_SCREENSHOTS));
        const QString file = QDir(DALCOR_SCREENSHOTS).filePath(QString::fromLatin1(name));
        EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
    }
};

TEST_F(LongNumberScreenshots, EveryKindOfBox) {
    make_data_set({{12.3456789012345, 10, 9}, {5, 4, 4.5}, {1.2, 1.5, 1}}, {1, 2, 4});
    state.data.path = scratch("worked-example-of-2003.qv");
    state.settings.factor = 1.0 / 3;
    results->show();
    results->show_data_fields();
    results->refresh_dataset_field();
    results->set_field(names::kText9, " .333333333333333");
    prompts.answer("1.7976931348623157E+308");  // the largest double
    trigger(results, names::kSetMrl);
    trigger(results, names::kAnalyse);
    save(results, "long-numbers-Results.png");
    save(windows.open(names::kRawDataWindow), "long-numbers-invoer1.png");
    windows.close(names::kRawDataWindow);
    save(windows.open(names::kCorrectedDataWindow), "long-numbers-invoer1a.png");
}

}  // namespace
}  // namespace dalcor::test
