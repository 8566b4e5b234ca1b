#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>

#include "plotsfixture.h"
#include "ui/framework/mnemonics.h"

// The program with the keyboard alone: Alt + letter opens each menu of every window's menu bar.
namespace dalcor::test {
namespace {

class KeyboardTest : public PlotsFixture {
  protected:
    static QMenuBar* bar_of(QWidget* window) {
        auto* main = qobject_cast<QMainWindow*>(window);
        return main ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr;
    }

    // Shows the window as the active one, as the window system does for the window in front.
    static void make_active(QWidget* window) {
        window->show();
        QApplication::setActiveWindow(window);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
};

TEST_F(KeyboardTest, EveryMenuBarEntryHasItsOwnLetterAndKeepsItsCaption) {
    const struct {
        const char* window;
        QStringList shown;
    } cases[] = {
        {names::kStartWindow, {"Disclaimer", "Continue"}},
        {names::kResultsWindow, {"File", "Print", "Set", "Analyse", "Show", "Help"}},
        {names::kTotalCurvePlot, {"Text", "Print", "Scales", "Back"}},
        {names::kProbabilityPlot, {"Print", "Back"}},
        {names::kDeviationPlot, {"Print", "Scales", "Back"}},
        {names::kRawDataWindow, {"delete data", "add data", "change titles"}},
    };
    analyse_example_by_menu();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        QMenuBar* bar = bar_of(windows.open(c.window));
        ASSERT_NE(bar, nullptr);
        QStringList shown;
        QSet<QKeySequence> keys;
        for (const QAction* entry : bar->actions()) {
            shown << shown_caption(entry->text());
            const QKeySequence key = QKeySequence::mnemonic(entry->text());
            EXPECT_FALSE(key.isEmpty()) << entry->text().toStdString();
            EXPECT_FALSE(keys.contains(key)) << entry->text().toStdString();
            keys.insert(key);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

// Alt + F opens "File"; Alt + O (the letter "Show" has, as "Set" took S) opens "Show", whose
// entries the arrow keys and Enter reach.
TEST_F(KeyboardTest, AltAndALetterOpenAMenuAndEnterChoosesAnEntry) {
    analyse_example_by_menu();
    QWidget* results = windows.find(names::kResultsWindow);
    make_active(results);
    auto* file = results->findChild<QMenu*>(names::kFileMenu);
    QTest::keyClick(results, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }, 2000));
    QTest::keyClick(file, Qt::Key_Escape);
    QTest::keyClick(bar_of(results), Qt::Key_Escape);

    auto* show = results->findChild<QMenu*>(names::kShowMenu);
    QTest::keyClick(results, Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return show->isVisible(); }, 2000));
    // A menu opened by its key starts on its first entry; Down moves on to "deviation plot".
    QTest::keyClick(show, Qt::Key_Down);
    QTest::keyClick(show, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return windows.is_open(names::kDeviationPlot); }, 2000));
    EXPECT_FALSE(windows.is_open(names::kProbabilityPlot));
}

// The start window's two commands are entries of the bar itself: Alt + letter chooses them.
TEST_F(KeyboardTest, AltDShowsTheDisclaimerAndAltCContinues) {
    QWidget* start = windows.open(names::kStartWindow);
    make_active(start);
    QTest::keyClick(start, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(windows.is_open(names::kDisclaimerWindow));
    make_active(start);
    QTest::keyClick(start, Qt::Key_C, Qt::AltModifier);
    flush_deletes();
    EXPECT_TRUE(windows.is_open(names::kResultsWindow));
    EXPECT_FALSE(windows.is_open(names::kStartWindow));
}

}  // namespace
}  // namespace dalcor::test
