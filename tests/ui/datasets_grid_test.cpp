/*
 * Drives the raw-data grid and the factor-corrected view through their boxes, buttons and menu
 * entries, and checks the records in state.data, the flags and the prompts that result. A test
 * first puts a data set and flags into the shared state, then opens a window, which fills its
 * boxes from that state. Typed text reaches the records only when OK accepts it, while the shape
 * commands change the records at once and redraw the grid from them. Answers to message boxes and
 * questions must therefore be queued in prompts before the click or trigger that asks for them.
 */
#include <QLabel>

#include "datasets_fixture.h"
#include "ui/framework/objectnames.h"

namespace dalcor::test {
namespace {

// Takes the animal first and the group second, like data.conc[a][g], and swaps them for
// concentration_box. conc_box(3, 1) is thus the third animal of group 1. Both count from 1.
QString conc_box(int a, int g) {
    return QString::fromStdString(names::concentration_box(g, a));
}

// The group counts from 1, while the object names used in the rows below count from 0: "Text8_1"
// is the time box of group 2.
QString time_box(int g) {
    return QString::fromStdString(names::time_box(g));
}

class RawDataGrid : public DataSetsFixture {
  protected:
    // The base constructor has already opened the Results window when this runs. The set has three
    // groups of three animals, so ntot is 9, at the times 1, 2 and 4. A test that needs another
    // shape calls make_data_set again before it opens the grid.
    RawDataGrid() { make_data_set({{10, 8, 9}, {5, 4, 4.5}, {1.2, 1.5, 1}}, {1, 2, 4}); }

    // Goes through the menu entry of the Results window, so the check for a present data set
    // applies. Data and flags have to be set before this call, because the grid is filled on
    // opening.
    QWidget* open_grid() {
        trigger(results, names::kShowRawData);
        return windows.find(names::kRawDataWindow);
    }
};

TEST_F(RawDataGrid, EditModeShowsTheStoredShapeAndValues) {
    // Uneven groups of 3, 15 and 2 animals, which include the largest and the smallest size a
    // group may have. The checks below look at the last box of a group and the first one beyond
    // it.
    make_data_set({{3, 2, 1}, std::vector<double>(15, 7), {1, 2}}, {0, 0.5, 12});
    QWidget* grid = open_grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->windowTitle(), "raw data");
    EXPECT_TRUE(shown(grid, conc_box(3, 1)));
    EXPECT_FALSE(shown(grid, conc_box(4, 1)));
    EXPECT_TRUE(shown(grid, conc_box(15, 2)));
    EXPECT_FALSE(shown(grid, conc_box(3, 3)));
    EXPECT_TRUE(shown(grid, time_box(3)));
    EXPECT_FALSE(shown(grid, time_box(4)));
    // Numbers are shown with a leading space and without a zero before the decimal point: 0.5
    // becomes " .5" and 3 becomes " 3".
    EXPECT_EQ(box(grid, time_box(2))->text(), " .5");
    EXPECT_EQ(box(grid, conc_box(1, 1))->text(), " 3");
    int headings = 0;
    for (QLabel* label : grid->findChildren<QLabel*>()) {
        // The bool counts as 0 or 1, so only headings that are visible within the grid are added.
        headings += label->text().startsWith("group ") && label->isVisibleTo(grid);
    }
    // The headings of all seven possible groups stay visible although this set has three. Only the
    // boxes follow the stored shape.
    EXPECT_EQ(headings, 7);
    EXPECT_TRUE(action(grid, names::kAddAnimal)->isEnabled());
    EXPECT_TRUE(action(grid, names::kChangeTitles)->isEnabled());
}

TEST_F(RawDataGrid, NewDataModeShowsEmptyBoxesAndNoDataMenus) {
    // The flag alone selects this mode. The records still hold the fixture's values, yet the boxes
    // come up empty. The window is opened directly, not through the menu entry for raw data.
    state.flags.new_data = true;
    QWidget* grid = windows.open(names::kRawDataWindow);
    EXPECT_TRUE(shown(grid, conc_box(3, 3)));
    EXPECT_EQ(box(grid, conc_box(1, 1))->text(), "");
    EXPECT_EQ(box(grid, time_box(1))->text(), "");
    for (const char* name : {names::kAddAnimal, names::kAddGroup, names::kDeleteAnimal,
                             names::kDeleteGroup, names::kChangeTitles}) {
        EXPECT_FALSE(action(grid, name)->isEnabled()) << name;
    }
    // Untouched boxes read as time 0 everywhere.
    click(grid, names::kCommand1);
    // The concentrations are empty too and would be refused on their own. That only the time
    // message appears shows that the times are checked before the concentrations.
    EXPECT_EQ(prompts.messages(), QStringList{" two groups with identical T detected!!"});
}

TEST_F(RawDataGrid, NoDataSetNoWindow) {
    // A total of 1 already counts as no data set, not only a total of 0.
    state.data.ntot = 1;
    trigger(results, names::kShowRawData);
    EXPECT_EQ(prompts.messages(), QStringList{"select a data file!!!"});
    EXPECT_FALSE(windows.is_open(names::kRawDataWindow));
}

// One faulty entry and the message it must lead to. The box is given by its object name: "Text3_2"
// is group 3, animal 3, as the first number counts from 1 and the second from 0.
struct OkCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    const char* box;
    const char* text;
    const char* message;  // empty: accepted
    const char* title;
};

