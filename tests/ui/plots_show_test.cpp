#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "plotsfixture.h"
#include "ui/datasets/filecommands.h"
#include "ui/framework/objectnames.h"

// The Results window's "Show" entries open the plots only while the last run belongs to the
// data and factor in memory; settings that only change the drawing keep them available.
namespace dalcor::test {
namespace {

class ShowPlotsTest : public PlotsFixture {
  protected:
    QWidget* results() const { return windows.find(names::kResultsWindow); }
};

TEST_F(ShowPlotsTest, PlotsOpenOnlyWithResultsOfTheDataInMemory) {
    const struct {
        const char* name;
        std::function<void()> change;
        bool open;
    } cases[] = {
        {"no change", [] {}, true},
        {"another file opened",
         [this] {
             FileCommands(context).open_file();
             FileCommands(context).open_chosen_file(DALCOR_EXAMPLES, "five-groups.qv");
             flush_deletes();
         },
         false},
        {"a grid cell changed", [this] { change_a_grid_cell(); }, false},
        {"factor changed",
         [this] {
             prompts.answer("2");
             trigger(results(), names::kSetFactor);
         },
         false},
        {"MRL changed",
         [this] {
             prompts.answer("0.4");
             trigger(results(), names::kSetMrl);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        analyse_example_by_menu();
        for (const char* entry :
             {names::kShowTotalPlot, names::kShowDeviationPlot, names::kShowProbabilityPlot}) {
            trigger(results(), entry);
        }
        c.change();
        flush_deletes();
        // Plots already on the screen close as soon as their results no longer match.
        for (const char* plot :
             {names::kTotalCurvePlot, names::kDeviationPlot, names::kProbabilityPlot}) {
            EXPECT_EQ(windows.is_open(plot), c.open) << plot << " after the change";
        }
        prompts.clear_records();
        for (const char* entry :
             {names::kShowTotalPlot, names::kShowDeviationPlot, names::kShowProbabilityPlot}) {
            trigger(results(), entry);
        }
        flush_deletes();
        for (const char* plot :
             {names::kTotalCurvePlot, names::kDeviationPlot, names::kProbabilityPlot}) {
            EXPECT_EQ(windows.is_open(plot), c.open) << plot;
        }
        EXPECT_EQ(prompts.messages(),
                  c.open ? QStringList{} : QStringList(3, "analyse the data file!!!"));
        windows.close_all();
        flush_deletes();
    }
}

TEST_F(ShowPlotsTest, ANewRunClosesTheProbabilityPlot) {
    analyse_example_by_menu();
    trigger(results(), names::kShowProbabilityPlot);
    ASSERT_TRUE(windows.is_open(names::kProbabilityPlot));
    // A new MRL keeps the plots but makes the next "Analyse" compute afresh.
    prompts.answer("0.4");
    trigger(results(), names::kSetMrl);
    ASSERT_TRUE(windows.is_open(names::kProbabilityPlot));
    trigger(results(), names::kAnalyse);
    flush_deletes();
    EXPECT_FALSE(windows.is_open(names::kProbabilityPlot));
}

}  // namespace
}  // namespace dalcor::test
