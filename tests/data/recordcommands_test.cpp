/*
 * Runs the commands that change an AppState and checks the record they leave, the flags, the
 * refusal text and the RecordChange they hand back. Most cases sit in one table: each row builds a
 * state, applies a command and names the expected result, and a second test goes through the
 * refused rows again to compare the state before and after. Further tests follow the link between
 * the data set and the bytes of its file through edits, reads and saves. The last ones cover
 * opening a file for the command line and which windows may be shown. results_match ties it
 * together by comparing the current state with the input recorded by record_analysed_input.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "data/commands/commandlinecommands.h"
#include "data/commands/datasetcommands.h"
#include "data/commands/settingcommands.h"
#include "data/commands/shapecommands.h"
#include "data/commands/showcommands.h"
#include "data/sha256.h"
#include "support/filebytes.h"

// Every record command against the states it meets: what it stores, which flags it sets, the
// message of a refusal (and that a refusal changes nothing), and what the windows must do.
namespace dalcor {
namespace {

// A session just after a run: 3 groups of 2 (t = 1, 2, 4), MRL 0.5, factor 1, the run's basis
// recorded, `analysed` true, the fitted curves on the graph.
AppState analysed_state() {
    AppState state;
    apply_start_values(state);
    state.settings.percentile = Percentile::P95;
    state.settings.mrl = 0.5;
    state.settings.log_cmax = 3;
    state.settings.dev_xmax = 50;
    DataSet& data = state.data;
    data.exp_no = "EXP 1";
    data.path = "/studies/exp1.qv";
    data.ntot = 6;
    data.gtot = 3;
    // Groups count from 1, so slot 0 stays unused, and the slots after gtot are 0. The sizes have
    // to add up to ntot, which accept_grid checks.
    data.group_size = {0, 2, 2, 2, 0, 0, 0, 0};
    data.group_time = {0, 1, 2, 4, 0, 0, 0, 0};
    // Written here by group and then animal, the other way round from DataSet::conc, which takes
    // the animal first: conc[2][3] is the second animal of group 3, the value 2.
    const double concs[3][2] = {{10, 8}, {5, 4}, {1, 2}};
    for (int g = 1; g <= 3; ++g) {
        for (int a = 1; a <= 2; ++a) {
            data.conc[a][g] = concs[g - 1][a - 1];
        }
    }
    state.flags.analysed = true;
    state.flags.draw_fit = DrawFit::Curves;
    state.flags.file_loaded = FileLoaded::Once;
    state.flags.start_state = false;
    state.flags.path_holds_data = true;
    // Has the length of a SHA-256 in hex but is the hash of no file; the tests need only to see
    // whether the link is kept or ended.
    data.source = SourceFile{data.path, std::string(64, 'a')};
    state.results.run_done = true;
    // Comes after the data and settings are filled in, because results_match compares later states
    // with what is recorded here. A setting changed after this call would make the run look out of
    // date.
    record_analysed_input(state);
    return state;
}

// A new data set whose shape is stored but whose entry is not finished: new_file has set
// `new_data` and ended the run, and 3 groups of 3 make the 9 animals.
AppState typing_new_data_state() {
    AppState state = analysed_state();
    EXPECT_TRUE(new_file(state));
    state.data.ntot = 9;
    state.data.gtot = 3;
    state.data.group_size = {0, 3, 3, 3, 0, 0, 0, 0};
    return state;
}

// The start values and no data set.
AppState empty_state() {
    AppState state;
    apply_start_values(state);
    return state;
}

// What the grid shows when nothing has been typed. Cases change single values of it, and handing
// it back unchanged must not count as a change of the data.
GridValues grid_of(const AppState& state) {
    GridValues values;
    values.times = state.data.group_time;
    values.concs = state.data.conc;
    return values;
}

// One bit for each field of RecordChange, so that a row can state the whole set as one number:
// kStale | kClose | kCounts is 1 + 2 + 8 = 11, which is what a failure prints.
constexpr unsigned kStale = 1, kClose = 2, kRedraw = 4, kCounts = 8, kDropped = 16, kAccepted = 32;

unsigned what_changed(const RecordChange& c) {
    return (c.results_stale ? kStale : 0u) | (c.close_stale_plots ? kClose : 0u) |
           (c.redraw_graph ? kRedraw : 0u) | (c.counts_changed ? kCounts : 0u) |
           (c.new_data_dropped ? kDropped : 0u) | (c.new_data_accepted ? kAccepted : 0u);
}

// One row of the table below. `start` and `command` are functions, so both tests that use the
// table build every state anew.
struct Case {
    const char* name;
    std::function<AppState()> start;
    std::function<CommandOutcome(AppState&)> command;
    const char* refusal;   // "" when the command is accepted
    int analysed;          // the flag afterwards
    unsigned changed;      // what the windows must do
    bool plots_stay_open;  // whether a plot of the last run still matches (ResultBasis::Data)
    // Looks at the stored values after the common checks; rows that need no more leave it out.
    std::function<void(const AppState&)> check = [](const AppState&) {};
};

// The refusal texts are compared character by character, so their spelling and blanks are part of
// the test. A refused row expects no change bits.
const Case kCases[] = {
    // ---- settings
    {"command-line options", analysed_state,
     [](AppState& s) {
         // In this order factor, MRL, tmax and percentile.
         return apply_run_settings(s, {2.0, std::nullopt, 30.0, Percentile::P99});
     },
     "", 0, kStale | kClose, false,
     [](const AppState& s) {
         EXPECT_EQ(s.settings.factor, 2);
         EXPECT_EQ(s.settings.mrl, 0.5);  // not given: kept
         EXPECT_EQ(s.settings.tmax, 30);
         EXPECT_EQ(s.settings.percentile, Percentile::P99);
     }},
    {"factor", analysed_state, [](AppState& s) { return set_factor(s, 2); }, "", 0,
     kStale | kClose | kRedraw, false,
     [](const AppState& s) {
         // The factor belongs to the data basis, so the plots of the last run no longer match and
         // have to close.
         EXPECT_EQ(s.settings.factor, 2);
         EXPECT_EQ(s.flags.draw_fit, DrawFit::AfterChange);
     }},
    {"factor 0", analysed_state, [](AppState& s) { return set_factor(s, 0); },
     "Factor must be >0!!!", 1, 0, true},
    {"MRL entry started and cancelled", analysed_state,
     [](AppState& s) { return start_mrl_entry(s); }, "", 0, kStale, true,
     [](const AppState& s) { EXPECT_EQ(s.flags.draw_fit, DrawFit::Curves); }},
    {"MRL", analysed_state, [](AppState& s) { return set_mrl(s, 0.25); }, "", 0, kStale | kRedraw,
     true,
     [](const AppState& s) {
         EXPECT_EQ(s.settings.mrl, 0.25);
         EXPECT_EQ(s.flags.draw_fit, DrawFit::AfterChange);
         // The plots may stay open, since the data basis still matches; the results as a whole do
         // not.
         EXPECT_FALSE(results_match(s, ResultBasis::Everything));
     }},
    {"MRL -1", analysed_state, [](AppState& s) { return set_mrl(s, -1); }, "MRL must be >0!!!", 1,
     0, true},
    // tmax leaves `analysed`: the run compares the tmax of its results itself.
    {"tmax", analysed_state, [](AppState& s) { return set_tmax(s, 5); }, "", 1, kStale | kRedraw,
     true,
     [](const AppState& s) {
         EXPECT_EQ(s.settings.tmax, 5);
         // The wider basis fails although the data basis still matches, which is what the `true`
         // of this row says.
         EXPECT_FALSE(results_match(s, ResultBasis::DataAndTmax));
         EXPECT_FALSE(results_match(s, ResultBasis::Everything));
     }},
    {"tmax above the bound", analysed_state, [](AppState& s) { return set_tmax(s, 100001); },
     "Tmax must be >0 and at most 100000!!!", 1, 0, true},
    {"tmax 0", analysed_state, [](AppState& s) { return set_tmax(s, 0); }, "Tmax must be >0!!!", 1,
     0, true},
    {"log Cmax 3.9", analysed_state, [](AppState& s) { return set_log_cmax(s, 3.9); }, "", 1,
     kRedraw, true, [](const AppState& s) { EXPECT_EQ(s.settings.log_cmax, 3); }},
    {"log Cmax before any data set: no redraw", empty_state,
     [](AppState& s) { return set_log_cmax(s, 2); }, "", 0, 0, false,
     [](const AppState& s) { EXPECT_EQ(s.settings.log_cmax, 2); }},
    {"log Cmax 309", analysed_state, [](AppState& s) { return set_log_cmax(s, 309); },
     "log Cmax must be >0 and at most 308!!!", 1, 0, true},
    {"plot log Cmax 0.5", analysed_state, [](AppState& s) { return set_plot_log_cmax(s, 0.5); },
     "log Cmax must be >0!!!", 1, 0, true},
    {"deviation x-axis", analysed_state, [](AppState& s) { return set_dev_xmax(s, 20); }, "", 1,
     kRedraw, true, [](const AppState& s) { EXPECT_EQ(s.settings.dev_xmax, 20); }},
    {"99%", analysed_state, [](AppState& s) { return set_percentile(s, Percentile::P99); }, "", 0,
     kStale, true, [](const AppState& s) { EXPECT_EQ(s.settings.percentile, Percentile::P99); }},

    // ---- data sets
    {"new file", analysed_state, [](AppState& s) { return new_file(s); }, "", 0,
     kStale | kClose | kRedraw, false,
     [](const AppState& s) {
         EXPECT_EQ(s.flags.draw_fit, DrawFit::AfterChange);
         EXPECT_TRUE(s.flags.new_data);
         // The name stays in the record, but from now on the file of that name is not the home of
         // the data.
         EXPECT_FALSE(s.flags.path_holds_data);
         EXPECT_EQ(s.data.path, "/studies/exp1.qv");
     }},
    {"open file", analysed_state, [](AppState& s) { return open_file(s); }, "", 0,
     kStale | kClose | kRedraw, false,
     [](const AppState& s) {
         EXPECT_EQ(s.flags.draw_fit, DrawFit::AfterChange);
         // Unlike new_file, whose row makes no claim about the counts, open_file is seen to empty
         // the data set before a file is chosen.
         EXPECT_EQ(s.data.ntot, 0);
         EXPECT_FALSE(s.flags.path_holds_data);
     }},
    {"a file that does not exist", analysed_state,
     [](AppState& s) { return read_chosen_file(s, "/nowhere/none.qv"); }, "file does not exist", 1,
     0, true, [](const AppState& s) { EXPECT_EQ(s.flags.draw_fit, DrawFit::AfterRead); }},
    {"titles", analysed_state,
     [](AppState& s) {
         return accept_titles(s, {"EXP 2", "1 May", "pig", "liver"});
     },
     "", 0, kStale, true,
     [](const AppState& s) {
         // The titles come in a fixed order: the experiment is the first of the four and the
         // tissue the last.
         EXPECT_EQ(s.data.exp_no, "EXP 2");
         EXPECT_EQ(s.data.tissue, "liver");
     }},
    {"new shape of 2 groups", typing_new_data_state,
     [](AppState& s) {
         // 3 + 3 does make 6, so the refusal comes from the number of groups and not from the sum.
         return accept_new_shape(s, 6, 2, {3, 3});
     },
     "minimal 3 groups permitted!!!", 0, 0, false},
    {"new shape that does not add up", typing_new_data_state,
     [](AppState& s) {
         // 2 + 2 + 2 is 6, not 7.
         return accept_new_shape(s, 7, 3, {2, 2, 2});
     },
     "wrong number of animals!!!", 0, 0, false},
    {"new shape", typing_new_data_state,
     [](AppState& s) {
         // 2 + 3 + 4 is 9. `analysed` is 0 already since new_file, and the row expects no stale
         // bit from this command.
         return accept_new_shape(s, 9, 3, {2, 3, 4});
     },
     "", 0, kCounts, false,
     [](const AppState& s) {
         EXPECT_EQ(s.data.ntot, 9);
         EXPECT_EQ(s.data.group_size[3], 4);
     }},

    // ---- the raw data grid
    {"grid with a changed concentration", analysed_state,
     [](AppState& s) {
         GridValues v = grid_of(s);
         // The second animal of group 3 goes from 2 to 3.
         v.concs[2][3] = 3;
         return accept_grid(s, v);
     },
     "", 0, kStale | kClose, false, [](const AppState& s) { EXPECT_EQ(s.data.conc[2][3], 3); }},
    {"grid with a negative time", analysed_state,
     [](AppState& s) {
         GridValues v = grid_of(s);
         v.times[2] = -1;
         // A valid change next to the bad time. It must not be stored either, so the grid has to
         // be checked as a whole before any of it is written.
         v.concs[1][1] = 99;
         return accept_grid(s, v);
     },
     "time smaller than zero detected!!!", 1, 0, true,
     [](const AppState& s) { EXPECT_EQ(s.data.conc[1][1], 10); }},
    {"grid with two equal times", analysed_state,
     [](AppState& s) {
         GridValues v = grid_of(s);
         // Group 3 gets the time of group 1.
         v.times[3] = 1;
         return accept_grid(s, v);
     },
     " two groups with identical T detected!!", 1, 0, true},
    {"grid with a zero concentration", analysed_state,
     [](AppState& s) {
         GridValues v = grid_of(s);
         v.concs[1][2] = 0;
         return accept_grid(s, v);
     },
     "concentration zero or negative detected!!!", 1, 0, true},
    {"grid whose counts disagree", analysed_state,
     [](AppState& s) {
         // The sizes add up to 6. The row changes the count itself, which is why the data basis no
         // longer matches although the command is refused.
         s.data.ntot = 7;
         return accept_grid(s, grid_of(s));
     },
     "wrong number of animals!!!", 1, 0, false},
    {"grid finished for a new data set", typing_new_data_state,
     [](AppState& s) { return finish_grid_entry(s); }, "", 0, kStale | kClose | kAccepted, false,
     [](const AppState& s) {
         // Finishing the entry turns the typed values into the current data set.
         EXPECT_FALSE(s.flags.new_data);
         EXPECT_EQ(s.flags.file_loaded, FileLoaded::Once);
     }},
    {"grid cancelled while typing a new data set", typing_new_data_state,
     [](AppState& s) { return cancel_grid(s); }, "", 0, kStale | kClose | kCounts | kDropped, false,
     [](const AppState& s) {
         // Cancelling a new data set throws it away, shape included, whereas the next row shows
         // that cancelling an edit keeps the 6 animals.
         EXPECT_EQ(s.data.ntot, 0);
         EXPECT_EQ(s.data.group_size[1], 0);
         EXPECT_FALSE(s.flags.new_data);
     }},
    {"grid cancelled while editing", analysed_state, [](AppState& s) { return cancel_grid(s); }, "",
     0, kStale, true, [](const AppState& s) { EXPECT_EQ(s.data.ntot, 6); }},

    // ---- adding and deleting (begin_shape_edit has already cleared `analysed` in the window)
    {"shape edit without a data set", empty_state, [](AppState& s) { return begin_shape_edit(s); },
     "select a data file!!!", 0, 0, false},
    {"shape edit begun", analysed_state, [](AppState& s) { return begin_shape_edit(s); }, "", 0,
     kStale, true},
    {"add animal to group 2", analysed_state, [](AppState& s) { return add_animal(s, 2.7); }, "", 0,
     kStale | kClose | kCounts, false,
     [](const AppState& s) {
         // 2.7 is cut to group 2, not rounded to 3. The new animal starts with a concentration of
         // 0, which accept_grid refuses, so it has to be typed in before the grid can be accepted.
         EXPECT_EQ(s.data.group_size[2], 3);
         EXPECT_EQ(s.data.ntot, 7);
         EXPECT_EQ(s.data.conc[3][2], 0);
     }},
    {"add animal to group 4 of 3", analysed_state, [](AppState& s) { return add_animal(s, 4); },
     "group does'nt exist!!!", 1, 0, true},
    {"add group of 1", analysed_state, [](AppState& s) { return add_group(s, 1); },
     "minimal 2 animals required!!!", 1, 0, true},
    {"add group of 16", analysed_state, [](AppState& s) { return add_group(s, 16); },
     "maximum number of animals is 15!!!", 1, 0, true},
    {"add group of 3", analysed_state, [](AppState& s) { return add_group(s, 3.5); }, "", 0,
     kStale | kClose | kCounts, false,
     [](const AppState& s) {
         // 3.5 is cut to 3 animals, so the total goes from 6 to 9. The new group comes last and
         // its time starts at 0.
         EXPECT_EQ(s.data.gtot, 4);
         EXPECT_EQ(s.data.group_size[4], 3);
         EXPECT_EQ(s.data.ntot, 9);
         EXPECT_EQ(s.data.group_time[4], 0);
     }},
    {"delete animal from a group of 2", analysed_state,
     [](AppState& s) { return delete_animal(s, 1, 1); },
     "number of animals in group is too small!!!", 1, 0, true},
    {"delete animal 4 of 3", analysed_state,
     [](AppState& s) {
         // Group 1 needs a third animal first, otherwise the refusal for a group of 2 would come
         // before the one for a missing animal.
         EXPECT_TRUE(add_animal(s, 1));
         s.flags.analysed = true;
         // Adding the animal ended the run. Marking and recording it again lets the row show that
         // the refused deletion leaves a current run alone.
         record_analysed_input(s);
         return delete_animal(s, 1, 4);
     },
     "animal does not exist!!!", 1, 0, true},
    {"delete animal 1 of group 1.5 (to the even neighbour: 2)", analysed_state,
     [](AppState& s) {
         // A third animal makes the deletion possible. Note that the group number is rounded here,
         // 1.5 to 2, while add_animal cuts its number.
         EXPECT_TRUE(add_animal(s, 2));
         s.data.conc[3][2] = 6;
         s.flags.analysed = true;
         record_analysed_input(s);
         return delete_animal(s, 1.5, 1);
     },
     "", 0, kStale | kClose | kCounts, false,
     [](const AppState& s) {
         EXPECT_EQ(s.data.group_size[2], 2);
         // Group 2 held 5, 4 and 6. With the first gone the others move up one place and keep
         // their order.
         EXPECT_EQ(s.data.conc[1][2], 4);
         EXPECT_EQ(s.data.conc[2][2], 6);
     }},
    {"delete group of 3 groups", analysed_state, [](AppState& s) { return delete_group(s, 1); },
     "number of groups too small!!!", 1, 0, true},
    {"delete group 2 of 4", analysed_state,
     [](AppState& s) {
         // A fourth group makes the deletion possible, since 3 is the least that may remain.
         EXPECT_TRUE(add_group(s, 3));
         s.data.group_time[4] = 8;
         s.flags.analysed = true;
         record_analysed_input(s);
         return delete_group(s, 2);
     },
     "", 0, kStale | kClose | kCounts, false,
     [](const AppState& s) {
         EXPECT_EQ(s.data.gtot, 3);
         // 6 animals, plus the 3 of the added group, less the 2 of group 2.
         EXPECT_EQ(s.data.ntot, 7);
         // Groups 3 and 4 move down one place with their times 4 and 8 and their sizes, and the
         // slot that falls free is cleared to 0.
         EXPECT_EQ(s.data.group_time[2], 4);
         EXPECT_EQ(s.data.group_time[3], 8);
         EXPECT_EQ(s.data.group_size[3], 3);
         EXPECT_EQ(s.data.group_size[4], 0);
     }},
};

TEST(RecordCommands, EachCommandInEachState) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        AppState state = c.start();
        const CommandOutcome outcome = c.command(state);
        // An empty refusal text marks a command that must succeed.
        if (*c.refusal == '\0') {
            EXPECT_TRUE(outcome) << outcome.error().text;
        } else {
            // Asserted, because error() below needs a refused outcome. A failure here ends the
            // test, so the rows after it are not run.
            ASSERT_FALSE(outcome);
            EXPECT_EQ(outcome.error().text, c.refusal);
        }
        EXPECT_EQ(state.flags.analysed, c.analysed);
        // change_of is asked for refused outcomes too and must then give no change at all.
        EXPECT_EQ(what_changed(change_of(outcome)), c.changed);
        // Compared after the command, with the basis recorded by the start state or by the row
        // itself.
        EXPECT_EQ(results_match(state, ResultBasis::Data), c.plots_stay_open);
        c.check(state);
    }
}

// A refused command leaves every record as it was: compare the data file texts and settings.
TEST(RecordCommands, ARefusalChangesNothing) {
    for (const Case& c : kCases) {
        if (*c.refusal == '\0' || std::string(c.refusal) == "file does not exist") {
            continue;  // a failed read keeps the path it tried: tested above
        }
        SCOPED_TRACE(c.name);
        AppState state = c.start();
        // Copied before the command runs, so it holds the state as the user left it.
        AppState before = state;
        // Cases that prepare their state inside the command prepare `before` the same way.
        const CommandOutcome outcome = c.command(state);
        ASSERT_FALSE(outcome);
        // A row such as "delete animal 4 of 3" adds an animal inside its command, so its counts
        // differ from the copy for a reason that has nothing to do with the refusal.
        if (before.data.ntot != state.data.ntot || before.data.gtot != state.data.gtot) {
            continue;  // prepared inside the command; the stored shape was checked above
        }
        EXPECT_EQ(state.data.group_size, before.data.group_size);
        EXPECT_EQ(state.data.group_time, before.data.group_time);
        EXPECT_EQ(state.data.conc, before.data.conc);
        EXPECT_EQ(state.data.path, before.data.path);
        EXPECT_EQ(state.settings.factor, before.settings.factor);
        EXPECT_EQ(state.settings.mrl, before.settings.mrl);
        EXPECT_EQ(state.settings.tmax, before.settings.tmax);
        EXPECT_EQ(state.settings.log_cmax, before.settings.log_cmax);
        EXPECT_EQ(state.flags.draw_fit, before.flags.draw_fit);
    }
}

TEST(RecordCommands, NamingTheDataFileKeepsARefusedNameForTheNextQuestion) {
    AppState state = analysed_state();
    // Mixed case is refused, while ".QV" in capitals is accepted further down.
    const CommandOutcome refused = name_data_file(state, "/studies/exp1.Qv");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, "extension must be (.qv) !!!");
    EXPECT_EQ(state.data.path, "/studies/exp1.Qv");
    EXPECT_FALSE(state.flags.path_holds_data);

    EXPECT_TRUE(name_data_file(state, "/studies/EXP2.QV"));
    // An accepted name is still just a name: nothing has been written there yet.
    EXPECT_FALSE(state.flags.path_holds_data);
}

// The grid's OK with the values it shows, edited by `edit`.
void grid_ok_with(AppState& state, const std::function<void(GridValues&)>& edit) {
    // Starts from the values on show, so that `edit` is the one difference from the stored data.
    GridValues values = grid_of(state);
    edit(values);
    (void)accept_grid(state, values);  // some cases are refused on purpose
}

// The link of the data set to the bytes of its file: every change of the data set ends it, and
// what changes nothing of the data set (settings, a name, the same values again) keeps it.
TEST(RecordCommands, EveryChangeOfTheDataSetEndsItsLinkToTheFile) {
    // The commands' outcomes are dropped on purpose, as refused ones belong here as well. The rule
    // is whether the data set changed, not whether the command was accepted: titles typed in as
    // they were keep the link, and taking over an import ends it even when the values are the
    // same.
    const struct {
        const char* name;
        std::function<void(AppState&)> command;
        bool link_kept;
    } cases[] = {
        {"factor", [](AppState& s) { (void)set_factor(s, 2); }, true},
        {"MRL", [](AppState& s) { (void)set_mrl(s, 0.25); }, true},
        {"percentile", [](AppState& s) { (void)set_percentile(s, Percentile::P99); }, true},
        {"a name refused for its extension",
         [](AppState& s) { (void)name_data_file(s, "/x/a.Qv"); }, true},
        {"a file that cannot be read",
         [](AppState& s) { (void)read_chosen_file(s, "/nowhere/a.qv"); }, true},
        {"grid OK with the values it shows", [](AppState& s) { (void)accept_grid(s, grid_of(s)); },
         true},
        {"grid OK refused",
         [](AppState& s) { (void)grid_ok_with(s, [](GridValues& v) { v.concs[1][1] = 0; }); },
         true},
        {"grid Cancel while editing", [](AppState& s) { (void)cancel_grid(s); }, true},
        {"titles as they were",
         [](AppState& s) {
             (void)accept_titles(s, {"EXP 1", "", "", ""});
         },
         true},
        {"grid OK with a changed concentration",
         [](AppState& s) { (void)grid_ok_with(s, [](GridValues& v) { v.concs[2][3] = 3; }); },
         false},
        {"grid OK with a changed time",
         [](AppState& s) { (void)grid_ok_with(s, [](GridValues& v) { v.times[3] = 5; }); }, false},
        {"titles",
         [](AppState& s) {
             (void)accept_titles(s, {"EXP 1", "", "pig", ""});
         },
         false},
        {"a typed title", [](AppState& s) { (void)type_title(s, &DataSet::tissue, "liver"); },
         false},
        {"a typed total", [](AppState& s) { (void)type_total(s, 7); }, false},
        {"a typed number of groups", [](AppState& s) { (void)type_groups(s, 5); }, false},
        {"add animal", [](AppState& s) { (void)add_animal(s, 1); }, false},
        {"add group", [](AppState& s) { (void)add_group(s, 2); }, false},
        {"delete animal", [](AppState& s) { (void)delete_animal(s, 1, 1); }, false},
        {"delete group", [](AppState& s) { (void)delete_group(s, 4); }, false},
        {"new file", [](AppState& s) { (void)new_file(s); }, false},
        {"open file", [](AppState& s) { (void)open_file(s); }, false},
        {"an import taken over", [](AppState& s) { (void)take_imported_data_set(s, s.data); },
         false},
    };
    // 4 groups, the first of 3 animals, so that an animal and a group can be deleted.
    AppState start = analysed_state();
    // These two commands give a group of 3 and a fourth group, without which the deletions would
    // be refused and the link kept for the wrong reason.
    EXPECT_TRUE(add_animal(start, 1));
    EXPECT_TRUE(add_group(start, 2));
    start.data.group_time[4] = 8;
    // The added animals start with a concentration of 0. Left like that, the grid would refuse the
    // rows that change a value, and the link would survive them.
    start.data.conc[3][1] = 9;
    start.data.conc[1][4] = start.data.conc[2][4] = 0.5;
    // Set last, because adding the animal and the group has just ended the link.
    start.data.source = SourceFile{start.data.path, std::string(64, 'a')};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppState state = start;
        const std::optional<SourceFile> before = state.data.source;
        c.command(state);
        if (c.link_kept) {
            // Asserted, because the next checks reach into the optional.
            ASSERT_TRUE(state.data.source.has_value());
            EXPECT_EQ(state.data.source->path, before->path);
            EXPECT_EQ(state.data.source->sha256, before->sha256);
        } else {
            EXPECT_FALSE(state.data.source.has_value());
        }
    }
}

TEST(RecordCommands, AReadAndASaveLinkTheDataSetToTheBytesOfTheFile) {
    AppState state = empty_state();
    EXPECT_TRUE(open_file(state));
    const std::string example = std::string(DALCOR_EXAMPLES) + "/worked-example.qv";
    ASSERT_TRUE(read_chosen_file(state, example));
    ASSERT_TRUE(state.data.source.has_value());
    EXPECT_EQ(state.data.source->path, example);
    // sha256sum examples/worked-example.qv
    EXPECT_EQ(state.data.source->sha256,
              "38a9ec00677b32e6ad0bf80b21797d596867c1a26344a0a127544f096ebb02d4");

    // A failed write leaves the link where it was: the example still holds the data.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("dalcor-link-" + std::to_string(std::random_device{}()));
    // The random part of the name keeps test runs that go on at the same time out of each other's
    // folder.
    std::filesystem::create_directories(folder);
    // Naming checks the extension and not the folder, so the missing folder comes to light when
    // the file is saved.
    EXPECT_TRUE(name_data_file(state, (folder / "missing" / "a.qv").string()));
    EXPECT_FALSE(save_data_file(state, NumberForm::Plain).has_value());
    EXPECT_EQ(state.data.source->path, example);
    EXPECT_FALSE(state.flags.path_holds_data);

    // The two number forms are saved one after the other to the same name, so the second round
    // replaces the first file and has to renew its link.
    for (const NumberForm form : {NumberForm::Plain, NumberForm::TrailingBlank}) {
        const std::filesystem::path saved = folder / "saved.qv";
        EXPECT_TRUE(name_data_file(state, saved.string()));
        ASSERT_TRUE(save_data_file(state, form).has_value());
        ASSERT_TRUE(state.data.source.has_value());
        EXPECT_EQ(state.data.source->path, saved.string());
        // The expected hash is worked out from the bytes read back from disk, so the stored one
        // has to belong to what was really written.
        EXPECT_EQ(state.data.source->sha256, sha256_hex(test::file_bytes(saved)));
        EXPECT_TRUE(state.flags.path_holds_data);
    }
    std::filesystem::remove_all(folder);
}

TEST(RecordCommands, ReadingAFileMarksItLoaded) {
    AppState state = empty_state();
    EXPECT_TRUE(open_file(state));
    const std::string path = std::string(DALCOR_EXAMPLES) + "/worked-example.qv";
    const CommandOutcome outcome = read_chosen_file(state, path);
    ASSERT_TRUE(outcome) << outcome.error().text;
    // Reading replaces the whole data set: old results and plots go, the graph is drawn again and
    // the counts are new.
    EXPECT_EQ(what_changed(change_of(outcome)), kStale | kClose | kRedraw | kCounts);
    EXPECT_EQ(state.data.path, path);
    EXPECT_TRUE(state.flags.path_holds_data);
    EXPECT_EQ(state.flags.file_loaded, FileLoaded::Once);
    EXPECT_FALSE(state.flags.start_state);
    EXPECT_EQ(state.flags.draw_fit, DrawFit::AfterRead);
    EXPECT_GE(state.data.ntot, 6);

    const std::string broken = std::string(DALCOR_FIXTURES) + "/hostile/eight-groups.qv";
    const CommandOutcome refused = read_chosen_file(state, broken);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().title, "program message");
    // rfind from position 0 looks at the start alone. The fixed sentence comes first, and the
    // reader's own reason follows on the next line.
    EXPECT_EQ(refused.error().text.rfind("file is not a valid data file!!!\n", 0), 0u)
        << refused.error().text;
}

// The command line reads its file as "open file" does, after the start values, whatever an
// earlier run left in the records.
TEST(RecordCommands, TheCommandLineOpensItsFileAfreshAndRefusesWithTheReadersReason) {
    // A state full of leftovers: a finished run, another percentile and another path, which
    // opening the file has to replace.
    AppState state = analysed_state();
    state.settings.percentile = Percentile::P99;
    const std::string example = std::string(DALCOR_EXAMPLES) + "/worked-example.qv";
    // The first path is the one read, the second the one recorded, so the record can hold an
    // absolute name for a file given by a relative one.
    const CommandOutcome opened = open_for_command_line(state, example, "/abs/worked-example.qv");
    ASSERT_TRUE(opened) << opened.error().text;
    EXPECT_EQ(state.data.path, "/abs/worked-example.qv");
    ASSERT_TRUE(state.data.source.has_value());
    EXPECT_EQ(state.data.source->path, "/abs/worked-example.qv");
    EXPECT_EQ(state.data.source->sha256,
              "38a9ec00677b32e6ad0bf80b21797d596867c1a26344a0a127544f096ebb02d4");
    // P99 was set above, so this shows that the start values were applied again.
    EXPECT_EQ(state.settings.percentile, Percentile::P95);
    EXPECT_EQ(state.settings.mrl, 0.5);  // the start values leave the MRL
    EXPECT_FALSE(state.flags.analysed);
    EXPECT_FALSE(state.flags.start_state);
    EXPECT_EQ(state.flags.file_loaded, FileLoaded::Once);
    EXPECT_EQ(state.flags.draw_fit, DrawFit::AfterRead);
    // The basis of the earlier run is still about the old data and must not pass for a result of
    // the new file.
    EXPECT_FALSE(results_match(state, ResultBasis::Data));

    const std::string broken = std::string(DALCOR_FIXTURES) + "/hostile/eight-groups.qv";
    const CommandOutcome refused = open_for_command_line(state, broken, broken);
    ASSERT_FALSE(refused);
    EXPECT_FALSE(refused.error().text.empty());
    // read_chosen_file puts this sentence before the reason; here it must be absent.
    EXPECT_EQ(refused.error().text.find("file is not a valid data file"), std::string::npos)
        << "the command line gives the reader's reason alone: " << refused.error().text;
    // The link to the example opened before is gone, so the record does not claim a file that it
    // no longer holds.
    EXPECT_FALSE(state.data.source.has_value());
}

// The "Show" menu: which window may be shown in which state, and the refusal otherwise.
TEST(RecordCommands, ShowingAPlotOrTheSummaryTakesACurrentComputedRun) {
    const auto computed = [] {
        AppState state = analysed_state();
        // analysed_state leaves this value alone. With 0 the probability plot is refused, as a row
        // below shows.
        state.results.sstot = 1.5;
        return state;
    };
    const char* const select = "select a data file!!!";
    const char* const analyse = "analyse the data file!!!";
    // The windows ask for different things. With one animal the deviation plot says there is no
    // data set, while the probability plot asks for an analysis. Another tmax or factor also stops
    // the plots or the summary, but another MRL leaves the plots showable and stops the summary
    // alone.
    const struct {
        const char* name;
        std::function<void(AppState&)> change;
        ShownWindow window;
        const char* refusal;  // "" when the window may be shown
    } cases[] = {
        {"after the run", [](AppState&) {}, ShownWindow::TotalCurvePlot, ""},
        {"after the run", [](AppState&) {}, ShownWindow::DeviationPlot, ""},
        {"after the run", [](AppState&) {}, ShownWindow::Summary, ""},
        {"no data set", [](AppState& s) { s = empty_state(); }, ShownWindow::ProbabilityPlot,
         select},
        // A first concentration of 0 is no data set, whatever else the records hold.
        {"first concentration 0", [](AppState& s) { s.data.conc[1][1] = 0; },
         ShownWindow::TotalCurvePlot, select},
        {"one animal", [](AppState& s) { s.data.ntot = 1; }, ShownWindow::DeviationPlot, select},
        {"one animal", [](AppState& s) { s.data.ntot = 1; }, ShownWindow::ProbabilityPlot, analyse},
        {"no spread computed", [](AppState& s) { s.results.sstot = 0; },
         ShownWindow::ProbabilityPlot, analyse},
        {"other tmax", [](AppState& s) { EXPECT_TRUE(set_tmax(s, 5)); },
         ShownWindow::TotalCurvePlot, analyse},
        {"other factor", [](AppState& s) { EXPECT_TRUE(set_factor(s, 2)); }, ShownWindow::Summary,
         analyse},
        // MRL and percentile are the summary's alone: the plots do not show them.
        {"other MRL", [](AppState& s) { EXPECT_TRUE(set_mrl(s, 0.25)); },
         ShownWindow::TotalCurvePlot, ""},
        {"other MRL", [](AppState& s) { EXPECT_TRUE(set_mrl(s, 0.25)); }, ShownWindow::Summary,
         analyse},
        {"other percentile", [](AppState& s) { EXPECT_TRUE(set_percentile(s, Percentile::P99)); },
         ShownWindow::Summary, analyse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / window " + std::to_string(int(c.window)));
        // A new state for each row, since `change` may replace it altogether.
        AppState state = computed();
        c.change(state);
        const std::optional<UserMessage> refusal = show_window_refusal(state, c.window);
        // No refusal is an empty optional, which is turned into the empty text that the table uses
        // for it.
        EXPECT_EQ(refusal ? refusal->text : std::string(), c.refusal);
    }
    AppState other_mrl = computed();
    // Copying the summary follows the same rule as showing it: another MRL is enough to refuse it.
    EXPECT_TRUE(set_mrl(other_mrl, 0.25));
    EXPECT_EQ(copy_summary_refusal(other_mrl)->text, analyse);
    EXPECT_FALSE(copy_summary_refusal(computed()));
    // The data window needs a data set and is refused without one.
    EXPECT_EQ(data_window_refusal(empty_state())->text, select);
    EXPECT_FALSE(data_window_refusal(computed()));
}

}  // namespace
}  // namespace dalcor