class RawDataOk : public RawDataGrid, public ::testing::WithParamInterface<OkCase> {};

// Each refusal leaves the data set as it was: nothing read before the refusal is stored, and
// the results of the last run still belong to the data.
TEST_P(RawDataOk, RefusedOkStoresNothing) {
    const OkCase& c = GetParam();
    // Set by hand, without running an analysis, so that the test can tell whether the refusal
    // leaves the flag alone.
    state.flags.analysed = true;
    // A full copy, taken before the window opens, against which the records are compared after the
    // refusal.
    const DataSet before = state.data;
    QWidget* grid = open_grid();
    type(grid, conc_box(1, 1), "12");  // an edit before the faulty box
    // The comma is read as a decimal point, so group 1 now stands at 0.5. The row
    // "equal_times_written_apart" depends on this: it types " .5" into group 3 and must be found
    // equal to it.
    type(grid, time_box(1), "0,5");
    type(grid, c.box, c.text);
    click(grid, names::kCommand1);
    ASSERT_EQ(prompts.messages(), QStringList{c.message});
    // The titles differ by a hyphen between the two kinds of refusal, so each row states its own.
    EXPECT_EQ(prompts.last_message()->title, c.title);
    EXPECT_EQ(prompts.last_message()->icon, MessageIcon::Question);
    EXPECT_TRUE(windows.is_open(names::kRawDataWindow));
    EXPECT_TRUE(state.flags.analysed);
    for (int g = 1; g <= 3; ++g) {
        EXPECT_EQ(state.data.group_time[g], before.group_time[g]);
        for (int a = 1; a <= 3; ++a) {
            EXPECT_EQ(state.data.conc[a][g], before.conc[a][g]);
        }
    }

    // Cancel afterwards keeps the data set as stored.
    click(grid, names::kCommand2);
    // The 12 typed into this box was valid, but it was entered together with a faulty value and so
    // never reached the records.
    EXPECT_EQ(state.data.conc[1][1], 10);
    EXPECT_EQ(state.data.group_time[1], 1);
}

