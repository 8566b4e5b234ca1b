/*
 * Types a study of three groups of three through the new-data dialog and the grid, saves it, opens
 * it again from the file list and analyses it. The values read back are compared with literal
 * numbers, and the analysis with a second run made without windows.
 */
#include <QDir>
#include <QListWidget>

#include "analysis/run.h"
#include "datasets_fixture.h"
#include "ui/framework/objectnames.h"

namespace dalcor::test {
namespace {

class DataSetJourney : public DataSetsFixture {
  protected:
    // The study is saved under the bare name "study.qv", so the working folder must be the scratch
    // folder for the later checks to find it there.
    DataSetJourney() { QDir::setCurrent(folder.path()); }
    ~DataSetJourney() override { QDir::setCurrent(previous_folder); }

    // Initialised before the constructor body changes the folder, so it holds the one to go back
    // to.
    QString previous_folder = QDir::currentPath();
};

// The values as the user types them: commas, a leading point and a blank among them.
const char* const kTypedTimes[] = {"1", "2,5", "4"};
const char* const kTypedConcs[3][3] = {{"10", "8", "9"}, {"5", "4,5", "4"}, {"1,2", "0,5", " .5"}};
const double kTimes[] = {1, 2.5, 4};
const double kConcs[3][3] = {{10, 8, 9}, {5, 4.5, 4}, {1.2, 0.5, 0.5}};

TEST_F(DataSetJourney, TypedDataSetIsSavedOpenedAgainAndAnalysedAsTyped) {
    QWidget* input = type_new_shape({"EXP 9", "05-2024", "pig", "liver"}, "9", {"3", "3", "3"});
    ASSERT_NE(input, nullptr);
    click(input, names::kCommand1);

    QWidget* grid = windows.find(names::kRawDataWindow);
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(action(grid, names::kAddAnimal)->isEnabled());
    // Box names count from 0 after the underscore: group 2, animal 3 is "Text2_2" and gets "4".
    for (int g = 1; g <= 3; ++g) {
        type(grid, QString("Text8_%1").arg(g - 1), kTypedTimes[g - 1]);
        for (int a = 1; a <= 3; ++a) {
            type(grid, QString("Text%1_%2").arg(g).arg(a - 1), kTypedConcs[g - 1][a - 1]);
        }
    }
    // Queued before the click, because the save questions are asked while the click is handled.
    prompts.reply(MessageAnswer::Yes);
    prompts.answer("study.qv");
    click(grid, names::kCommand1);
    flush_deletes();
    EXPECT_FALSE(windows.is_open(names::kRawDataWindow));
    EXPECT_EQ(prompts.messages(), QStringList{"save this file??"});
    EXPECT_EQ(field(names::kText18), "study.qv");
    ASSERT_TRUE(QFileInfo::exists(folder.filePath("study.qv")));

    // Set before the file is opened again: the limit has to outlast the reload to match the 0.2 of
    // the direct run.
    prompts.answer("0,2");
    trigger(results, names::kSetMrl);
    trigger(results, names::kOpenFile);
    // Choosing "open file" already empties the data, so what is checked below was read from the
    // file and is no remnant of the typing.
    EXPECT_EQ(state.data.ntot, 0);
    auto* files = results->findChild<QListWidget*>(names::kFile1);
    ASSERT_NE(files, nullptr);
    ASSERT_TRUE(files->isVisibleTo(results));
    const auto found = files->findItems("study.qv", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    double_click(files, found.front());
    EXPECT_FALSE(files->isVisibleTo(results));

    const DataSet& data = state.data;
    EXPECT_EQ(data.exp_no, "EXP 9");
    EXPECT_EQ(data.exp_date, "05-2024");
    EXPECT_EQ(data.species, "pig");
    EXPECT_EQ(data.tissue, "liver");
    ASSERT_EQ(data.gtot, 3);
    EXPECT_EQ(data.ntot, 9);
    for (int g = 1; g <= 3; ++g) {
        EXPECT_EQ(data.group_size[g], 3);
        EXPECT_EQ(data.group_time[g], kTimes[g - 1]);
        for (int a = 1; a <= 3; ++a) {
            // conc is indexed by animal, then group, both from 1; the table has the group first,
            // from 0.
            EXPECT_EQ(data.conc[a][g], kConcs[g - 1][a - 1]) << g << "/" << a;
        }
    }
    EXPECT_EQ(field(names::kText10), "EXP 9");
    EXPECT_EQ(field(names::kText14), "9");

    trigger(results, names::kAnalyse);
    // A fresh state with the same data and limit must give exactly equal results; the check for
    // more than 0 rules out two runs that both yielded nothing.
    AppState direct;
    apply_start_values(direct);
    direct.settings.percentile = Percentile::P95;
    direct.settings.mrl = 0.2;
    direct.data = data;
    run_analysis(direct);
    EXPECT_EQ(state.results.withdrawal_time, direct.results.withdrawal_time);
    EXPECT_GT(state.results.withdrawal_time, 0);
    EXPECT_EQ(state.results.slope, direct.results.slope);
    EXPECT_EQ(state.results.icpt, direct.results.icpt);
    EXPECT_EQ(state.results.sstot, direct.results.sstot);
    EXPECT_TRUE(state.flags.analysed);
}

}  // namespace
}  // namespace dalcor::test
