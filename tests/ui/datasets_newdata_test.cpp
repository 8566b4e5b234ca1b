/*
 * Checks the dialog that sets the shape of a new data set, the way it lives on beside the raw data
 * grid, and the dialog that edits the general texts of an existing one. The two dialogs differ in
 * when they write: the first changes the shared state while the user types, and its OK checks and
 * stores the group sizes, whereas the second stores its texts on OK. Much of the code guards that
 * shared state against a dialog left open after the data have moved on. Group sizes are typed
 * after the group count, which decides how many size boxes are shown.
 */
#include <QFile>

#include "data/numbertext.h"
#include "datasets_fixture.h"
#include "support/filebytes.h"
#include "ui/framework/objectnames.h"

namespace dalcor::test {
namespace {

class NewDataDialogTest : public DataSetsFixture {
  protected:
    // Goes through the menu action rather than opening the window directly, because the action
    // also resets the data set and sets new_data. The result is null when no dialog came up.
    QWidget* start_new_file() {
        trigger(results, names::kNewFile);
        return windows.find(names::kNewDataDialog);
    }
};

// One row of typed texts and its outcome. The sizes may be fewer than the groups, leaving the
// remaining boxes empty, and stored is compared with the group sizes just for accepted shapes.
struct ShapeCase {
    const char* name;
    const char* total;
    const char* groups;
    std::vector<const char*> sizes;
    const char* refusal;  // empty when the shape is accepted
    std::vector<int> stored;
};

class NewDataShape : public NewDataDialogTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(NewDataShape, OkChecksTheShapeAndStoresItOnlyWhenAllOfItPasses) {
    const ShapeCase& c = GetParam();
    QWidget* input = start_new_file();
    ASSERT_NE(input, nullptr);
    type(input, names::kText14, c.total);
    type(input, names::kText15, c.groups);
    for (size_t i = 0; i < c.sizes.size(); ++i) {
        type(input, QString::fromStdString(names::group_size_box(static_cast<int>(i) + 1)),
             c.sizes[i]);
    }
    // Typing can raise messages of its own, as a group count of 8 does at once, so they are
    // dropped here to leave the one that OK gives.
    prompts.clear_records();
    click(input, names::kCommand1);

