/*
 * Feeds scripted answers to the set and scale commands and checks which refusals appear, how often
 * they ask and what value they leave in the settings. One example is loaded and analysed first,
 * and a table of cases then runs against that same state. Each case resets five settings, queues
 * its answers, triggers the menu entry and compares the recorded prompts with its row. The answers
 * must be queued before the trigger, because the command asks while it runs.
 */
#include <QAction>
#include <functional>
#include <limits>

#include "ui/framework/objectnames.h"
#include "uifixture.h"

// The seven number commands share one entry rule: ask until an answer passes the command's
// check (or ask once, for log Cmax), showing each refusal; Cancel changes nothing.
namespace dalcor::test {
namespace {

class NumberEntryTest : public UiFixture {};

struct EntryCase {
    const char* window;
    const char* entry;
    QStringList answers;
    // Messages in the order shown. The whole list is compared, so an extra or missing refusal
    // fails the case.
    QStringList refusals;
    // Reads the setting that the command writes, as a double so that one column serves both whole
    // and fractional settings.
    std::function<double(const AppState&)> value;
    double expected;
};

TEST_F(NumberEntryTest, EverySetAndScaleCommandAsksUntilValid) {
    const auto tmax = [](const AppState& s) { return s.settings.tmax; };
    const auto mrl = [](const AppState& s) { return s.settings.mrl; };
    const auto factor = [](const AppState& s) { return s.settings.factor; };
    const auto cmax = [](const AppState& s) { return double(s.settings.log_cmax); };
    const auto dev = [](const AppState& s) { return s.settings.dev_xmax; };
    // The first text refuses values not above zero and text without a number, such as -3, 0 and
    // abc; the second refuses values over 100000, such as 200000 and 1e6.
    const QString above = "Tmax must be >0!!!";
    const QString bound = "Tmax must be >0 and at most 100000!!!";
    const EntryCase cases[] = {
        // The number entry rule: the leading number, "," as a decimal point.
        {names::kResultsWindow,
         names::kSetTmax,
         {"-3", "200000", "7,5"},
         {above, bound},
         tmax,
         7.5},
        {names::kResultsWindow, names::kSetTmax, {"0", ""}, {above}, tmax, 50},
        {names::kResultsWindow,
         names::kSetMrl,
         {"0", "abc", "0,25"},
         {"MRL must be >0!!!", "MRL must be >0!!!"},
         mrl,
         0.25},
        // A number beyond the double range has no value; the largest double itself has one.
        {names::kResultsWindow,
         names::kSetMrl,
         {"1e999", "-1D999", "1.79769313486232E+308", "1,7976931348623157e308"},
         {"MRL must be >0!!!", "MRL must be >0!!!", "MRL must be >0!!!"},
         mrl,
         std::numeric_limits<double>::max()},
        {names::kResultsWindow,
         names::kSetFactor,
         {"2e400", "3"},
         {"Factor must be >0!!!"},
         factor,
         3},
        {names::kResultsWindow, names::kSetTmax, {" 1 e 999", "9"}, {bound}, tmax, 9},
        {names::kResultsWindow,
         names::kSetFactor,
         {"-2", "2"},
         {"Factor must be >0!!!"},
         factor,
         2},
        // log Cmax asks once: a refused answer ends the command.
        {names::kResultsWindow, names::kSetCmax, {"0"}, {"log Cmax must be >0!!!"}, cmax, 3},
        {names::kResultsWindow, names::kSetCmax, {"4.7"}, {}, cmax, 4},
        // The plots' scales take the locale's numbers.
        {names::kTotalCurvePlot, names::kTotalXMax, {"abc", "0", "30"}, {above, above}, tmax, 30},
        {names::kTotalCurvePlot, names::kTotalXMax, {"1e6", ""}, {bound}, tmax, 50},
        {names::kTotalCurvePlot,
         names::kTotalYMax,
         {"400"},
         {"log Cmax must be >0 and at most 308!!!"},
         cmax,
         3},
        {names::kTotalCurvePlot, names::kTotalYMax, {"2"}, {}, cmax, 2},
        {names::kDeviationPlot, names::kDeviationXAxis, {"-1", "20"}, {above}, dev, 20},
    };
    windows.open(names::kResultsWindow);
    load_example();
    prompts.answer("0.5");
    trigger(names::kResultsWindow, names::kSetMrl);
    trigger(names::kResultsWindow, names::kAnalyse);
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + c.answers.join('|').toStdString());
        // A refused command must leave these values, so log Cmax answers of 0 and 400 still expect
        // 3. The factor must be reset too, since a plot closes on activation once the factor
        // differs from its run's.
        state.settings.tmax = 50;
        state.settings.log_cmax = 3;
        state.settings.dev_xmax = 50;
        state.settings.mrl = 0.5;
        state.settings.factor = 1;
        if (!windows.is_open(c.window)) {
            windows.open(c.window);
        }
        prompts.clear_records();
        prompts.answers(c.answers);
        trigger(c.window, c.entry);
        EXPECT_EQ(prompts.messages(), c.refusals);
        // Equal counts show that the command asked again after a refusal and stopped at the
        // accepted answer.
        EXPECT_EQ(prompts.asked().size(), c.answers.size());
        EXPECT_TRUE(prompts.script_done());
        // Exact equality works here: 7.5 and 0.25 are exact in binary, and the 17-digit text of
        // the largest double reads back as that double.
        EXPECT_EQ(c.value(state), c.expected);
        for (const PromptRecord& r : prompts.records()) {
            if (r.kind == PromptRecord::Kind::Message) {
                EXPECT_EQ(r.title, "program-message");
                EXPECT_EQ(r.icon, MessageIcon::Question);
            }
        }
    }
}

}  // namespace
}  // namespace dalcor::test