// With the time of group 1 typed as 0.5 and group 2 at 2, a 2 in group 3 repeats group 2. "-0,5"
// is read as minus a half, so it is refused as negative and does not match the 0.5 of group 1.
// Empty boxes and plain text in a concentration get the same refusal as a zero.
INSTANTIATE_TEST_SUITE_P(
    Rows, RawDataOk,
    ::testing::Values(OkCase{"negative_time", "Text8_1", "-1", "time smaller than zero detected!!!",
                             "program-message"},
                      OkCase{"equal_times", "Text8_2", "2",
                             " two groups with identical T detected!!", "program message"},
                      OkCase{"equal_times_written_apart", "Text8_2", " .5",
                             " two groups with identical T detected!!", "program message"},
                      OkCase{"negative_time_before_equal_times", "Text8_2", "-0,5",
                             "time smaller than zero detected!!!", "program-message"},
                      OkCase{"zero_conc", "Text3_2", "0",
                             "concentration zero or negative detected!!!", "program-message"},
                      OkCase{"empty_conc", "Text2_0", "",
                             "concentration zero or negative detected!!!", "program-message"},
                      OkCase{"text_conc", "Text2_1", "abc",
                             "concentration zero or negative detected!!!", "program-message"},
                      OkCase{"negative_conc", "Text3_0", "-1e308",
                             "concentration zero or negative detected!!!", "program-message"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RawDataGrid, AcceptedOkStoresEverythingAndReturnsToTheResults) {
    state.flags.analysed = true;
    // Stands for a result left on display by an earlier run. An accepted OK has to clear it, as
    // the last check of this test shows.
    results->set_field(names::kText1, "123");
    QWidget* grid = open_grid();
    type(grid, time_box(1), "0");
    type(grid, conc_box(1, 1), "0,5");
    type(grid, conc_box(2, 1), " .5");
    type(grid, conc_box(3, 3), "1e308");
    // Set in one step, not by keystrokes. A number of ten thousand digits is far beyond the range
    // of a double, and it must still be stored as a finite value.
    box(grid, conc_box(2, 2))->setText(QString(10000, '7'));
    // Answers the question whether to save, which follows an accepted OK. With No, no file name is
    // asked for.
    prompts.reply(MessageAnswer::No);
    click(grid, names::kCommand1);
    // Runs the pending deletions first, so that the check for the closed window sees the final
    // state.
    flush_deletes();
    EXPECT_FALSE(windows.is_open(names::kRawDataWindow));
    // Zero is a valid time. Only values below it are refused, unlike concentrations, which must be
    // above zero.
    EXPECT_EQ(state.data.group_time[1], 0);
    EXPECT_EQ(state.data.conc[1][1], 0.5);
    EXPECT_EQ(state.data.conc[2][1], 0.5);
    EXPECT_EQ(state.data.conc[3][3], 1e308);
    EXPECT_TRUE(std::isfinite(state.data.conc[2][2]));
    EXPECT_FALSE(state.flags.analysed);
    EXPECT_FALSE(state.flags.new_data);
    EXPECT_EQ(state.flags.file_loaded, FileLoaded::Once);
    EXPECT_EQ(field(names::kText1), "");
}

// The values are stored before the question about saving is asked. A failed save therefore leaves
// the new values in memory and the window open for another try.
TEST_F(RawDataGrid, RefusedExtensionKeepsTheWindowOpenWithTheValuesStored) {
    state.flags.analysed = true;
    QWidget* grid = open_grid();
    type(grid, conc_box(1, 1), "11");
    prompts.reply(MessageAnswer::Yes);
    prompts.answer(QString::fromStdString(scratch("data.txt")));
    click(grid, names::kCommand1);
    EXPECT_EQ(prompts.messages(), (QStringList{"save this file??", "extension must be (.qv) !!!"}));
    EXPECT_TRUE(windows.is_open(names::kRawDataWindow));
    EXPECT_EQ(state.data.conc[1][1], 11);
    // The path takes the refused name as well, which is why the second attempt offers it as the
    // default answer.
    EXPECT_EQ(state.data.path, scratch("data.txt"));
    // The stored values no longer match the last run.
    EXPECT_FALSE(state.flags.analysed);

    // The refused name is offered again; a cancel closes the window without writing.
    prompts.reply(MessageAnswer::Yes);
    // An empty answer at the name is the cancel. It ends the saving but not the OK, so the window
    // still closes.
    prompts.answer("");
    click(grid, names::kCommand1);
    // The question for the name is the last record, so the cancel was followed by no further
    // message.
    EXPECT_EQ(prompts.records().back().default_answer, QString::fromStdString(scratch("data.txt")));
    EXPECT_EQ(prompts.records().back().title,
              "current-name=" + QString::fromStdString(scratch("data.txt")));
    flush_deletes();
    EXPECT_FALSE(windows.is_open(names::kRawDataWindow));
    // Covers both attempts: neither the refused name nor the cancelled one left a file in the
    // folder.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// In new-data mode Cancel clears the records, the fields of the Results window and the flag
// itself. In edit mode the same button keeps the data set.
TEST_F(RawDataGrid, CancelOfANewDataSetThrowsItAway) {
    state.flags.new_data = true;
    results->show_data_fields();
    results->set_field(names::kText16, " .5");
    QWidget* grid = windows.open(names::kRawDataWindow);
    click(grid, names::kCommand2);
    flush_deletes();
    EXPECT_FALSE(windows.is_open(names::kRawDataWindow));
    EXPECT_EQ(state.data.ntot, 0);
    EXPECT_EQ(state.data.gtot, 0);
    EXPECT_EQ(state.data.exp_no, "");
    // Runs over every possible group, not just up to gtot, so that no size is left behind in a
    // slot beyond the current count.
    for (int g = 1; g <= kMaxGroups; ++g) {
        EXPECT_EQ(state.data.group_size[g], 0);
    }
    for (const char* name :
         {names::kText10, names::kText14, names::kText15, names::kText16, names::kText9}) {
        EXPECT_EQ(field(name), "") << name;
    }
    EXPECT_FALSE(state.flags.new_data);
}

TEST_F(RawDataGrid, CancelInEditModeDropsWhatWasTyped) {
    state.flags.analysed = true;
    QWidget* grid = open_grid();
    type(grid, conc_box(1, 1), "99");
    click(grid, names::kCommand2);
    EXPECT_EQ(state.data.conc[1][1], 10);
    EXPECT_EQ(state.data.ntot, 9);
    // Cancel drops the link to the last run even though the stored values are unchanged. An OK
    // that is refused does not.
    EXPECT_FALSE(state.flags.analysed);
}

TEST_F(RawDataGrid, ChangeTitlesOpensTheGeneralDataDialogOverTheGrid) {
    QWidget* grid = open_grid();
    trigger(grid, names::kChangeTitles);
    EXPECT_TRUE(windows.is_open(names::kGeneralDataDialog));
    EXPECT_TRUE(windows.is_open(names::kRawDataWindow));
    // The grid stays open while the data set is taken away, so the refusal must come from a check
    // made when the entry is triggered, not when the grid was opened.
    state.data.ntot = 1;
    // The dialog has to be gone before the second trigger, which is expected to refuse and not to
    // find it still open.
    windows.close(names::kGeneralDataDialog);
    trigger(grid, names::kChangeTitles);
    EXPECT_EQ(prompts.messages(), QStringList{"select a data file!!!"});
}

// ---- adding and deleting

struct ShapeCommandCase {
    const char* name;
    const char* command;
    std::vector<std::vector<double>> groups;
    // Given to the prompts in order. A row lists only as many as the command will ask for, since
    // an unused one fails the script_done check.
    QStringList answers;
    QStringList asked;                       // the prompts shown, in order
    const char* refusal;                     // empty: no message
    std::vector<std::vector<double>> after;  // the groups afterwards
};

// Each row gets a new fixture, so a change of shape in one row cannot reach the next.
class ShapeCommand : public RawDataGrid, public ::testing::WithParamInterface<ShapeCommandCase> {};

TEST_P(ShapeCommand, ChangesTheStoredShapeOrRefuses) {
    const ShapeCommandCase& c = GetParam();
    std::vector<double> times;
    for (size_t g = 0; g < c.groups.size(); ++g) {
        // Times 0, 10, 20 and so on, which are distinct for any number of groups.
        times.push_back(static_cast<double>(g) * 10);
    }
    make_data_set(c.groups, times);
    state.flags.analysed = true;
    QWidget* grid = open_grid();
    type(grid, conc_box(1, 1), "55");  // typed, never confirmed
    prompts.answers(c.answers);
    trigger(grid, c.command);

    EXPECT_EQ(prompts.asked(), c.asked);
    for (const PromptRecord& record : prompts.records()) {
        if (record.kind == PromptRecord::Kind::Ask) {
            // The question for the size of a new group also has the title "group"; only the animal
            // number has its own.
            EXPECT_EQ(record.title, record.text == "enter animal-number" ? "animal" : "group");
            EXPECT_EQ(record.default_answer, "");
            EXPECT_EQ(record.position_twips, QPoint(7000, 5000));
        }
    }
    EXPECT_TRUE(prompts.script_done());
    // Holds for every row, so a command that is refused or cancelled also drops the link to the
    // last run.
    EXPECT_FALSE(state.flags.analysed);
    EXPECT_TRUE(shape_is_consistent(state.data));
    const DataSet& data = state.data;
    // Asserted, like the group sizes below, because the loops index c.after with the stored counts
    // and would run past its end if they differed.
    ASSERT_EQ(data.gtot, static_cast<int>(c.after.size()));
    for (int g = 1; g <= data.gtot; ++g) {
        ASSERT_EQ(data.group_size[g], static_cast<int>(c.after[g - 1].size())) << g;
        for (int a = 1; a <= data.group_size[g]; ++a) {
            EXPECT_EQ(data.conc[a][g], c.after[g - 1][a - 1]) << g << "/" << a;
        }
    }
    // Derived from the two tables, so a row needs no separate mark for whether the command took
    // effect.
    const bool changed = c.groups != c.after;
    if (*c.refusal) {
        ASSERT_EQ(prompts.messages(), QStringList{c.refusal});
        EXPECT_EQ(prompts.last_message()->icon, MessageIcon::Information);
        EXPECT_EQ(prompts.last_message()->title, "program-message");
    } else {
        EXPECT_TRUE(prompts.messages().isEmpty());
    }
    auto* cancel = grid->findChild<QPushButton*>(names::kCommand2);
    // Once the records have changed, neither Cancel nor the change of titles is available. After a
    // refusal or a cancelled question both stay enabled.
    EXPECT_EQ(cancel->isEnabled(), !changed);
    EXPECT_EQ(action(grid, names::kChangeTitles)->isEnabled(), !changed);
    // A change rebuilds the grid from the records: the unconfirmed "55" is gone.
    EXPECT_EQ(box(grid, conc_box(1, 1))->text(), changed ? " 5" : "55");
    if (changed) {
        EXPECT_EQ(field(names::kText14), QString::number(data.ntot));
        EXPECT_EQ(field(names::kText15), QString::number(data.gtot));
    }
}

// Three groups is the fewest allowed, so deleting a group is refused here, and group 3 with two
// animals cannot lose one. The first value is 5 in all three tables and no row removes it, because
// the test expects " 5" in the first box after a change.
const std::vector<std::vector<double>> kThree = {{5, 7, 9, 11}, {4, 3, 2, 1}, {1, 2}};
// One group above the minimum, so that a group can be deleted.
const std::vector<std::vector<double>> kFour = {{5, 6}, {4, 3, 2}, {1, 2}, {8, 9}};
// The largest number of groups, at which adding another is refused.
const std::vector<std::vector<double>> kSeven(7, std::vector<double>{5, 1});

// Returns a changed copy and leaves the table passed in as it was. The index counts from 0, while
// the answers count from 1: answer "2" goes with index 1. An index at or past the end appends, so
// with(kThree, 3, ...) adds a fourth group.
std::vector<std::vector<double>> with(std::vector<std::vector<double>> groups, size_t g,
                                      std::vector<double> values) {
    if (g < groups.size()) {
        groups[g] = std::move(values);
    } else {
        groups.push_back(std::move(values));
    }
    return groups;
}

// The commands treat fractions differently. Adding an animal cuts first, so 3.9 means group 3 of
// three. Deleting a group compares first: 3.7 of four groups deletes the third, but 4.5 is refused
// although its whole part exists.
const QStringList kGroup = {"enter group-number"};
// Deleting an animal rounds the group number, with halves going to the even neighbour: 2.5 becomes
// 2, and 3.5 becomes 4, which does not exist among three groups. The size of the group is checked
// between the two questions, so a group of two is refused before the animal is asked for.
const QStringList kGroupAnimal = {"enter group-number", "enter animal-number"};
// The limits are compared before the fraction is cut: 2.9 gives two animals, but 15.5 is refused
// and not taken as 15.
const QStringList kSize = {"enter number animals (min 2 - max 15)"};

// New animals and groups start with concentrations of 0. An empty answer to either question is a
// cancel, with no message and no change. Adding to seven groups or deleting from three is refused
// before anything is asked, so these rows have no answers, while a full group of 15 is found only
// after its number is known.
INSTANTIATE_TEST_SUITE_P(
    Rows, ShapeCommand,
    ::testing::Values(
        ShapeCommandCase{"add_animal",
                         names::kAddAnimal,
                         kThree,
                         {"2"},
                         kGroup,
                         "",
                         with(kThree, 1, {4, 3, 2, 1, 0})},
        ShapeCommandCase{"add_animal_fraction",
                         names::kAddAnimal,
                         kThree,
                         {"3.9"},
                         kGroup,
                         "",
                         with(kThree, 2, {1, 2, 0})},
        ShapeCommandCase{"add_animal_text",
                         names::kAddAnimal,
                         kThree,
                         {"abc"},
                         kGroup,
                         "group does'nt exist!!!",
                         kThree},
        ShapeCommandCase{"add_animal_past_last_group",
                         names::kAddAnimal,
                         kThree,
                         {"4"},
                         kGroup,
                         "group does'nt exist!!!",
                         kThree},
        ShapeCommandCase{"add_animal_minus_zero",
                         names::kAddAnimal,
                         kThree,
                         {"-0"},
                         kGroup,
                         "group does'nt exist!!!",
                         kThree},
        ShapeCommandCase{"add_animal_huge",
                         names::kAddAnimal,
                         kThree,
                         {"1e308"},
                         kGroup,
                         "group does'nt exist!!!",
                         kThree},
        ShapeCommandCase{"add_animal_empty", names::kAddAnimal, kThree, {""}, kGroup, "", kThree},
        ShapeCommandCase{"add_animal_to_full_group",
                         names::kAddAnimal,
                         with(kThree, 1, std::vector<double>(15, 3)),
                         {"2"},
                         kGroup,
                         "maximum number of animals is 15!!!",
                         with(kThree, 1, std::vector<double>(15, 3))},
        ShapeCommandCase{
            "add_group", names::kAddGroup, kThree, {"2.9"}, kSize, "", with(kThree, 3, {0, 0})},
        ShapeCommandCase{"add_group_of_fifteen",
                         names::kAddGroup,
                         kThree,
                         {"15"},
                         kSize,
                         "",
                         with(kThree, 3, std::vector<double>(15, 0))},
        ShapeCommandCase{"add_group_too_small",
                         names::kAddGroup,
                         kThree,
                         {"1.5"},
                         kSize,
                         "minimal 2 animals required!!!",
                         kThree},
        ShapeCommandCase{"add_group_text",
                         names::kAddGroup,
                         kThree,
                         {"abc"},
                         kSize,
                         "minimal 2 animals required!!!",
                         kThree},
        ShapeCommandCase{"add_group_too_large",
                         names::kAddGroup,
                         kThree,
                         {"15.5"},
                         kSize,
                         "maximum number of animals is 15!!!",
                         kThree},
        ShapeCommandCase{"add_group_comma",
                         names::kAddGroup,
                         kThree,
                         {"1,5"},
                         kSize,
                         "minimal 2 animals required!!!",
                         kThree},
        ShapeCommandCase{"add_group_long_answer",
                         names::kAddGroup,
                         kThree,
                         {QString(10000, '9')},
                         kSize,
                         "maximum number of animals is 15!!!",
                         kThree},
        ShapeCommandCase{"add_group_to_seven",
                         names::kAddGroup,
                         kSeven,
                         {},
                         {},
                         "maximum number of groups reached!!!",
                         kSeven},
        ShapeCommandCase{"delete_animal",
                         names::kDeleteAnimal,
                         kThree,
                         {"1", "2"},
                         kGroupAnimal,
                         "",
                         with(kThree, 0, {5, 9, 11})},
        ShapeCommandCase{"delete_animal_half_to_even",
                         names::kDeleteAnimal,
                         kThree,
                         {"2.5", "4"},
                         kGroupAnimal,
                         "",
                         with(kThree, 1, {4, 3, 2})},
        ShapeCommandCase{"delete_animal_from_group_of_two",
                         names::kDeleteAnimal,
                         kThree,
                         {"3"},
                         kGroup,
                         "number of animals in group is too small!!!",
                         kThree},
        ShapeCommandCase{"delete_animal_group_text",
                         names::kDeleteAnimal,
                         kThree,
                         {"abc"},
                         kGroup,
                         "group does not exist!!!",
                         kThree},
        ShapeCommandCase{"delete_animal_group_above",
                         names::kDeleteAnimal,
                         kThree,
                         {"3.5"},
                         kGroup,
                         "group does not exist!!!",
                         kThree},
        ShapeCommandCase{"delete_animal_animal_text",
                         names::kDeleteAnimal,
                         kThree,
                         {"1", "abc"},
                         kGroupAnimal,
                         "animal does not exist!!!",
                         kThree},
        ShapeCommandCase{"delete_animal_animal_above",
                         names::kDeleteAnimal,
                         kThree,
                         {"1", "5"},
                         kGroupAnimal,
                         "animal does not exist!!!",
                         kThree},
        ShapeCommandCase{"delete_animal_animal_empty",
                         names::kDeleteAnimal,
                         kThree,
                         {"1", ""},
                         kGroupAnimal,
                         "",
                         kThree},
        ShapeCommandCase{"delete_group",
                         names::kDeleteGroup,
                         kFour,
                         {"2"},
                         kGroup,
                         "",
                         {{5, 6}, {1, 2}, {8, 9}}},
        ShapeCommandCase{"delete_group_fraction",
                         names::kDeleteGroup,
                         kFour,
                         {"3.7"},
                         kGroup,
                         "",
                         {{5, 6}, {4, 3, 2}, {8, 9}}},
        ShapeCommandCase{"delete_group_of_three",
                         names::kDeleteGroup,
                         kThree,
                         {},
                         {},
                         "number of groups too small!!!",
                         kThree},
        ShapeCommandCase{"delete_group_above_last",
                         names::kDeleteGroup,
                         kFour,
                         {"4.5"},
                         kGroup,
                         "group does not exist!!!",
                         kFour},
        ShapeCommandCase{"delete_group_text",
                         names::kDeleteGroup,
                         kFour,
                         {"abc"},
                         kGroup,
                         "group does not exist!!!",
                         kFour},
        ShapeCommandCase{
            "delete_group_empty", names::kDeleteGroup, kFour, {""}, kGroup, "", kFour}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RawDataGrid, DeletedGroupTakesItsTimeAlongAndTheGridFollows) {
    make_data_set(kFour, {0, 1, 2, 3});
    QWidget* grid = open_grid();
    prompts.answer("2");
    trigger(grid, names::kDeleteGroup);
    // Group 2 had time 1. The later groups move up one place with their times, so 2 and 3 now
    // stand in slots 2 and 3.
    EXPECT_EQ(state.data.group_time[2], 2);
    EXPECT_EQ(state.data.group_time[3], 3);
    EXPECT_EQ(box(grid, time_box(2))->text(), " 2");
    EXPECT_FALSE(shown(grid, time_box(4)));
    EXPECT_FALSE(shown(grid, conc_box(1, 4)));
}

TEST_F(RawDataGrid, NewGroupMustBeTypedBeforeOkAccepts) {
    QWidget* grid = open_grid();
    prompts.answer("2");
    trigger(grid, names::kAddGroup);
    // The added group is stored with time 0 and zero concentrations, and the grid shows these
    // zeros, not empty boxes.
    EXPECT_EQ(box(grid, time_box(4))->text(), " 0");
    EXPECT_EQ(box(grid, conc_box(2, 4))->text(), " 0");
    // Gives the new group a valid time of its own, so that only its zero concentrations are left
    // to refuse.
    type(grid, time_box(4), "8");
    click(grid, names::kCommand1);
    EXPECT_EQ(prompts.messages(), QStringList{"concentration zero or negative detected!!!"});
    // The refused OK does not bring Cancel back, because the added group is already in the
    // records.
    EXPECT_FALSE(grid->findChild<QPushButton*>(names::kCommand2)->isEnabled());
}

TEST_F(RawDataGrid, ShapeCommandsWithoutDataSetRefuseWithAQuestionMark) {
    QWidget* grid = open_grid();
    // Lowered only after the grid is open, as the menu entry would refuse to open it with this
    // total.
    state.data.ntot = 1;
    state.flags.analysed = true;
    trigger(grid, names::kAddGroup);
    ASSERT_EQ(prompts.messages(), QStringList{"select a data file!!!"});
    // The refusals in the table above carry the information icon; a missing data set is reported
    // with the question icon.
    EXPECT_EQ(prompts.last_message()->icon, MessageIcon::Question);
    EXPECT_TRUE(prompts.asked().isEmpty());
}

// ---- the corrected view

class CorrectedView : public RawDataGrid {};

TEST_F(CorrectedView, ShowsTheRawDataTimesTheFactor) {
    make_data_set({{3, 1}, {2, 2}, {1, 1}}, {0, 1.5, 3});
    // Must be set before the view opens. It scales the concentrations, 3 to 1.5 and 1 to 0.5, but
    // not the times: group 2 still shows 1.5 and not 0.75.
    state.settings.factor = 0.5;
    trigger(results, names::kShowCorrectedData);
    QWidget* view = windows.find(names::kCorrectedDataWindow);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), "data corrected for Factor");
    EXPECT_EQ(box(view, conc_box(1, 1))->text(), " 1.5");
    EXPECT_EQ(box(view, conc_box(2, 1))->text(), " .5");
    EXPECT_EQ(box(view, time_box(2))->text(), " 1.5");
    EXPECT_TRUE(shown(view, time_box(3)));
    EXPECT_FALSE(shown(view, time_box(4)));
    EXPECT_FALSE(shown(view, conc_box(3, 1)));
    EXPECT_TRUE(box(view, conc_box(1, 1))->hasFrame());

    // Filled once: a later factor shows only after the view is opened again.
    state.settings.factor = 2;
    trigger(results, names::kShowCorrectedData);
    EXPECT_EQ(box(view, conc_box(1, 1))->text(), " 1.5");
    click(view, names::kCommand1);
    // The closed view has to be gone before the next trigger, so that a new one is built with the
    // factor 2 and shows 3 * 2 = 6.
    flush_deletes();
    EXPECT_FALSE(windows.is_open(names::kCorrectedDataWindow));
    trigger(results, names::kShowCorrectedData);
    EXPECT_EQ(box(windows.find(names::kCorrectedDataWindow), conc_box(1, 1))->text(), " 6");
}

TEST_F(CorrectedView, NewDataSetShowsEmptyBoxesAndHugeProductsStayFinite) {
    state.flags.new_data = true;
    // Opened directly while the flag is set, so the stored values and the factor are left out and
    // the boxes stay empty.
    QWidget* view = windows.open(names::kCorrectedDataWindow);
    EXPECT_TRUE(shown(view, conc_box(3, 3)));
    EXPECT_EQ(box(view, conc_box(1, 1))->text(), "");
    windows.close(names::kCorrectedDataWindow);
    // Clears away the empty view, so that the next open builds one that is filled from the
    // records.
    flush_deletes();

    state.flags.new_data = false;
    state.data.conc[1][1] = 1e308;
    // 1e308 * 10 is beyond the largest double, about 1.8e308, and would become infinite. The view
    // must show a finite number of that size instead, hence the check for the exponent.
    state.settings.factor = 10;
    view = windows.open(names::kCorrectedDataWindow);
    const QString text = box(view, conc_box(1, 1))->text();
    EXPECT_FALSE(text.contains("inf", Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_TRUE(text.contains("E+308")) << text.toStdString();
}

TEST_F(CorrectedView, NoDataSetNoWindow) {
    // The same check as for the raw data, here with a total of 0: the entry gives the message and
    // opens no view.
    state.data.ntot = 0;
    trigger(results, names::kShowCorrectedData);
    EXPECT_EQ(prompts.messages(), QStringList{"select a data file!!!"});
    EXPECT_FALSE(windows.is_open(names::kCorrectedDataWindow));
}

}  // namespace
}  // namespace dalcor::test
