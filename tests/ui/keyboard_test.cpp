#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>

#include "plotsfixture.h"
#include "ui/framework/mnemonics.h"
#include "ui/shell/filebrowser.h"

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

TEST_F(KeyboardTest, EachMenuOpensWithAltAndItsLetter) {
    const struct {
        const char* window;
        Qt::Key key;
        const char* menu;
    } cases[] = {
        {names::kResultsWindow, Qt::Key_F, names::kFileMenu},
        {names::kResultsWindow, Qt::Key_P, names::kPrintMenu},
        {names::kResultsWindow, Qt::Key_S, names::kSetMenu},
        {names::kResultsWindow, Qt::Key_O, names::kShowMenu},
        {names::kResultsWindow, Qt::Key_H, names::kHelpMenu},
        {names::kTotalCurvePlot, Qt::Key_T, names::kTotalTextMenu},
        {names::kTotalCurvePlot, Qt::Key_P, names::kTotalPrintMenu},
        {names::kTotalCurvePlot, Qt::Key_S, names::kTotalScaleMenu},
        {names::kProbabilityPlot, Qt::Key_P, names::kProbabilityPrintMenu},
        {names::kDeviationPlot, Qt::Key_P, names::kDeviationPrintMenu},
        {names::kDeviationPlot, Qt::Key_S, names::kDeviationScaleMenu},
        {names::kRawDataWindow, Qt::Key_D, names::kDeleteData},
        {names::kRawDataWindow, Qt::Key_A, names::kAddData},
    };
    analyse_example_by_menu();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.menu);
        QWidget* window = windows.open(c.window);
        make_active(window);
        auto* menu = window->findChild<QMenu*>(c.menu);
        ASSERT_NE(menu, nullptr);
        QTest::keyClick(window, c.key, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
        menu->close();
        QTest::keyClick(bar_of(window), Qt::Key_Escape);
    }
    // "Back" is a command of the plots' bars: Alt + B closes the plot.
    for (const char* plot :
         {names::kTotalCurvePlot, names::kProbabilityPlot, names::kDeviationPlot}) {
        SCOPED_TRACE(plot);
        QWidget* window = windows.open(plot);
        make_active(window);
        QTest::keyClick(window, Qt::Key_B, Qt::AltModifier);
        flush_deletes();
        EXPECT_FALSE(windows.is_open(plot));
    }
}

// A menu opened by its key starts on its first entry; the arrow keys and Enter choose another.
TEST_F(KeyboardTest, ArrowKeysAndEnterChooseAnEntry) {
    analyse_example_by_menu();
    QWidget* results = windows.find(names::kResultsWindow);
    make_active(results);
    auto* show = results->findChild<QMenu*>(names::kShowMenu);
    QTest::keyClick(results, Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return show->isVisible(); }, 2000));
    // From "probability plot" on to "deviation plot".
    QTest::keyClick(show, Qt::Key_Down);
    QTest::keyClick(show, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return windows.is_open(names::kDeviationPlot); }, 2000));
    EXPECT_FALSE(windows.is_open(names::kProbabilityPlot));
}

// "open file" by keyboard: Enter on the focused file list opens the file, and the focus that
// leaves the hidden list is no choice of "95%".
TEST_F(KeyboardTest, AFileIsOpenedFromTheListWithEnter) {
    QWidget* results = windows.open(names::kResultsWindow);
    make_active(results);
    trigger(names::kResultsWindow, names::kOpenFile);
    // "open file" selects "95%" again; "99%" is chosen while the lists show.
    results->findChild<QRadioButton*>(names::kOption2)->click();
    ASSERT_EQ(state.settings.percentile, Percentile::P99);
    auto* files = results->findChild<QListWidget*>(names::kFile1);
    ASSERT_TRUE(files->isVisible());
    FileBrowser::attach(results)->set_folder(DALCOR_EXAMPLES);
    files->setFocus(Qt::TabFocusReason);
    const auto found = files->findItems("worked-example.qv", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    files->setCurrentItem(found.front());
    QTest::keyClick(files, Qt::Key_Return);
    EXPECT_EQ(state.data.exp_no, "EXAMPLE 1");
    EXPECT_FALSE(files->isVisible());
    EXPECT_EQ(state.settings.percentile, Percentile::P99);
}

// Escape leaves the raw data window as its "Cancel" does (the typed value is dropped) and the
// corrected data window as its "OK" does.
TEST_F(KeyboardTest, EscapeClosesTheDataWindows) {
    for (const char* name : {names::kRawDataWindow, names::kCorrectedDataWindow}) {
        SCOPED_TRACE(name);
        make_run();
        QWidget* window = windows.open(name);
        make_active(window);
        auto* box = window->findChild<QLineEdit*>("Text1_0");
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, "9");
        QTest::keyClick(box, Qt::Key_Escape);
        flush_deletes();
        EXPECT_FALSE(windows.is_open(name));
        EXPECT_EQ(state.data.conc[1][1], 1);
    }
}

// Alt + a letter that opens no menu types nothing into a cell; one that does opens its menu.
TEST_F(KeyboardTest, AltLettersNeverTypeIntoTheGrid) {
    make_run();
    auto* window = qobject_cast<QMainWindow*>(windows.open(names::kRawDataWindow));
    make_active(window);
    auto* box = window->findChild<QLineEdit*>("Text1_0");
    box->setFocus(Qt::MouseFocusReason);
    const QString before = box->text();
    QTest::keyClick(box, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(box->text(), before);
    QTest::keyClick(box, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(window->findChild<QMenu*>(names::kDeleteData)->isVisible());
    EXPECT_EQ(box->text(), before);
}

// Enter presses the focused button of the new-file dialog: OK opens the grid of the new shape.
TEST_F(KeyboardTest, EnterPressesTheFocusedOkOfNewFile) {
    windows.open(names::kResultsWindow);
    trigger(names::kResultsWindow, names::kNewFile);
    QWidget* input = windows.find(names::kNewDataDialog);
    make_active(input);
    const std::pair<QString, const char*> typed[] = {{names::kText14, "6"},
                                                     {names::kText15, "3"},
                                                     {"Text1_0", "2"},
                                                     {"Text1_1", "2"},
                                                     {"Text1_2", "2"}};
    for (const auto& [box, text] : typed) {
        auto* edit = input->findChild<QLineEdit*>(box);
        ASSERT_NE(edit, nullptr) << box.toStdString();
        QTest::keyClicks(edit, text);
    }
    auto* ok = input->findChild<QPushButton*>(names::kCommand1);
    ok->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join("|").toStdString();
    EXPECT_TRUE(windows.is_open(names::kRawDataWindow));
    EXPECT_EQ(state.data.gtot, 3);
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
