/*
 * Drives the summary window through the actions of the Results window and reads back its labels,
 * table cells and clipboard text. The tests share the fixture's windows, prompts and state: an
 * answer is queued first, then the action that asks for it is triggered, and the prompt records
 * are cleared just before a step whose messages are checked. Expected figures are literals for the
 * worked example or come from the regulatory functions run on the same or a reduced data set.
 * Setting changes are followed by activating the summary, or by a new run, before its contents are
 * compared. Closing goes through deferred deletion, so deletes are flushed before a test asks
 * whether a window is gone.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include "analysis/regulatory/regulatoryfigures.h"
#include "analysis/run.h"
#include "plotsfixture.h"
#include "support/workedexample.h"
#include "ui/datasets/filecommands.h"
#include "ui/shell/resultsview.h"
#include "ui/summary/summarywindow.h"

// The summary window opens from "Show" only for a run on the data and settings in memory, shows
// the regulatory figures of that run, copies them for a report, and closes once the run is stale.
namespace dalcor::test {
namespace {

class SummaryWindowTest : public PlotsFixture {
  protected:
    // Both windows are looked up at every call rather than kept, because the tests close and
    // reopen them and a stored pointer would dangle.
    QWidget* results() const { return windows.find("Results"); }
    SummaryWindow* summary() const { return windows.find_as<SummaryWindow>("Summary"); }

    // Returns void because the fatal ASSERT macros can only be used in a function without a return
    // value; a failure leaves this function, not the calling test.
    void trigger(const char* name) {
        ASSERT_NE(results(), nullptr);
        auto* action = results()->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }

    // Opens `example`, sets the MRL, analyses and opens the summary from "Show".
    void analyse_and_show(const std::string& example = "worked-example.qv",
                          const char* mrl = "0.5") {
        windows.open("Results");
        load_example(example);
        // The answer has to wait in the queue before "mrel" is triggered, since the action asks
        // for the MRL while it runs.
        prompts.answer(mrl);
        trigger("mrel");
        trigger("ana");
        // Separates a failed analysis from a refused summary: without a stored run "summ" would
        // only answer with a message.
        ASSERT_TRUE(state.results.input.present);
        // Leaves only the messages of "summ" in the records, so the text printed on failure gives
        // the reason for the refusal.
        prompts.clear_records();
        trigger("summ");
        ASSERT_NE(summary(), nullptr) << prompts.messages().join(", ").toStdString();
    }

    // The summary must be open, as its pointer is used unchecked. A label that does not exist
    // yields a marker with its name, which fails a comparison readably instead of crashing.
    QString label(const char* name) const {
        const auto* found = summary()->findChild<QLabel*>(name);
        return found ? found->text() : QStringLiteral("<no %1>").arg(name);
    }

    // A missing table or cell reads as an empty string, just like an empty cell, so a test that
    // expects "" has to check the row count first.
    QString test_cell(int row, int column, const char* table_name = "tests") const {
        const auto* table = summary()->findChild<QTableWidget*>(table_name);
        return table && table->item(row, column) ? table->item(row, column)->text() : QString();
    }

    // A missing table gives -1, which keeps it apart from a table that is there but has no rows.
    int rows(const char* table_name) const {
        const auto* table = summary()->findChild<QTableWidget*>(table_name);
        return table ? table->rowCount() : -1;
    }
};

// p-values of the worked example at MRL 0.5, 95 %, as the engine's reference tests establish
// them (F(1, 6), Cochran's C for 3 groups of 3, chi-square(2), Royston's W for 9 residuals).
constexpr const char* kWorkedPValues[] = {"0.8061", "0.4257", "0.6557", "0.9551"};

// At the size it opens with, the summary cuts off no column of its tables nor the settings
// beside the study where the screen is wide enough (under an X server; the offscreen screen is
// narrower than the window), and showing the run again, as each activation does, keeps the
// columns' widths.
TEST_F(SummaryWindowTest, OpensWideEnoughForEveryColumn) {
    analyse_and_show();
    SummaryWindow* window = summary();
    window->show();
    // Widths and scroll bars are settled only once the window is really on screen, so measuring
    // waits for that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const auto* scroll = window->findChild<QScrollArea*>("summary_scroll");
    ASSERT_NE(scroll, nullptr);
    // Gathers the widths of all columns of all tables in one list; the order of the child widgets
    // stays the same between calls, so two lists can be compared directly.
    const auto widths = [window] {
        QList<int> found;
        for (const QTableWidget* table : window->findChildren<QTableWidget*>()) {
            for (int column = 0; column < table->columnCount(); ++column) {
                found << table->columnWidth(column);
            }
        }
        return found;
    };
    const QList<int> first = widths();
    const int bound = int(window->screen()->availableGeometry().width() * 0.95);
    for (int again = 0; again < 2; ++again) {
        window->show_staleness();
        // Lets pending layout and resize events run, so that a width changed by the refresh would
        // show in the comparison.
        QApplication::processEvents();
        EXPECT_EQ(widths(), first);
        // The content's minimum width plus whatever the window spends outside the viewport, such
        // as margins and frame. With content of 900, a window of 1000 and a viewport of 960, 900 +
        // 1000 - 960 = 940 is needed.
        const int needed = scroll->widget()->minimumSizeHint().width() + window->width() -
                           scroll->viewport()->width();
        EXPECT_GE(window->width(), std::min(needed, bound));
        // On a screen too narrow for the content a horizontal scroll bar is expected, so the
        // checks below apply only where everything can fit.
        if (needed > bound) {
            continue;
        }
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        for (const QGroupBox* box : window->findChildren<QGroupBox*>()) {
            EXPECT_LE(box->geometry().right(), scroll->viewport()->width())
                << box->title().toStdString();
        }
    }
}

TEST_F(SummaryWindowTest, WorkedExampleFromShowAndOnTheClipboard) {
    analyse_and_show();
    // Periods are times rounded up to whole days: 6.27 and 6.24 both give 7, so at this MRL the
    // two methods agree.
    EXPECT_EQ(label("program_time"), "6.27");
    EXPECT_EQ(label("program_period"), "7 days");
    EXPECT_EQ(label("exact_time"), "6.24");
    EXPECT_EQ(label("exact_period"), "7 days");
    const QString verdicts[] = {"no evidence of lack of fit", "no group variance stands out",
                                "no evidence that group variances differ",
                                "residuals consistent with a normal distribution"};
    // The third test has no class, only "perform manually", yet its p-value and verdict are still
    // expected in columns 4 and 5.
    const QString classes[] = {"(p>0.05)", "(p>0.05)", "perform manually", "(p > 0.10)"};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(test_cell(row, 4), kWorkedPValues[row]);
        EXPECT_EQ(test_cell(row, 5), verdicts[row]);
        EXPECT_EQ(test_cell(row, 3), classes[row]);
    }
    EXPECT_EQ(test_cell(0, 1), "0.0658");
    // Degrees of freedom of the lack-of-fit F: 3 groups less 2 line parameters give 1, and 9
    // values less 3 group means give 6.
    EXPECT_EQ(test_cell(0, 2), "1/6");

    summary()->findChild<QPushButton*>("copy")->click();
    // The clipboard owns this object, so it is neither deleted here nor used after the clipboard
    // changes.
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    ASSERT_TRUE(copied->hasText());
    ASSERT_TRUE(copied->hasHtml());
    const QString text = copied->text();
    const QString html = copied->html();
    for (const QString& figure :
         {QStringLiteral("6.27"), QStringLiteral("6.24"), QStringLiteral("7 days"),
          QStringLiteral("EXAMPLE"), QStringLiteral("95th")}) {
        EXPECT_TRUE(text.contains(figure)) << figure.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(html.contains(figure)) << figure.toStdString();
    }
    for (const char* p : kWorkedPValues) {
        EXPECT_TRUE(text.contains(p)) << p;
        // Matching the whole cell shows that the p-value stands alone in its table cell, not
        // merely somewhere in the markup.
        EXPECT_TRUE(html.contains(QStringLiteral("<td>%1</td>").arg(p))) << p;
    }
    EXPECT_TRUE(text.contains(QRegularExpression("\n  withdrawal time +6.27 +6.24\n")))
        << text.toStdString();
}

// The periods of the worked example analysed afresh without animal `a` of group `g`.
std::pair<QString, QString> periods_without(int g, int a) {
    AppState state = worked_example_state(0.58);
    // Closes the gap by moving later animals up one place; indices are 1-based, animal first and
    // group second. For a = 1 in a group of 3, animal 2 moves to place 1 and animal 3 to place 2;
    // the old place 3 then lies beyond the reduced size.
    for (int k = a; k < state.data.group_size[g]; ++k) {
        state.data.conc[k][g] = state.data.conc[k + 1][g];
    }
    --state.data.group_size[g];
    // The total must fall together with the group's size, here from 9 to 8, or the two counts
    // would contradict each other in the run.
    --state.data.ntot;
    run_analysis(state);
    const auto f = regulatory::compute_regulatory_figures(state);
    const auto days = [](const std::optional<int>& d) {
        return d ? QStringLiteral("%1 days").arg(*d) : QStringLiteral("none");
    };
    return {days(f.withdrawal_period_days), days(f.exact_withdrawal_period_days)};
}

// At MRL 0.58 the worked example's period is 7 days by the program's formula and 6 days by the
// exact limit; so close to a whole day that nearly every animal moves it.
TEST_F(SummaryWindowTest, SensitivityOfTheWorkedExampleBelowTheTests) {
    analyse_and_show("worked-example.qv", "0.58");
    ASSERT_EQ(label("program_period"), "7 days");
    ASSERT_EQ(label("exact_period"), "6 days");

    // Nothing is below a limit: every rule gives the period of the data as they are.
    EXPECT_TRUE(label("below_limit_text").contains("no values below a limit"));
    ASSERT_EQ(rows("below_limit"), 4);
    EXPECT_EQ(test_cell(0, 0, "below_limit"), "half the limit (own rule)");
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(test_cell(row, 1, "below_limit"), "7 days") << row;
        EXPECT_EQ(test_cell(row, 2, "below_limit"), "6 days") << row;
    }

    // A time point left out leaves two, too few to analyse: those move the period most.
    ASSERT_GE(rows("influence"), 3);
    // The time points fill rows 0 to 2 because the largest moves come first and a lost period
    // counts as the largest. Column 3 then carries the analysis's own refusal in place of a shift.
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(test_cell(row, 0, "influence").startsWith("time point ")) << row;
        EXPECT_EQ(test_cell(row, 1, "influence"), "none");
        EXPECT_TRUE(test_cell(row, 3, "influence").contains("minimal 3 groups permitted"));
    }
    const struct { int group, animal; } animals[] = {{1, 1}, {3, 2}};
    for (const auto& c : animals) {
        const QString name = QStringLiteral("animal g%1a%2").arg(c.group).arg(c.animal);
        int found = -1;
        for (int row = 0; row < rows("influence"); ++row) {
            // Keeps the row number when the name matches and the earlier result otherwise; -1
            // remains if no row matches.
            found = test_cell(row, 0, "influence") == name ? row : found;
        }
        // One bound covers two things: the animal is listed at all, and it comes after the three
        // time points.
        ASSERT_GE(found, 3) << name.toStdString();
        const auto [program, exact] = periods_without(c.group, c.animal);
        EXPECT_EQ(test_cell(found, 1, "influence"), program) << name.toStdString();
        EXPECT_EQ(test_cell(found, 2, "influence"), exact) << name.toStdString();
    }

    // Fatal on purpose: with fewer rows the loop below would read missing cells as "" and pass
    // without having checked them.
    ASSERT_EQ(rows("outliers"), 9);
    for (int row = 0; row < 9; ++row) {
        EXPECT_EQ(test_cell(row, 5, "outliers"), "") << "no animal of the nine stands out";
    }
    EXPECT_EQ(label("censored_fit"), "Censored fit: no censored values.");

    summary()->findChild<QPushButton*>("copy")->click();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    const QString text = copied->text();
    // indexOf gives -1 for text that is not found, so this also fails if the Sensitivity heading
    // is absent.
    EXPECT_GT(text.indexOf("\nSensitivity\n"), text.indexOf("Tests of the regression"));
    EXPECT_TRUE(text.contains(QRegularExpression("half the limit \\(own rule\\) +7 days +6 days")))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Censored fit: no censored values."));
    EXPECT_TRUE(copied->html().contains("<td>half the limit (own rule)</td><td>7 days</td>"));

    // Stale, the section greys with the rest.
    const auto colour = [this] {
        return summary()->findChild<QLabel*>("censored_fit")->palette().color(QPalette::WindowText);
    };
    const QColor current = colour();
    prompts.answer("0.4");
    trigger("mrel");
    // Activation makes the summary compare its run with the present settings, which is when the
    // greying is looked for.
    activate(summary());
    EXPECT_NE(colour(), current);
}

TEST_F(SummaryWindowTest, SevenGroupsOfFifteenHaveAShapiroWilkPValueBeyondTheTable) {
    analyse_and_show("seven-groups-of-fifteen.qv");
    EXPECT_EQ(windows.results()->field("Text26"), "perform manually");
    const auto f = regulatory::compute_regulatory_figures(state);
    // The p-value is optional and is dereferenced below, so the test has to stop here if there is
    // none.
    ASSERT_TRUE(f.shapiro_wilk_p);
    EXPECT_EQ(test_cell(3, 3), "perform manually");
    EXPECT_EQ(test_cell(3, 4), p_value_text(*f.shapiro_wilk_p));
    EXPECT_EQ(test_cell(3, 1), "0.9930");  // Royston's W, as the table gives none
    // This row shows the number of residuals instead of degrees of freedom: 7 groups of 15 make
    // 105.
    EXPECT_EQ(test_cell(3, 2), "n = 105");
    EXPECT_TRUE(summary()->content().notes.contains(QStringLiteral("Shapiro-Wilk: ") +
                                                    regulatory::kSwBeyondTable));
}

TEST_F(SummaryWindowTest, RefusedWhileTheRunIsStale) {
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"another file opened",
         [this] {
             FileCommands(context).open_file();
             FileCommands(context).open_chosen_file(DALCOR_EXAMPLES, "five-groups.qv");
             flush_deletes();
         }},
        {"a grid cell changed", [this] { change_a_grid_cell(); }},
        {"factor changed",
         [this] {
             prompts.answer("2");
             trigger("Factor_proc");
         }},
        {"MRL changed",
         [this] {
             prompts.answer("0.4");
             trigger("mrel");
         }},
        {"99% chosen", [this] { results()->findChild<QRadioButton*>("Option2")->click(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        analyse_and_show();
        // A changed MRL or percentile leaves an open summary standing, so it is closed first;
        // otherwise the check after "summ" would find the old window and not show whether a new
        // one was refused.
        windows.close("Summary");
        flush_deletes();
        c.change();
        prompts.clear_records();
        trigger("summ");
        flush_deletes();
        EXPECT_FALSE(windows.is_open("Summary"));
        EXPECT_EQ(prompts.messages(), QStringList{"analyse the data file!!!"});
        // Each case starts again from a newly opened Results window, so one change does not carry
        // over into the next case through an open window.
        windows.close_all();
        flush_deletes();
    }
}

// These changes touch the data behind the figures, so the summary closes by itself instead of
// staying greyed.
TEST_F(SummaryWindowTest, ClosesWhenTheDataOrFactorChange) {
    analyse_and_show();
    prompts.answer("2");
    trigger("Factor_proc");
    flush_deletes();
    EXPECT_FALSE(windows.is_open("Summary"));

    windows.close_all();
    flush_deletes();
    analyse_and_show();
    change_a_grid_cell();
    EXPECT_FALSE(windows.is_open("Summary"));
}

// A new MRL or percentile leaves the data alone: the summary stays, greyed, says why, and
// "copy" refuses the old figures; the next "Analyse" makes it current again.
TEST_F(SummaryWindowTest, OtherSettingsGreyTheSummaryAndCopyRefusesUntilTheNextRun) {
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"MRL changed",
         [this] {
             prompts.answer("0.4");
             trigger("mrel");
         }},
        {"99% chosen", [this] { results()->findChild<QRadioButton*>("Option2")->click(); }},
    };
    const auto value_colour = [this] {
        return summary()->findChild<QLabel*>("program_time")->palette().color(QPalette::WindowText);
    };
    const auto note = [this] { return summary()->findChild<QLabel*>("stale_note"); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        analyse_and_show();
        const QColor current = value_colour();
        // isHidden reports the note's own hidden state; isVisible would also be false whenever the
        // window itself is not shown.
        ASSERT_TRUE(note()->isHidden());
        // A known text on the clipboard makes a refused copy visible: it must still be there
        // afterwards.
        QApplication::clipboard()->setText("older copy");

        c.change();
        activate(summary());
        flush_deletes();
        ASSERT_TRUE(windows.is_open("Summary"));
        EXPECT_EQ(label("program_time"), "6.27") << "the old figures stay, greyed";
        EXPECT_NE(value_colour(), current);
        EXPECT_FALSE(note()->isHidden());
        EXPECT_EQ(note()->text(),
                  "from the previous analysis; the data or settings have changed: press Analyse");

        prompts.clear_records();
        summary()->findChild<QPushButton*>("copy")->click();
        flush_deletes();
        ASSERT_TRUE(windows.is_open("Summary"));
        EXPECT_EQ(prompts.messages(), QStringList{"analyse the data file!!!"});
        EXPECT_EQ(QApplication::clipboard()->text(), "older copy");

        // The summary is not activated after this, so the new run itself has to refresh the open
        // window.
        trigger("ana");
        EXPECT_TRUE(note()->isHidden());
        EXPECT_EQ(value_colour(), current);
        // Both changes, a lower MRL and the higher percentile, give another withdrawal time, so
        // the old 6.27 would mean that the figures were not refreshed.
        EXPECT_NE(label("program_time"), "6.27");
        summary()->findChild<QPushButton*>("copy")->click();
        EXPECT_TRUE(QApplication::clipboard()->text().contains(label("program_time")));
        windows.close_all();
        flush_deletes();
    }
}

TEST_F(SummaryWindowTest, EnterPressesTheFocusedButtonAndEscapeCloses) {
    analyse_and_show();
    QApplication::clipboard()->setText("older copy");
    auto* copy = summary()->findChild<QPushButton*>("copy");
    copy->setFocus();
    // Return is the main key and Enter, used further down, the one on the keypad; Qt reports them
    // as different keys, so both are tried.
    QTest::keyClick(copy, Qt::Key_Return);
    EXPECT_TRUE(QApplication::clipboard()->text().contains("6.27"));
    // Copying must leave the window open, and the Escape below needs it open to have something to
    // close.
    ASSERT_TRUE(windows.is_open("Summary"));
    QTest::keyClick(copy, Qt::Key_Escape);
    flush_deletes();
    EXPECT_FALSE(windows.is_open("Summary"));

    analyse_and_show();
    auto* close = summary()->findChild<QPushButton*>("close");
    close->setFocus();
    QTest::keyClick(close, Qt::Key_Enter);
    flush_deletes();
    EXPECT_FALSE(windows.is_open("Summary"));
}

TEST_F(SummaryWindowTest, ShowsTheNewRunWhenItComesToTheFront) {
    analyse_and_show();
    prompts.answer("0.05");
    trigger("mrel");
    trigger("ana");
    // Here a run with another MRL is already finished, so coming to the front must show its
    // figures as current rather than grey the old ones.
    activate(summary());
    // The MRL is the first of the settings listed, which ties the content to the second run.
    EXPECT_EQ(summary()->content().settings.front().value, "0.05");
    EXPECT_NE(label("program_time"), "6.27");
}

}  // namespace
}  // namespace dalcor::test