    const DataSet& data = state.data;
    // Looks at the first character: an empty string, meaning an accepted shape, is false here.
    if (*c.refusal) {
        ASSERT_EQ(prompts.messages(), QStringList{c.refusal});
        EXPECT_EQ(prompts.last_message()->title, "program-message");
        EXPECT_EQ(prompts.last_message()->icon, MessageIcon::Question);
        EXPECT_FALSE(windows.is_open(names::kRawDataWindow));
        EXPECT_TRUE(windows.is_open(names::kNewDataDialog));
        // Sizes that passed before the faulty one must not be stored either: with 2, 16, 2 the
        // first group stays at 0 too.
        for (int g = 1; g <= kMaxGroups; ++g) {
            EXPECT_EQ(data.group_size[g], 0) << g;
        }
        // The count has a looser check than the sizes because the dialog writes it while it is
        // typed. It must still stay within the arrays.
        EXPECT_LE(data.gtot, kMaxGroups);
        return;
    }
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join("|").toStdString();
    EXPECT_TRUE(windows.is_open(names::kRawDataWindow));
    EXPECT_TRUE(shape_is_consistent(data));
    ASSERT_EQ(data.gtot, static_cast<int>(c.stored.size()));
    for (int g = 1; g <= data.gtot; ++g) {
        EXPECT_EQ(data.group_size[g], c.stored[g - 1]) << g;
    }
    EXPECT_EQ(field(names::kText14), c.total);
    EXPECT_EQ(field(names::kText15), c.groups);
}

// The totals are chosen so that one rule fails at a time. For 2, 16, 2 the total 20 is right and
// just the size is refused, while 2, 2, 3 against 6 fails on the sum, 7. Sizes are cut to whole
// numbers before adding, so 4.9, 2, 2 matches a total of 8. Text, an empty box and "-0" count as 0
// animals and are too small, and 1e308, far beyond an int, draws the ordinary refusal.
INSTANTIATE_TEST_SUITE_P(
    Rows, NewDataShape,
    ::testing::Values(
        ShapeCase{"three_groups", "7", "3", {"2", "2", "3"}, "", {2, 2, 3}},
        ShapeCase{"fractions_count_down", "8", "3", {"4.9", "2", "2"}, "", {4, 2, 2}},
        ShapeCase{"comma_ends_the_number", "8", "3", {"4,9", "2", "2"}, "", {4, 2, 2}},
        ShapeCase{"seven_groups_of_fifteen",
                  "105",
                  "7",
                  {"15", "15", "15", "15", "15", "15", "15"},
                  "",
                  {15, 15, 15, 15, 15, 15, 15}},
        ShapeCase{"two_groups", "4", "2", {"2", "2"}, "minimal 3 groups permitted!!!", {}},
        ShapeCase{"no_groups_typed", "4", "", {}, "minimal 3 groups permitted!!!", {}},
        ShapeCase{"eight_groups", "16", "8", {}, "maximal 7 groups permitted!!!", {}},
        ShapeCase{"huge_group_count", "16", "1e308", {}, "maximal 7 groups permitted!!!", {}},
        ShapeCase{"group_of_one",
                  "5",
                  "3",
                  {"2", "1", "2"},
                  "number animals in a group is too small!!!",
                  {}},
        ShapeCase{"empty_group",
                  "4",
                  "3",
                  {"2", "", "2"},
                  "number animals in a group is too small!!!",
                  {}},
        ShapeCase{"text_group",
                  "4",
                  "3",
                  {"abc", "2", "2"},
                  "number animals in a group is too small!!!",
                  {}},
        ShapeCase{"minus_zero",
                  "4",
                  "3",
                  {"2", "2", "-0"},
                  "number animals in a group is too small!!!",
                  {}},
        ShapeCase{"group_of_sixteen",
                  "20",
                  "3",
                  {"2", "16", "2"},
                  "maximum number of animals is 15!!!",
                  {}},
        ShapeCase{"wrong_total", "6", "3", {"2", "2", "3"}, "wrong number of animals!!!", {}},
        ShapeCase{"huge_total", "1e308", "3", {"2", "2", "3"}, "wrong number of animals!!!", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NewDataDialogTest, LongAnswersAreRefusedWithoutHarm) {
    QWidget* input = start_new_file();
    type(input, names::kText15, "3");
    // Ten thousand digits exceed even the range of a double, so this covers the conversion of a
    // number that overflows.
    const QString digits(10000, '9');
    box(input, names::kText14)->setText(digits);
    box(input, "Text1_0")->setText(digits);
    type(input, "Text1_1", "2");
    type(input, "Text1_2", "2");
    click(input, names::kCommand1);
    // Both the total and the first size are out of range, and the size is the one reported: the
    // total is compared after the sizes have passed.
    EXPECT_EQ(prompts.messages(), QStringList{"maximum number of animals is 15!!!"});
    // The total is written while typing, so a refused OK does not keep it out of the state. It has
    // to be held within the range at that earlier point.
    EXPECT_LE(state.data.ntot, kMaxObservations);
    EXPECT_GE(state.data.ntot, 0);
}

TEST_F(NewDataDialogTest, LeftBoxesWriteThroughWhileTypingAndCancelUndoesNothing) {
    // Values other than the start values, so that the checks below can tell a reset from a state
    // that was already clean.
    state.settings.factor = 2;
    results->set_field(names::kText9, " 2");
    state.data.exp_no = "OLD";
    state.data.tissue = "kidney";
    QWidget* input = start_new_file();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(state.data.exp_no, "");
    EXPECT_EQ(state.data.tissue, "");
    EXPECT_EQ(state.data.ntot, 0);
    EXPECT_TRUE(state.flags.new_data);
    EXPECT_EQ(state.settings.factor, 1);
    EXPECT_EQ(field(names::kText9), " 1");

    type(input, names::kText10, "E-12");
    type(input, names::kText13, "muscle");
    type(input, names::kText14, "12.7");
    EXPECT_EQ(state.data.exp_no, "E-12");
    EXPECT_EQ(state.data.tissue, "muscle");
    // The typed 12.7 is cut to 12, not rounded to 13.
    EXPECT_EQ(state.data.ntot, 12);

    // The dialog stays open and the state keeps what was typed, since the old data set was already
    // emptied when the dialog opened.
    click(input, names::kCommand2);
    EXPECT_TRUE(windows.is_open(names::kNewDataDialog));
    EXPECT_EQ(state.data.exp_no, "E-12");
    EXPECT_TRUE(state.flags.new_data);
}

TEST_F(NewDataDialogTest, GroupBoxesFollowTheGroupCountAsItIsTyped) {
    QWidget* input = start_new_file();
    for (int i = 0; i < kMaxGroups; ++i) {
        EXPECT_FALSE(shown(input, QString::fromStdString(names::group_size_box(i + 1))));
    }
    type(input, names::kText15, "4");
    EXPECT_TRUE(shown(input, "Text1_3"));
    EXPECT_FALSE(shown(input, "Text1_4"));

    // "12": the "1" shows one box, then the "2" draws the refusal and the boxes stay.
    type(input, names::kText15, "12");
    EXPECT_EQ(prompts.messages(), QStringList{"maximal 7 groups permitted!!!"});
    EXPECT_TRUE(shown(input, "Text1_0"));
    EXPECT_FALSE(shown(input, "Text1_1"));
    EXPECT_LE(state.data.gtot, kMaxGroups);

    // A negative count hides the boxes again, including the one left from the refused "12".
    type(input, names::kText15, "-2");
    EXPECT_FALSE(shown(input, "Text1_0"));
}

TEST_F(NewDataDialogTest, NewFileEmptiesTheDialogItOpensAfresh) {
    QWidget* input = start_new_file();
    type(input, names::kText10, "first");
    type(input, names::kText15, "3");
    type(input, "Text1_0", "5");
    // Started while the first dialog is still open with text in it. From here on the test uses the
    // new pointer, as the old dialog may be gone after flush_deletes.
    QWidget* again = start_new_file();
    flush_deletes();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(box(again, names::kText10)->text(), "");
    EXPECT_EQ(box(again, "Text1_0")->text(), "");
    EXPECT_FALSE(shown(again, "Text1_0"));
    EXPECT_EQ(state.data.exp_no, "");
    EXPECT_EQ(state.data.gtot, 0);
}

// ---- the dialog beside the grid

class NewDataBesideGrid : public NewDataDialogTest {
  protected:
    // "new file", a shape of three groups of two, "OK", and valid values typed in the grid.
    QWidget* enter_shape_and_values() {
        // Kept in the member because OK leaves this dialog open, and tests go on typing into it
        // while the grid is shown.
        input = start_new_file();
        type(input, names::kText14, "6");
        type(input, names::kText15, "3");
        for (int g = 0; g < 3; ++g) {
            type(input, QString::fromStdString(names::group_size_box(g + 1)), "2");
        }
        click(input, names::kCommand1);
        QWidget* grid = windows.find(names::kRawDataWindow);
        for (int g = 1; g <= 3; ++g) {
            type(grid, QString::fromStdString(names::time_box(g)), QString::number(g));
            type(grid, QString::fromStdString(names::concentration_box(g, 1)), "3");
            type(grid, QString::fromStdString(names::concentration_box(g, 2)), "2");
        }
        return grid;
    }

    QWidget* input = nullptr;
};

TEST_F(NewDataBesideGrid, ClosesOnceTheGridAcceptsItsDataSet) {
    QWidget* grid = enter_shape_and_values();
    prompts.reply(MessageAnswer::No);
    click(grid, names::kCommand1);
    flush_deletes();
    EXPECT_FALSE(windows.is_open(names::kRawDataWindow));
    // Left open, its boxes would go on writing counts into the accepted data set.
    EXPECT_FALSE(windows.is_open(names::kNewDataDialog));
    EXPECT_EQ(state.data.ntot, 6);
    EXPECT_TRUE(shape_is_consistent(state.data));
}

TEST_F(NewDataBesideGrid, ClosesWhenTheGridThrowsItsDataSetAway) {
    // Cancelling in the grid empties the data set, unlike cancelling in the dialog, and the dialog
    // must go with it: its boxes describe a shape that no longer exists.
    QWidget* grid = enter_shape_and_values();
    click(grid, names::kCommand2);
    flush_deletes();
    EXPECT_FALSE(windows.is_open(names::kNewDataDialog));
    EXPECT_EQ(state.data.ntot, 0);
}

TEST_F(NewDataBesideGrid, OpenFileClosesBothDialogs) {
    make_data_set({{3, 2}, {2, 1.5}, {1, 0.5}}, {0, 1, 2.5});
    windows.open(names::kGeneralDataDialog);
    start_new_file();
    flush_deletes();
    // The new data set's texts are no longer exposed to the old dialog's "OK".
    EXPECT_FALSE(windows.is_open(names::kGeneralDataDialog));
    ASSERT_TRUE(windows.is_open(names::kNewDataDialog));
    trigger(results, names::kOpenFile);
    flush_deletes();
    EXPECT_FALSE(windows.is_open(names::kNewDataDialog));
}

struct RetypedCounts {
    const char* name;
    const char* total;
    const char* groups;
};

// The parameters are added to the fixture that already has dialog and grid side by side, so each
// row starts from the same accepted shape of three groups of two.
class NewDataRetyped : public NewDataBesideGrid,
                       public ::testing::WithParamInterface<RetypedCounts> {};

// Counts typed in the dialog after its "OK" no longer describe the boxes of the grid; the grid
// refuses them instead of accepting a shape it does not show.
TEST_P(NewDataRetyped, GridRefusesCountsItDoesNotShow) {
    const RetypedCounts& c = GetParam();
    QWidget* grid = enter_shape_and_values();
    type(input, names::kText14, c.total);
    // Both counts reach the shared state as they are typed, without another OK, so the grid finds
    // them changed when it is accepted.
    type(input, names::kText15, c.groups);
    prompts.clear_records();
    click(grid, names::kCommand1);
    EXPECT_EQ(prompts.messages(), QStringList{"wrong number of animals!!!"});
    EXPECT_TRUE(windows.is_open(names::kRawDataWindow));
    EXPECT_TRUE(state.flags.new_data);
    EXPECT_EQ(state.data.conc[1][1], 0);  // nothing stored
}

// The pair 4 and 2 is the subtle one: two groups of two do add up to 4, so a check of the sum
// alone would accept it although the grid shows three groups and six animals.
INSTANTIATE_TEST_SUITE_P(Rows, NewDataRetyped,
                         ::testing::Values(RetypedCounts{"emptied", "", ""},
                                           RetypedCounts{"fewer_groups_adding_up", "4", "2"},
                                           RetypedCounts{"more_groups", "8", "4"},
                                           RetypedCounts{"other_total", "7", "3"}),
                         [](const auto& info) { return std::string(info.param.name); });

class GeneralDataDialogTest : public DataSetsFixture {
  protected:
    // Stored values are indexed by animal, then group, so the last group here gives conc[1][3] = 1
    // and conc[2][3] = 0.5.
    GeneralDataDialogTest() {
        make_data_set({{3, 2}, {2, 1.5}, {1, 0.5}}, {0, 1, 2.5});
        state.data.exp_date = "01-2020";
        state.data.species = "cattle";
        state.data.tissue = "fat";
    }
};

TEST_F(GeneralDataDialogTest, OkStoresTheTextsAndSavesWithTrailingBlanks) {
    state.data.path = scratch("study.qv");
    // Tells the dialog that the file at this path belongs to the data in memory, so OK overwrites
    // it without asking for a name. The other two flags are set to show that a successful OK
    // clears them.
    state.flags.path_holds_data = true;
    state.flags.new_data = true;
    state.flags.analysed = true;
    QWidget* dialog = windows.open(names::kGeneralDataDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Genral Data Input");
    EXPECT_EQ(box(dialog, names::kText10)->text(), "EXP 1");
    EXPECT_EQ(box(dialog, names::kText13)->text(), "fat");
    type(dialog, names::kText10, "EXP 2");
    type(dialog, names::kText12, "sheep");
    EXPECT_EQ(state.data.exp_no, "EXP 1");  // nothing is written while typing

    click(dialog, names::kCommand1);
    flush_deletes();
    EXPECT_FALSE(windows.is_open(names::kGeneralDataDialog));
    EXPECT_EQ(state.data.exp_no, "EXP 2");
    EXPECT_EQ(state.data.species, "sheep");
    EXPECT_EQ(field(names::kText10), "EXP 2");
    EXPECT_EQ(field(names::kText12), "sheep");
    EXPECT_FALSE(state.flags.new_data);
    EXPECT_FALSE(state.flags.analysed);
    EXPECT_TRUE(prompts.records().empty());

    const std::string bytes = file_bytes(state.data.path);
    EXPECT_EQ(bytes, data_file_text(state.data, NumberForm::TrailingBlank));
    // Looks for the time of the third group: a number has a blank before and after it, and the
    // line ends in CR LF.
    EXPECT_NE(bytes.find(" 2.5 \r\n"), std::string::npos);
    DataSet back;
    // Reading the file back shows that the blanks do not disturb the reader.
    ASSERT_TRUE(read_data_file(state.data.path, back).has_value());
    EXPECT_EQ(back.conc[2][3], 0.5);
}

TEST_F(GeneralDataDialogTest, CancelChangesNothing) {
    QWidget* dialog = windows.open(names::kGeneralDataDialog);
    type(dialog, names::kText10, "changed");
    click(dialog, names::kCommand2);
    flush_deletes();
    EXPECT_FALSE(windows.is_open(names::kGeneralDataDialog));
    EXPECT_EQ(state.data.exp_no, "EXP 1");
    EXPECT_TRUE(prompts.records().empty());
}

TEST_F(GeneralDataDialogTest, AsksForANameWhileTheDataAreNotThoseOfTheFile) {
    const std::string previous = scratch("previous.qv");
    ASSERT_TRUE(write_data_file(previous, state.data).has_value());
    state.data.path = previous;
    state.flags.path_holds_data = false;  // as after "new file"
    // Changed after the write, so the file still says "EXP 1" and an overwrite would be visible in
    // it.
    state.data.exp_no = "NEW STUDY";
    QWidget* dialog = windows.open(names::kGeneralDataDialog);
    // An empty answer gives no name, so nothing is saved. The old path is merely proposed as the
    // default, and the file under it must keep its contents.
    prompts.answer("");
    click(dialog, names::kCommand1);
    ASSERT_EQ(prompts.asked(), QStringList{"enter datasetname"});
    EXPECT_EQ(prompts.records().front().default_answer, QString::fromStdString(previous));
    DataSet kept;
    ASSERT_TRUE(read_data_file(previous, kept).has_value());
    EXPECT_EQ(kept.exp_no, "EXP 1");
}

}  // namespace
}  // namespace dalcor::test
