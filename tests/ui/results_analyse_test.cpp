/*
 * Triggers the "Analyse" action of an open Results window and compares what it leaves in three
 * places: the window's fields, the shared state and the graph's display list. SetUp opens the
 * window first; each test then puts data and an MRL into the state, which the action reads when it
 * is triggered. The outcomes covered are a refusal, a computing run, a repeat on unchanged input,
 * an abort on a positive slope and a search that finds no time within Tmax.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QWidget>

#include "analysis/run.h"
#include "data/numbertext.h"
#include "graphics/colours.h"
#include "support/workedexample.h"
#include "ui/framework/objectnames.h"
#include "ui/plots/drawingsurface.h"
#include "ui/shell/resultswindow.h"
#include "uifixture.h"

namespace dalcor::test {
namespace {

class ResultsAnalyseTest : public UiFixture {
  protected:
    void SetUp() override {
        results = open_as<ResultsWindow>(names::kResultsWindow);
        ASSERT_NE(results, nullptr);
    }
    void analyse() { results->findChild<QAction*>(names::kAnalyse)->trigger(); }
    const std::vector<DrawOp>& graph() const { return results->picture()->canvas().display_list(); }
    int markers() const {
        int n = 0;
        for (const DrawOp& op : graph()) {
            n += op.kind == DrawOp::Kind::Line && op.dotted && op.colour == kDarkRed;
        }
        return n;
    }
    // Text17 is not among these boxes: an aborted run empties them all but leaves Text17 as it
    // was.
    QStringList result_boxes() const {
        QStringList texts;
        for (const ResultBox box : kResultBoxes) {
            texts << results->field(result_box_name(box));
        }
        return texts;
    }
    // Three groups whose concentrations rise with time.
    void load_rising_data() {
        // The example supplies groups, times and counts; only the concentrations are replaced. The
        // table has a row per group, whereas conc takes the animal first and counts from 1, so
        // conc[3][2] becomes rising[1][2] = 2.2.
        load_example();
        const double rising[3][3] = {{1, 1.2, 1.1}, {2, 2.5, 2.2}, {4, 4.5, 5}};
        for (int g = 1; g <= 3; ++g) {
            for (int a = 1; a <= 3; ++a) {
                state.data.conc[a][g] = rising[g - 1][a - 1];
            }
        }
    }

    ResultsWindow* results = nullptr;
};

TEST_F(ResultsAnalyseTest, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        bool load;
        double mrl;
        QString message;
    };
    // The order matters, since data loaded for one case stay for the next. Each case lacks one
    // thing only: the first has an MRL of 0.5 but no data, the second has data but an MRL of 0.
    const Case cases[] = {
        {"no data", false, 0.5, "select a data file!!!"},
        {"no MRL", true, 0, "set a MRL!!!"},
    };
    for (const Case& c : cases) {
        if (c.load) {
            load_example();
        }
        state.settings.mrl = c.mrl;
        results->set_field(names::kText1, "kept");
        results->set_field(names::kText17, "x");
        prompts.clear_records();
        analyse();
        ASSERT_EQ(prompts.messages(), QStringList({c.message})) << c.name;
        EXPECT_EQ(prompts.last_message()->title, "program-message");
        EXPECT_EQ(prompts.last_message()->icon, MessageIcon::Question);
        EXPECT_EQ(results->field(names::kText1), "kept") << c.name;
        EXPECT_FALSE(state.flags.analysed) << c.name;
    }
}

TEST_F(ResultsAnalyseTest, WorkedExampleFillsEveryFieldAndDrawsBothCurves) {
    load_example();
    state.settings.mrl = 0.5;
    // A bare widget is enough here, because the window list knows the plot by its object name.
    auto* plot2 = new QWidget;
    plot2->setObjectName(names::kProbabilityPlot);
    windows.adopt(plot2);

    analyse();
    EXPECT_TRUE(prompts.records().empty());
    EXPECT_FALSE(windows.is_open("Plot2"));  // a recomputing run closes the probability plot
    EXPECT_EQ(state.results.withdrawal_time, kWorkedExampleWithdrawalTime);
    EXPECT_EQ(results->field("Text17"), kWorkedExampleWithdrawalText);
    EXPECT_TRUE(state.flags.analysed);
    // Each text in its own box: "SLOPE:" beside Text7, "CORR:" beside Text6, and so on.
    for (const auto& [box, text] : worked_example_boxes()) {
        EXPECT_EQ(results->field(QString::fromStdString(box)).toStdString(), text) << box;
    }
    EXPECT_EQ(markers(), 2);
    EXPECT_EQ(state.flags.draw_fit, DrawFit::Curves);
}

TEST_F(ResultsAnalyseTest, SecondRunOnlyRefreshesOverTheDrawing) {
    load_example();
    state.settings.mrl = 0.5;
    analyse();
    const QStringList boxes = result_boxes();
    const std::size_t drawn = graph().size();
    // A recomputing run would overwrite Text1, so the marker surviving shows that the result boxes
    // were left alone.
    results->set_field(names::kText1, "untouched");
    // Written straight into the line edit, because set_field has its own rule for what Text17
    // shows.
    results->findChild<QLineEdit*>(names::kText17)->setText("old");

    analyse();
    EXPECT_EQ(results->field("Text1"), "untouched");
    EXPECT_EQ(results->field("Text17"), kWorkedExampleWithdrawalText);
    EXPECT_EQ(graph().size(), 2 * drawn);  // drawn again without clearing
    EXPECT_TRUE(prompts.records().empty());
}

TEST_F(ResultsAnalyseTest, RisingDataAbortWithEmptyBoxesAndAClearedGraph) {
    load_rising_data();
    state.settings.mrl = 0.5;
    results->set_field(names::kText17, "x");
    // Read back instead of expecting "x", since set_field may show something other than the text
    // it was given for this field.
    const QString text17 = results->field(names::kText17);
    // The second pass shows that an abort is not remembered as a finished run: the same data are
    // computed and refused again, not merely refreshed.
    for (int run = 0; run < 2; ++run) {
        results->set_field(names::kText1, "old");
        results->draw_graph();
        prompts.clear_records();
        analyse();
        EXPECT_EQ(prompts.messages(), QStringList({"positive slope detected.....run aborted!!!"}));
        EXPECT_EQ(result_boxes(), QStringList(16, QString()));
        EXPECT_EQ(results->field(names::kText17), text17);
        EXPECT_TRUE(graph().empty());
        EXPECT_FALSE(state.flags.analysed);
    }
}

TEST_F(ResultsAnalyseTest, NoWithdrawalTimeUpToTmaxShowsMinusOne) {
    load_example();
    state.settings.mrl = 0.5;
    // The example's withdrawal time is about 6.27, so a search that ends at 2 cannot reach it.
    state.settings.tmax = 2;
    analyse();
    EXPECT_EQ(results->field(names::kText17), "-1");
    EXPECT_FALSE(state.flags.analysed);
}

}  // namespace
}  // namespace dalcor::test
