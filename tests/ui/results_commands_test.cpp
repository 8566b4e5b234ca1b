/*
 * Drives the results window through its named menu entries, option buttons and text fields, then
 * checks what changed in the shared application state, in the recorded prompts and in the display
 * list of the window's picture. A test opens the window, queues the answers it needs and triggers
 * an entry, because the input boxes take their answers while the trigger call is still running.
 * Redraws are detected by putting a single marker on the picture first and looking afterwards
 * whether it is still alone. The window, the state and the prompt records are shared by the steps
 * within a test, so tests reset flags and clear records between steps.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>

#include "data/numbertext.h"
#include "ui/framework/activationwatcher.h"
#include "ui/framework/mnemonics.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/twips.h"
#include "ui/plots/drawingsurface.h"
#include "ui/shell/resultswindow.h"
#include "uifixture.h"

namespace dalcor::test {
namespace {

// Holds the pointer to the window under test. It is null until open_results has run, and the
// trigger and graph helpers below use it unchecked, so every test opens the window first.
class ResultsCommandsTest : public UiFixture {
  protected:
    // Uses EXPECT rather than ASSERT because the fatal gtest checks need a function returning
    // void. Calling it again after the window was closed replaces the old pointer.
    ResultsWindow* open_results() {
        results = open_as<ResultsWindow>(names::kResultsWindow);
        EXPECT_NE(results, nullptr);
        return results;
    }
    // Hides the fixture's two-argument version, so that tests name only the menu entry and it is
    // looked up on the current window.
    void trigger(const char* name) { UiFixture::trigger(results, name); }
    // Returns the picture's own list, not a copy, so each call sees what the latest drawing left
    // there.
    const std::vector<DrawOp>& graph() const { return results->picture()->canvas().display_list(); }
    bool graph_has_text(const QString& text) const {
        for (const DrawOp& op : graph()) {
            if (op.kind == DrawOp::Kind::Text && op.text == text) {
                return true;
            }
        }
        return false;
    }
    int circles() const {
        int n = 0;
        for (const DrawOp& op : graph()) {
            // The comparison counts as 0 or 1, so only circle operations raise the sum.
            n += op.kind == DrawOp::Kind::Circle;
        }
        return n;
    }
    // A picture holding only a marker, so that a test can tell whether it was cleared.
    void mark_graph() {
        // Clearing comes first so that the list holds exactly one operation, which is the size
        // graph_only_marked looks for.
        results->picture()->canvas().clear();
        results->picture()->canvas().point(1, 1);
    }
    // Fails both after a clear, which leaves no operations, and after a redraw, which leaves many.
    bool graph_only_marked() const { return graph().size() == 1; }

    ResultsWindow* results = nullptr;
};

TEST_F(ResultsCommandsTest, ControlsSitWhereTheyBelong) {
    open_results();
    EXPECT_EQ(results->windowTitle(), "results ");
    // Positions and widths are in twips. A width of 0 means that the width is not checked.
    struct Place {
        const char* name;
        double left, top, width;
    };
    const Place places[] = {
        {names::kPicture1, 480, 240, 6255}, {names::kDrive1, 6960, 240, 2295},
        {names::kDir1, 6960, 600, 2295},    {names::kFile1, 6960, 1920, 2295},
        {names::kOption1, 4920, 4560, 0},   {names::kOption2, 4920, 4920, 0},
        {names::kText10, 960, 4440, 0},     {names::kText9, 960, 6120, 0},
        {names::kText1, 3120, 4440, 0},     {names::kText7, 3120, 5880, 0},
        {names::kText8, 3120, 6120, 0},     {names::kText18, 7800, 4680, 1575},
        {names::kText17, 7800, 4920, 0},    {names::kText19, 6240, 5400, 1455},
        {names::kText20, 7800, 5400, 1575}, {names::kText22, 6240, 5640, 0},
        {names::kText21, 7800, 5640, 0},    {names::kText25, 6240, 6120, 0},
        {names::kText26, 7800, 6120, 0},
    };
    for (const Place& p : places) {
        auto* control = results->findChild<QWidget*>(p.name);
        // A missing control ends the test here, before the pointer is used below.
        ASSERT_NE(control, nullptr) << p.name;
        EXPECT_EQ(control->pos(), QPoint(twips_to_pixels(p.left), twips_to_pixels(p.top)))
            << p.name;
        if (p.width > 0) {
            EXPECT_EQ(control->width(), twips_to_pixels(p.width)) << p.name;
        }
    }
    // The table has no heights, so the two controls whose height matters are compared by full
    // size.
    EXPECT_EQ(results->picture()->size(), twips_size(6255, 3975));
    EXPECT_EQ(results->findChild<QListWidget*>(names::kFile1)->size(), twips_size(2295, 2175));
    // isHidden reports the widget's own hidden state, so it does not depend on whether the window
    // itself is on screen.
    for (const char* hidden : {names::kDrive1, names::kDir1, names::kFile1}) {
        EXPECT_TRUE(results->findChild<QWidget*>(hidden)->isHidden()) << hidden;
    }
    EXPECT_TRUE(results->findChild<QRadioButton*>(names::kOption1)->isChecked());
    EXPECT_EQ(results->findChild<QRadioButton*>(names::kOption2)->text(), "99%");
    auto* field = results->findChild<QLineEdit*>(names::kText18);
    EXPECT_FALSE(field->isEnabled());
    EXPECT_FALSE(field->hasFrame());
    EXPECT_EQ(field->alignment(), Qt::AlignCenter);
    // The blank stands where a minus sign would be: 1 is shown as " 1", while -1 is shown as "-1".
    EXPECT_EQ(results->field(names::kText9), " 1");
}

TEST_F(ResultsCommandsTest, MenuBarNamesAndCaptions) {
    open_results();
    struct Entry {
        const char* menu;
        const char* name;
        const char* caption;
    };
    const Entry entries[] = {
        {names::kFileMenu, names::kNewFile, "new file"},
        {names::kFileMenu, names::kOpenFile, "open file"},
        {names::kFileMenu, names::kShowRawData, "show/change raw data"},
        {names::kFileMenu, names::kShowCorrectedData, "show corrected data"},
        {names::kFileMenu, names::kSaveFile, "save file"},
        {names::kFileMenu, names::kSaveFileAs, "save file as..."},
        {names::kFileMenu, names::kExit, "Exit"},
        {names::kPrintMenu, names::kPrintSetup, "print setup"},
        {names::kPrintMenu, names::kPrintFile, "print file"},
        {names::kPrintMenu, names::kPrintReport, "print report"},
        {names::kSetMenu, names::kSetCmax, "Cmax"},
        {names::kSetMenu, names::kSetTmax, "tmax"},
        {names::kSetMenu, names::kSetMrl, "MRL"},
        {names::kSetMenu, names::kSetFactor, "factor"},
        {names::kShowMenu, names::kShowProbabilityPlot, "probability plot"},
        {names::kShowMenu, names::kShowDeviationPlot, "deviation plot"},
        {names::kShowMenu, names::kShowTotalPlot, "total plot"},
    };
    for (const Entry& e : entries) {
        auto* menu = results->findChild<QMenu*>(e.menu);
        ASSERT_NE(menu, nullptr) << e.menu;
        QAction* found = nullptr;
        // Only the entries of this one menu are searched, so an entry that moved to another menu
        // fails even though its name still exists.
        for (QAction* action : menu->actions()) {
            if (action->objectName() == e.name) {
                found = action;
            }
        }
        ASSERT_NE(found, nullptr) << e.name;
        EXPECT_EQ(found->text(), e.caption);
    }
    QStringList bar;
    for (QAction* action : results->menuBar()->actions()) {
        bar << shown_caption(action->text());
    }
    // Compares the whole list, so a missing, additional or reordered menu fails. The captions pass
    // through shown_caption first, while the entries above are compared with their raw text.
    EXPECT_EQ(bar, QStringList({"File", "Print", "Set", "Analyse", "Show", "Help"}));
    EXPECT_EQ(shown_caption(results->findChild<QAction*>(names::kAnalyse)->text()), "Analyse");
}

TEST_F(ResultsCommandsTest, TmaxAnswers) {
    // The answers are given one after the other until one is accepted or an empty one ends the
    // asking. The messages are the refusals expected on the way.
    struct Case {
        QStringList answers;
        double tmax;
        QStringList messages;
    };
    const QString bound = "Tmax must be >0 and at most 100000!!!";
    // The cases fix how numbers are read: a comma is a decimal mark, reading stops at a second
    // mark ("1,25.5" gives 1.25), and blanks inside are skipped ("1 000" gives 1000). Text without
    // a number is refused like 0. The upper limit itself is accepted, and an empty answer keeps
    // the old value without a message.
    const Case cases[] = {
        {{"2,5"}, 2.5, {}},
        {{"1,25.5"}, 1.25, {}},
        {{"1 000"}, 1000, {}},
        {{"abc", "7"}, 7, {"Tmax must be >0!!!"}},
        {{"-3", "0", ""}, 50, {"Tmax must be >0!!!", "Tmax must be >0!!!"}},
        {{"200000", "100000"}, 100000, {bound}},
        {{""}, 50, {}},
    };
    open_results();
    for (const Case& c : cases) {
        // Starting each case from 50 keeps the previous answer from leaking in and makes an
        // unchanged value recognisable.
        state.settings.tmax = 50;
        prompts.clear_records();
        prompts.answers(c.answers);
        trigger(names::kSetTmax);
        EXPECT_EQ(state.settings.tmax, c.tmax) << c.answers.join('|').toStdString();
        EXPECT_EQ(prompts.messages(), c.messages);
        // One input box per answer: fewer would mean that a wrong value was accepted, more that a
        // good one was refused.
        EXPECT_EQ(prompts.asked().size(), c.answers.size());
        EXPECT_TRUE(prompts.script_done());
    }
    // These are the records of the last case, the empty answer, so the default offered is the 50
    // set before it. The reference must be read before the records are cleared below.
    const PromptRecord& first = prompts.records().front();
    EXPECT_EQ(first.text, "enter Tmax");
    EXPECT_EQ(first.default_answer, "50");
    EXPECT_EQ(first.title, program_title());
    const PromptRecord* refusal = nullptr;
    prompts.clear_records();
    // The 0 brings up the refusal to be inspected, and the empty answer then ends the asking.
    prompts.answers({"0", ""});
    trigger(names::kSetTmax);
    refusal = prompts.last_message();
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->title, "program-message");
    EXPECT_EQ(refusal->icon, MessageIcon::Question);
}

TEST_F(ResultsCommandsTest, TmaxRedrawsEvenWithoutData) {
    open_results();
    mark_graph();
    prompts.answer("5");
    trigger(names::kSetTmax);
    EXPECT_TRUE(graph_has_text("PREVIEW"));
    // The time axis has ten steps, so a Tmax of 5 puts .5 at the first one. The label proves that
    // the new value was used for the drawing, not just stored.
    EXPECT_TRUE(graph_has_text(" .5 "));
    EXPECT_EQ(circles(), 0);
    EXPECT_FALSE(state.flags.analysed);
}

// Unlike Tmax, a refused Cmax is not asked for again: one message appears and the old value stays.
TEST_F(ResultsCommandsTest, CmaxAnswers) {
    struct Case {
        QString answer;
        int log_cmax;
        QString message;
    };
    // The answer is checked before its fraction is cut off, so 0.5 passes as greater than 0 and is
    // stored as 0, and 3.9 becomes 3 rather than 4. "1e6" is read with its exponent and fails the
    // upper limit.
    const Case cases[] = {
        {"0.5", 0, ""},
        {"3.9", 3, ""},
        {"-1", 4, "log Cmax must be >0!!!"},
        {"0", 4, "log Cmax must be >0!!!"},
        {"abc", 4, "log Cmax must be >0!!!"},
        {"1e6", 4, "log Cmax must be >0 and at most 308!!!"},
        {"", 4, ""},
    };
    open_results();
    for (const Case& c : cases) {
        // A refused or empty answer must leave this 4 in place.
        state.settings.log_cmax = 4;
        prompts.clear_records();
        prompts.answer(c.answer);
        trigger(names::kSetCmax);
        EXPECT_EQ(state.settings.log_cmax, c.log_cmax) << c.answer.toStdString();
        EXPECT_EQ(prompts.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message})
            << c.answer.toStdString();
        EXPECT_EQ(prompts.asked().size(), 1);  // never asked again
    }
    EXPECT_EQ(prompts.records().front().default_answer, "4");
    // A stored 0 is offered as an empty default, not as "0".
    state.settings.log_cmax = 0;
    prompts.clear_records();
    prompts.answer("");
    trigger(names::kSetCmax);
    EXPECT_EQ(prompts.records().front().default_answer, "");
}

TEST_F(ResultsCommandsTest, CmaxRedrawsOnlyOnceAFileWasLoaded) {
    open_results();
    mark_graph();
    prompts.answer("2");
    trigger(names::kSetCmax);
    // The answer is taken but the picture stays as it was, whereas Tmax redraws even without data.
    EXPECT_TRUE(graph_only_marked());

    load_example();
    results->show_data_fields();
    mark_graph();
    prompts.answer("2");
    trigger(names::kSetCmax);
    // The axis spans five decades below its top, so a log Cmax of 2 gives labels from 1E+02 down
    // to 1E-03.
    EXPECT_TRUE(graph_has_text("1E+02"));
    EXPECT_TRUE(graph_has_text("1E-03"));
    // Every animal of the example is drawn, one circle each.
    EXPECT_EQ(circles(), state.data.ntot);
}

TEST_F(ResultsCommandsTest, MrlAsksAgainAndACancelStillClearsAnalysed) {
    open_results();
    state.flags.analysed = true;
    prompts.answer("");
    trigger(names::kSetMrl);
    // The flag falls although no value was entered and the MRL stays 0. The factor entry behaves
    // differently and keeps it on an empty answer.
    EXPECT_FALSE(state.flags.analysed);
    EXPECT_EQ(state.settings.mrl, 0);
    EXPECT_EQ(prompts.records().front().default_answer, " 0");

    state.flags.draw_fit = DrawFit::Curves;
    mark_graph();
    prompts.clear_records();
    // 0 and -1 are each refused with the same message and a new input box; "0,5" is then read as
    // 0.5.
    prompts.answers({"0", "-1", "0,5"});
    trigger(names::kSetMrl);
    EXPECT_EQ(prompts.messages(), QStringList({"MRL must be >0!!!", "MRL must be >0!!!"}));
    EXPECT_EQ(prompts.asked(), QStringList({"enter MRL", "enter MRL", "enter MRL"}));
    EXPECT_EQ(state.settings.mrl, 0.5);
    EXPECT_EQ(results->field(names::kText16), " .5");
    // Leaving Curves means that the redraw caused by the change no longer shows the fitted curves.
    EXPECT_EQ(state.flags.draw_fit, DrawFit::AfterChange);
    EXPECT_TRUE(graph_has_text("PREVIEW"));
}

TEST_F(ResultsCommandsTest, FactorAsksAgainAndClearsAnalysedOnlyWhenAccepted) {
    open_results();
    state.flags.analysed = true;
    prompts.answer("");
    trigger(names::kSetFactor);
    EXPECT_TRUE(state.flags.analysed);
    // The factor is offered without a leading blank, although its field shows " 1" and the MRL
    // default above carries one.
    EXPECT_EQ(prompts.records().front().default_answer, "1");

    state.flags.draw_fit = DrawFit::Curves;
    mark_graph();
    // The records are not cleared here. That is harmless for the message check below, because the
    // empty answer before it produced no message.
    prompts.answers({"-2", "2,5"});
    trigger(names::kSetFactor);
    EXPECT_EQ(prompts.messages(), QStringList({"Factor must be >0!!!"}));
    EXPECT_EQ(state.settings.factor, 2.5);
    EXPECT_EQ(results->field(names::kText9), " 2.5");
    EXPECT_FALSE(state.flags.analysed);
    EXPECT_EQ(state.flags.draw_fit, DrawFit::AfterChange);
    EXPECT_TRUE(graph_has_text("PREVIEW"));
}

TEST_F(ResultsCommandsTest, PercentileOptions) {
    open_results();
    state.flags.analysed = true;
    // A click works as it does for the user: it selects the button, stores the percentile and
    // clears the analysed flag, all without a prompt.
    results->findChild<QRadioButton*>(names::kOption2)->click();
    EXPECT_EQ(state.settings.percentile, Percentile::P99);
    EXPECT_FALSE(state.flags.analysed);

    state.flags.analysed = true;
    results->findChild<QRadioButton*>(names::kOption1)->click();
    EXPECT_EQ(state.settings.percentile, Percentile::P95);
    EXPECT_FALSE(state.flags.analysed);
    EXPECT_TRUE(prompts.records().empty());

    // "95%" counts when the user gives it the focus, not when the focus only comes back with
    // the window (after an input box, a menu or another window).
    const std::pair<Qt::FocusReason, int> reasons[] = {
        {Qt::MouseFocusReason, 0},        {Qt::TabFocusReason, 0},   {Qt::BacktabFocusReason, 0},
        {Qt::ActiveWindowFocusReason, 1}, {Qt::PopupFocusReason, 1}, {Qt::MenuBarFocusReason, 1},
    };
    // The number in each pair is the expected analysed flag: 0 when this kind of focus counts as
    // choosing the option, 1 when it must be ignored.
    for (const auto& [reason, analysed] : reasons) {
        state.flags.analysed = true;
        QFocusEvent focus(QEvent::FocusIn, reason);
        // sendEvent delivers the event before it returns, so the flag can be checked straight
        // away. The event is sent directly because real focus changes depend on the window system.
        QApplication::sendEvent(results->findChild<QRadioButton*>(names::kOption1), &focus);
        EXPECT_EQ(state.flags.analysed, analysed) << reason;
    }
}

// The same two entries are tried before and after loading, so the message is shown to depend on
// the data set and not on the entry.
TEST_F(ResultsCommandsTest, DataWindowGuards) {
    open_results();
    for (const char* entry : {names::kShowRawData, names::kShowCorrectedData}) {
        prompts.clear_records();
        trigger(entry);
        EXPECT_EQ(prompts.messages(), QStringList({"select a data file!!!"})) << entry;
    }
    load_example();
    for (const char* entry : {names::kShowRawData, names::kShowCorrectedData}) {
        prompts.clear_records();
        trigger(entry);
        EXPECT_TRUE(prompts.messages().isEmpty()) << entry;
    }
}

TEST_F(ResultsCommandsTest, ShowGuards) {
    open_results();
    // Triggers an entry and returns its messages joined, or an empty string when it was accepted.
    // The messages are fetched first, then all three plots are closed whichever one opened, so
    // that the next call starts without a plot.
    auto answers = [&](const char* entry) {
        prompts.clear_records();
        trigger(entry);
        const QStringList messages = prompts.messages();
        windows.close(names::kTotalCurvePlot);
        windows.close(names::kProbabilityPlot);
        windows.close(names::kDeviationPlot);
        return messages.isEmpty() ? QString() : messages.join('|');
    };
    const QString select = "select a data file!!!";
    const QString analyse = "analyse the data file!!!";
    for (const char* entry :
         {names::kShowTotalPlot, names::kShowProbabilityPlot, names::kShowDeviationPlot}) {
        EXPECT_EQ(answers(entry), select) << entry;
    }

    load_example();
    state.settings.mrl = 0.5;
    for (const char* entry :
         {names::kShowTotalPlot, names::kShowProbabilityPlot, names::kShowDeviationPlot}) {
        EXPECT_EQ(answers(entry), analyse) << entry;
    }

    trigger(names::kAnalyse);
    // The checks that follow need a completed analysis, so the test stops here if there is none.
    ASSERT_GT(state.results.sstot, 0);
    for (const char* entry :
         {names::kShowTotalPlot, names::kShowProbabilityPlot, names::kShowDeviationPlot}) {
        EXPECT_EQ(answers(entry), QString()) << entry;
    }
    // Settings that only change the drawing keep the plots available ...
    prompts.answer("0.2");
    trigger(names::kSetMrl);
    // Changing the MRL or the percentile clears the analysed flag, and yet the plot still opens.
    // The guard for the plots therefore cannot rest on that flag alone.
    results->findChild<QRadioButton*>(names::kOption2)->click();
    EXPECT_EQ(answers(names::kShowTotalPlot), QString());
    // ... a different factor does not.
    prompts.answer("2");
    trigger(names::kSetFactor);
    EXPECT_EQ(answers(names::kShowTotalPlot), analyse);
    prompts.answer("1");
    trigger(names::kSetFactor);
    // Setting the factor back to 1 makes the plot available again without a new analysis, so the
    // results are judged by whether they still match the current factor, not by whether it was
    // ever touched.
    EXPECT_EQ(answers(names::kShowTotalPlot), QString());
    // A changed concentration does not either.
    state.data.conc[2][1] *= 1.5;
    // Arrays count from 1 and the animal comes before the group: the value changed above belongs
    // to animal 2 of group 1.
    EXPECT_EQ(answers(names::kShowProbabilityPlot), analyse);

    // After "open file", before a file is chosen: one "select a data file!!!".
    reset_for_open_file(state);
    EXPECT_EQ(answers(names::kShowTotalPlot), select);
    // One animal: enough for two of the plots' first guards, not for the deviation plot's.
    state.data.ntot = 1;
    EXPECT_EQ(answers(names::kShowTotalPlot), analyse);
    EXPECT_EQ(answers(names::kShowDeviationPlot), select);
}

TEST_F(ResultsCommandsTest, ExitClosesEveryWindow) {
    open_results();
    // A second window shows that the entry ends the whole program and not just the window it
    // belongs to.
    windows.open(names::kDisclaimerWindow);
    trigger(names::kExit);
    // Closed windows are deleted later, so the pending deletions are carried out before looking
    // whether any window is left.
    flush_deletes();
    EXPECT_FALSE(windows.is_open(names::kResultsWindow));
    EXPECT_FALSE(windows.is_open(names::kDisclaimerWindow));
    EXPECT_TRUE(prompts.records().empty());
}

// Some fields do not show the text they are given. This one drops trailing zeros ("12.340" becomes
// " 12.34", "-1.000" becomes "-1") but leaves an empty text empty.
TEST_F(ResultsCommandsTest, FieldRules) {
    open_results();
    state.results.withdrawal_time = 12.34;
    results->set_field(names::kText17, "12.340");
    EXPECT_EQ(results->field(names::kText17), " 12.34");
    state.results.withdrawal_time = std::nullopt;
    results->set_field(names::kText17, "-1.000");
    EXPECT_EQ(results->field(names::kText17), "-1");
    results->set_field(names::kText17, "");
    EXPECT_EQ(results->field(names::kText17), "");

    // Whatever comes after the last slash or backslash is shown, even when both kinds occur:
    // "mixed/a\b.qv" gives "b.qv". A path without either is shown whole.
    const std::pair<std::string, QString> paths[] = {
        {"C:\\data\\EXAMPLE.QV", "EXAMPLE.QV"},
        {"/home/user/studies/pig.qv", "pig.qv"},
        {"mixed/a\\b.qv", "b.qv"},
        {"plain.qv", "plain.qv"},
        {"", ""},
    };
    for (const auto& [path, shown] : paths) {
        state.data.path = path;
        // The text passed in is ignored on purpose: the field takes its content from the path of
        // the data set.
        results->set_field(names::kText18, "anything");
        EXPECT_EQ(results->field(names::kText18), shown) << path;
        results->refresh_dataset_field();
        EXPECT_EQ(results->field(names::kText18), shown) << path;
    }
}

TEST_F(ResultsCommandsTest, DataFieldsAndRebuild) {
    open_results();
    load_example();
    results->show_data_fields();
    EXPECT_EQ(results->field(names::kText10), "EXAMPLE 1");
    EXPECT_EQ(results->field(names::kText12), "pig");
    EXPECT_EQ(results->field(names::kText14), "9");
    EXPECT_EQ(results->field(names::kText15), "3");

    results->show_file_lists();
    EXPECT_FALSE(results->findChild<QWidget*>(names::kFile1)->isHidden());
    // The list entry, the 99% option and the text are put there so that the rebuild has something
    // to undo.
    results->findChild<QListWidget*>(names::kFile1)->addItem("old.qv");
    results->findChild<QRadioButton*>(names::kOption2)->click();
    results->set_field(names::kText1, "1.0000");

    results->rebuild();
    EXPECT_EQ(results->field(names::kText10), "");
    // Controls are looked up again after the rebuild instead of being kept in variables from
    // before it.
    EXPECT_EQ(results->field(names::kText1), "");
    EXPECT_EQ(results->field(names::kText9), " 1");
    EXPECT_TRUE(results->findChild<QRadioButton*>(names::kOption1)->isChecked());
    // The setting goes back together with the button; otherwise the window would show 95% while
    // the state still held 99%.
    EXPECT_EQ(state.settings.percentile, Percentile::P95);
    EXPECT_TRUE(results->findChild<QWidget*>(names::kFile1)->isHidden());
    EXPECT_EQ(results->findChild<QListWidget*>(names::kFile1)->count(), 0);
    // A data set was read: the new window draws it.
    EXPECT_EQ(circles(), 9);
}

TEST_F(ResultsCommandsTest, OpeningDrawsTheGraphOnlyOnceADataSetWasRead) {
    open_results();
    EXPECT_TRUE(graph().empty());
    windows.close(names::kResultsWindow);
    // Gets rid of the closed window before another one is opened under the same name.
    flush_deletes();

    load_example();
    open_results();
    EXPECT_EQ(circles(), 9);
}

TEST_F(ResultsCommandsTest, ActivationAfterAnotherWindowRedraws) {
    open_results();
    load_example();
    ActivationWatcher* watcher = results->activation_watcher();
    // Plain widgets are enough here, since the watcher can tell a plot from a prompt only by the
    // object name.
    QWidget other;
    other.setObjectName(names::kTotalCurvePlot);
    QWidget prompt;
    prompt.setObjectName(names::kPrompt);

    // A message or input box closing gives the activation back: no redraw.
    watcher->window_activated(results);
    mark_graph();
    watcher->window_activated(&prompt);
    watcher->window_activated(results);
    EXPECT_TRUE(graph_only_marked());

    // Another window of the program was active: cleared and drawn afresh.
    watcher->window_activated(&other);
    // A prompt in between must not make the watcher forget that another window was active before
    // it.
    watcher->window_activated(&prompt);
    watcher->window_activated(results);
    EXPECT_FALSE(graph_only_marked());
    EXPECT_EQ(circles(), 9);

    // Through the application's events, as the window system delivers them.
    mark_graph();
    QEvent activate(QEvent::WindowActivate);
    // Nothing calls the watcher directly in this part, so it also shows that the watcher is
    // connected to the application's events.
    QApplication::sendEvent(&other, &activate);
    QApplication::sendEvent(results, &activate);
    EXPECT_EQ(circles(), 9);

    // Nothing is drawn on activation before a data set was read.
    state.flags.file_loaded = FileLoaded::Never;
    // The data set itself stays in place and only the flags go back, which shows that the redraw
    // is decided by the flags.
    state.flags.start_state = true;
    mark_graph();
    watcher->window_activated(&other);
    watcher->window_activated(results);
    EXPECT_TRUE(graph_only_marked());
}

TEST_F(ResultsCommandsTest, BringToFrontRedrawsALoadedDataSet) {
    open_results();
    load_example();
    mark_graph();
    results->bring_to_front();
    EXPECT_EQ(circles(), 9);
    mark_graph();
    // No other window was active since the first call, so this call redraws by itself and does not
    // depend on a change of activation.
    results->bring_to_front();
    EXPECT_EQ(circles(), 9);
}

}  // namespace
}  // namespace dalcor::test
