/*
 * Runs run_analysis on whole application states and checks the outcome it returns together with
 * what it leaves in the state. The four kinds of outcome differ in effect: Computed recomputes and
 * redraws, Refreshed only redraws, Aborted has recomputed but does not redraw, and Refused does
 * neither. Most tests start from the worked example, change one thing and run again, so
 * flags.analysed and the stored results carry over from one run to the next. Data and results are
 * indexed from 1, with the animal before the group.
 */
#include "analysis/run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "analysis/resultbox.h"
#include "analysisfixture.h"
#include "support/workedexample.h"

namespace dalcor {
namespace {

using testing::state_with;
using testing::worked_example;
using Kind = RunOutcome::Kind;

// Pairs each text with its box by position, so outcome.boxes has to follow the order of
// kResultBoxes. Keyed by name, a failed comparison says which box differs.
std::map<std::string, std::string> boxes_of(const RunOutcome& outcome) {
    std::map<std::string, std::string> boxes;
    for (size_t i = 0; i < kResultBoxes.size(); ++i) {
        boxes[result_box_name(kResultBoxes[i])] = outcome.boxes[i];
    }
    return boxes;
}

// Every number the run stored for the data in memory is finite.
void expect_all_finite(const AppState& state, const std::string& name) {
    // Arrays are read only up to the group and animal counts in use; entries beyond them are not
    // part of the check.
    const AnalysisResults& r = state.results;
    const auto check = [&](double v, const char* field) {
        EXPECT_TRUE(std::isfinite(v)) << name << ": " << field;
    };
    for (double v : {r.sum_t, r.sum_y, r.sum_tt, r.sum_yy, r.sum_ty, r.mean_t, r.slope, r.icpt,
                     r.max_group_var, r.sstot, r.sspe, r.ssreg, r.sslof, r.msreg, r.sxy, r.sxx,
                     r.pooled_ss, r.sum_inv_df, shown_withdrawal_time(r)}) {
        check(v, "scalar");
    }
    // These statistics are optional. An empty one is a legitimate result, shown as undefined, so
    // only a value that is present has to be finite.
    for (const auto& value : {r.corr, r.mslof, r.mspe, r.f_lof, r.cochran_c, r.bartlett, r.sw_w}) {
        if (value) {
            check(*value, "statistic");
        }
    }
    for (int g = 1; g <= state.data.gtot; ++g) {
        check(r.group_var[g], "group_var");
        check(r.group_mean_y[g], "group_mean_y");
        for (int a = 1; a <= state.data.group_size[g]; ++a) {
            check(r.fitted[a][g], "fitted");
            check(r.std_resid[a][g], "std_resid");
        }
    }
    for (int i = 1; i <= state.data.ntot; ++i) {
        check(r.sorted_resid[i], "sorted_resid");
        check(r.plot_pos[i], "plot_pos");
    }
}

// The full path: every box text has to agree character for character, and the withdrawal time as a
// double without tolerance, so a change in the order of the arithmetic can already fail here.
TEST(RunAnalysis, WorkedExampleBoxes) {
    AppState state = worked_example();
    const RunOutcome outcome = run_analysis(state);
    ASSERT_EQ(outcome.kind, Kind::Computed);
    EXPECT_FALSE(outcome.message);
    const auto& boxes = test::worked_example_boxes();
    const std::map<std::string, std::string> expected(boxes.begin(), boxes.end());
    EXPECT_EQ(boxes_of(outcome), expected);
    EXPECT_EQ(outcome.text17, test::kWorkedExampleWithdrawalText);
    EXPECT_EQ(state.results.withdrawal_time, test::kWorkedExampleWithdrawalTime);
    EXPECT_TRUE(state.flags.analysed);
    EXPECT_EQ(state.flags.draw_fit, DrawFit::Curves);
    EXPECT_TRUE(outcome.recomputing());
    EXPECT_TRUE(outcome.redraws());
    EXPECT_TRUE(results_match_data(state, true));
}

// Four groups of 4, 4, 4 and 5 animals, 17 in all, make the counts distinguishable: 2/13 is 4 - 2
// and 17 - 4, the single 3 is 4 - 1, and 17 is the number of animals. In 4/4 the first figure is
// the number of groups and the second is one less than the five animals of the last group.
TEST(RunAnalysis, SuffixesUseTheDegreesOfFreedom) {
    AppState state = state_with({{1, {10, 8, 9, 11}},
                                 {2, {5, 4, 4.5, 6}},
                                 {4, {1.2, 1.5, 1.0, 1.1}},
                                 {6, {0.3, 0.25, 0.4, 0.35, 0.28}}});
    const RunOutcome outcome = run_analysis(state);
    ASSERT_EQ(outcome.kind, Kind::Computed);
    auto boxes = boxes_of(outcome);
    // A text without a suffix makes find return npos, and substr then throws, so the test fails
    // instead of comparing an empty string.
    const auto suffix = [](const std::string& text) { return text.substr(text.find("  (")); };
    EXPECT_EQ(suffix(boxes[result_box_name(ResultBox::Text19)]), "  ( 2/13 )");
    EXPECT_EQ(suffix(boxes[result_box_name(ResultBox::Text22)]), "  ( 4/4 )");
    EXPECT_EQ(suffix(boxes[result_box_name(ResultBox::Text23)]), "  ( 3 )");
    EXPECT_EQ(suffix(boxes[result_box_name(ResultBox::Text25)]), "  ( 17 )");
}

// Guards and refusals: a message, and nothing changed.
TEST(RunAnalysis, RefusalsChangeNothing) {
    // Each case breaks one thing in a fresh worked example. Where a group size changes, ntot
    // follows it (1 + 6 = 7, 16 + 6 = 22), or the check of the animal count would answer first. A
    // first concentration of 0 counts as no data, while a 0 elsewhere is reported as a
    // concentration. Positive input can fail too: 1E-320 times 1E-10 underflows to 0, and 1E+300
    // times 1E+300 overflows.
    const struct {
        const char* name;
        std::function<void(AppState&)> change;
        const char* message;
    } cases[] = {
        {"no data", [](AppState& s) { s.data.ntot = 0; }, "select a data file!!!"},
        {"one animal", [](AppState& s) { s.data.ntot = 1; }, "select a data file!!!"},
        {"no MRL", [](AppState& s) { s.settings.mrl = 0; }, "set a MRL!!!"},
        {"first concentration 0", [](AppState& s) { s.data.conc[1][1] = 0; },
         "select a data file!!!"},
        {"two groups", [](AppState& s) { s.data.gtot = 2, s.data.ntot = 6; },
         "minimal 3 groups permitted!!!"},
        {"eight groups", [](AppState& s) { s.data.gtot = 8; }, "maximal 7 groups permitted!!!"},
        {"ntot beside the group sizes", [](AppState& s) { s.data.ntot = 10; },
         "wrong number of animals!!!"},
        {"a group of one", [](AppState& s) { s.data.group_size[2] = 1, s.data.ntot = 7; },
         "number animals in a group is too small!!!"},
        {"a group of sixteen", [](AppState& s) { s.data.group_size[2] = 16, s.data.ntot = 22; },
         "maximum number of animals is 15!!!"},
        {"a negative concentration", [](AppState& s) { s.data.conc[2][3] = -1; },
         "concentration zero or negative detected!!!"},
        {"a zero concentration", [](AppState& s) { s.data.conc[3][2] = 0; },
         "concentration zero or negative detected!!!"},
        {"correction to 0",
         [](AppState& s) { s.settings.factor = 1e-320, s.data.conc[2][2] = 1e-10; },
         "concentration zero or negative detected!!!"},
        {"all groups at one time",
         [](AppState& s) { s.data.group_time[2] = s.data.group_time[3] = 1; },
         " two groups with identical T detected!!"},
        {"times too close to tell apart",
         [](AppState& s) {
             // The next double after 1E+08: the spread of time rounds to 0.
             s.data.group_time[1] = s.data.group_time[2] = 1e8;
             // The second argument only gives the direction. The result lies about 1.5E-08 above
             // 1E+08, so unlike in the case before the times are not all equal, and a plain
             // comparison would not catch them.
             s.data.group_time[3] = std::nextafter(1e8, 2e8);
         },
         " two groups with identical T detected!!"},
        {"times too large", [](AppState& s) { s.data.group_time[3] = 1e200; },
         "data cannot be analysed!!!"},
        {"concentration too large",
         [](AppState& s) { s.settings.factor = 1e300, s.data.conc[1][2] = 1e300; },
         "data cannot be analysed!!!"},
        {"tmax 0", [](AppState& s) { s.settings.tmax = 0; }, "Tmax must be >0!!!"},
        {"tmax beyond the bound", [](AppState& s) { s.settings.tmax = 1e9; },
         "Tmax must be <=100000!!!"},
    };
    for (const auto& c : cases) {
        AppState state = worked_example();
        c.change(state);
        // Marker figures that a computation would overwrite. They are set before the copy is taken
        // and must survive the refused run.
        state.results.sstot = 123;
        state.results.slope = 4;
        state.results.withdrawal_time = 2.5;
        const AppState before = state;
        const RunOutcome outcome = run_analysis(state);
        EXPECT_EQ(outcome.kind, Kind::Refused) << c.name;
        // Has to be an ASSERT: the lines below dereference the message.
        ASSERT_TRUE(outcome.message) << c.name;
        EXPECT_EQ(outcome.message->text, c.message) << c.name;
        EXPECT_EQ(outcome.message->title, "program-message");
        EXPECT_EQ(outcome.message->icon, MessageIcon::Question);
        EXPECT_FALSE(outcome.recomputing()) << c.name;
        EXPECT_FALSE(outcome.redraws()) << c.name;
        EXPECT_EQ(state.results.sstot, 123) << c.name;
        EXPECT_EQ(state.results.slope, 4) << c.name;
        EXPECT_EQ(state.results.obs[1][1], before.results.obs[1][1]) << c.name;
        EXPECT_EQ(state.flags.analysed, before.flags.analysed) << c.name;
        EXPECT_EQ(state.flags.draw_fit, before.flags.draw_fit) << c.name;
        // A refusal must not record the input either, since no results belong to it.
        EXPECT_FALSE(state.results.input.present) << c.name;
    }
}

// The slope is known only after part of the computation, so an abort, unlike a refusal, leaves the
// state half renewed: corrected concentrations and slope are new, while fitted values, sstot and
// withdrawal time are still those of the earlier run. That mixture is why analysed has to stay
// false.
TEST(RunAnalysis, RisingLineKeepsTheEarlierResults) {
    AppState state = worked_example();
    ASSERT_EQ(run_analysis(state).kind, Kind::Computed);
    const AnalysisResults earlier = state.results;

    // Lowers all three animals of the first group, the earliest in time, so that the line rises
    // towards the later groups.
    state.data.conc[1][1] = 0.1;
    state.data.conc[2][1] = 0.1;
    state.data.conc[3][1] = 0.1;
    // Without this the state would still claim current results from the first run.
    state.flags.analysed = false;
    // The second pass starts from what the first abort left behind and must abort in the same way,
    // not take the partial results as current.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const RunOutcome outcome = run_analysis(state);
        EXPECT_EQ(outcome.kind, Kind::Aborted);
        ASSERT_TRUE(outcome.message);
        EXPECT_EQ(outcome.message->text, "positive slope detected.....run aborted!!!");
        EXPECT_TRUE(outcome.recomputing());
        EXPECT_FALSE(outcome.redraws());
        EXPECT_TRUE(outcome.text17.empty());
        EXPECT_GT(state.results.slope, 0);
        EXPECT_EQ(state.results.corr_conc[1][1], 0.1);
        EXPECT_EQ(state.results.fitted[1][1], earlier.fitted[1][1]);
        EXPECT_EQ(state.results.sstot, earlier.sstot);
        EXPECT_EQ(state.results.withdrawal_time, earlier.withdrawal_time);
        EXPECT_FALSE(state.flags.analysed);
        // Still the value set by the first, successful run; the abort does not touch it.
        EXPECT_EQ(state.flags.draw_fit, DrawFit::Curves);
    }
}

// With analysed set and the data unchanged, the run repeats the stored result and computes
// nothing.
TEST(RunAnalysis, CurrentResultsAreOnlyShownAgain) {
    AppState state = worked_example();
    ASSERT_EQ(run_analysis(state).kind, Kind::Computed);
    state.results.sstot = 123;  // a recomputation would overwrite it
    const RunOutcome again = run_analysis(state);
    EXPECT_EQ(again.kind, Kind::Refreshed);
    EXPECT_FALSE(again.message);
    // The digits show a time reached by adding steps of about 0.01, not a rounded 6.27. A positive
    // number has a space where the sign would be; -1 below has none.
    EXPECT_EQ(again.text17, " 6.26999999999991");
    EXPECT_EQ(state.results.sstot, 123);
    EXPECT_TRUE(state.flags.analysed);
    EXPECT_TRUE(again.redraws());
    EXPECT_FALSE(again.recomputing());
}

// Finding no withdrawal time is still a completed run, but analysed stays false. The second run is
// therefore Computed again and not Refreshed.
TEST(RunAnalysis, NoWithdrawalTimeLeavesTheResultsStale) {
    AppState state = worked_example(1e-30);
    const RunOutcome outcome = run_analysis(state);
    EXPECT_EQ(outcome.kind, Kind::Computed);
    EXPECT_EQ(outcome.text17, "-1");
    EXPECT_FALSE(state.results.withdrawal_time);
    EXPECT_FALSE(state.flags.analysed);
    EXPECT_EQ(run_analysis(state).kind, Kind::Computed);
}

// Two animals sit between the refusals for 0 or 1 and the real computation. The group sizes no
// longer add up to ntot here, yet no message appears, and sstot stays 0. The text comes from
// whatever withdrawal time is stored.
TEST(RunAnalysis, TwoAnimalsComputeNothing) {
    AppState state = worked_example();
    state.data.ntot = 2;
    state.results.withdrawal_time = 3.5;
    const RunOutcome outcome = run_analysis(state);
    EXPECT_EQ(outcome.kind, Kind::Refreshed);
    EXPECT_EQ(outcome.text17, " 3.5");
    EXPECT_TRUE(state.flags.analysed);
    EXPECT_EQ(state.results.sstot, 0);

    // The same path without a stored time: the flag follows the presence of a withdrawal time, so
    // it stays false this time.
    state.flags.analysed = false;
    state.results.withdrawal_time = std::nullopt;
    EXPECT_EQ(run_analysis(state).text17, "-1");
    EXPECT_FALSE(state.flags.analysed);
}

// Data for which one statistic cannot be evaluated: the run completes and shows it undefined.
TEST(RunAnalysis, UndefinedStatisticsAreShownAsSuch) {
    // Every concentration equal: a flat line, nothing to correlate, no residuals, no tests.
    const std::map<std::string, std::string> flat = {
        {result_box_name(ResultBox::Text7), "0.0000"},
        {result_box_name(ResultBox::Text6), "undefined"},
        {result_box_name(ResultBox::Text8), "0.0000"},
        {result_box_name(ResultBox::Text19), "undefined"},
        {result_box_name(ResultBox::Text20), "perform manually"},
        {result_box_name(ResultBox::Text22), "undefined"},
        {result_box_name(ResultBox::Text21), "perform manually"},
        {result_box_name(ResultBox::Text23), "undefined"},
        {result_box_name(ResultBox::Text24), "perform manually"},
        {result_box_name(ResultBox::Text25), "undefined"},
        {result_box_name(ResultBox::Text26), "perform manually"}};
    // A box listed here must show exactly the given text. The list also has to name every box that
    // reads undefined, because the loop below rejects that word in the others.
    const struct {
        const char* name;
        AppState state;
        std::map<std::string, std::string> boxes;
    } cases[] = {
        {"a group of equal values",
         state_with({{1, {10, 10, 10, 10, 10}},
                     {2, {5, 4, 4.5, 5.5, 4.2}},
                     {4, {1.2, 1.5, 1.0, 1.3, 1.1}}}),
         {{result_box_name(ResultBox::Text23), "undefined"},
          {result_box_name(ResultBox::Text24), "perform manually"}}},
        {"no variation within the groups",
         state_with({{1, {10, 10}}, {2, {5, 5}}, {4, {1, 1}}}),
         {{result_box_name(ResultBox::Text19), "undefined"},
          {result_box_name(ResultBox::Text20), "perform manually"},
          {result_box_name(ResultBox::Text22), "undefined"},
          {result_box_name(ResultBox::Text21), "perform manually"},
          {result_box_name(ResultBox::Text23), "undefined"},
          {result_box_name(ResultBox::Text24), "perform manually"}}},
        {"every value equal", state_with({{1, {1, 1}}, {2, {1, 1}}, {4, {1, 1}}}, 2), flat},
        // The true slope is 0; summed in floating point it comes out near +-1E-16, which must
        // neither refuse the run as rising nor pass the noise off as lack of fit.
        {"every value 5", state_with({{1, {5, 5, 5}}, {2, {5, 5, 5}}, {4, {5, 5, 5}}}, 6), flat},
        {"every value 2.17E-300",
         state_with({{1, {2.17e-300, 2.17e-300, 2.17e-300}},
                     {2, {2.17e-300, 2.17e-300, 2.17e-300}},
                     {4, {2.17e-300, 2.17e-300, 2.17e-300}}},
                    1),
         flat},
        // An exact halving: sxy is rounding noise (5.2E-15), which scaled up to unit spread
        // would pass for residuals with a shape.
        {"every animal on the line",
         state_with({{1, {100, 100, 100}}, {2, {50, 50, 50}}, {3, {25, 25, 25}}}),
         {{result_box_name(ResultBox::Text19), "undefined"},
          {result_box_name(ResultBox::Text20), "perform manually"},
          {result_box_name(ResultBox::Text22), "undefined"},
          {result_box_name(ResultBox::Text21), "perform manually"},
          {result_box_name(ResultBox::Text23), "undefined"},
          {result_box_name(ResultBox::Text24), "perform manually"},
          {result_box_name(ResultBox::Text25), "undefined"},
          {result_box_name(ResultBox::Text26), "perform manually"}}},
    };
    // Copied on purpose: the cases are const, and run_analysis writes into the state.
    for (auto c : cases) {
        const RunOutcome outcome = run_analysis(c.state);
        ASSERT_EQ(outcome.kind, Kind::Computed) << c.name;
        EXPECT_FALSE(outcome.message) << c.name;
        auto boxes = boxes_of(outcome);
        for (const auto& [box, text] : c.boxes) {
            EXPECT_EQ(boxes[box], text) << c.name << " " << box;
        }
        for (const auto& [box, text] : boxes) {
            EXPECT_EQ(text.find("nan"), std::string::npos) << c.name << " " << box;
            EXPECT_EQ(text.find("inf"), std::string::npos) << c.name << " " << box;
            if (!c.boxes.count(box)) {
                EXPECT_NE(text, "undefined") << c.name << " " << box;
            }
        }
        expect_all_finite(c.state, c.name);
        // An undefined statistic must not cost the run its withdrawal time, so the figure shown
        // has to be 0 or later.
        EXPECT_GE(shown_withdrawal_time(c.state.results), 0) << c.name;
    }
}

// Seven groups of 15 animals are the largest data the refusals above let through; an eighth group
// or a sixteenth animal is turned away.
TEST(RunAnalysis, LargestDataSet) {
    AppState state = state_with({});
    state.data.gtot = 7;
    // Entry 0 is only a filler so that g can index from 1; the times used run from 1 to 21.
    const double times[] = {0, 1, 2, 4, 7, 10, 14, 21};
    for (int g = 1; g <= 7; ++g) {
        state.data.group_time[g] = times[g];
        state.data.group_size[g] = 15;
        // The sine makes the scatter repeatable without a random generator and keeps it within a
        // factor of exp(0.3), about 1.35, either way. Animal 1 of group 1 gets 400 * exp(-0.2 +
        // 0.3 * sin(2.7)), about 372.
        for (int a = 1; a <= 15; ++a) {
            // A fixed scatter around a falling line.
            state.data.conc[a][g] = 400 * std::exp(-0.2 * times[g] + 0.3 * std::sin(a * 1.7 + g));
        }
    }
    // Must equal 7 * 15, or the run is refused for a wrong number of animals.
    state.data.ntot = 105;
    const RunOutcome outcome = run_analysis(state);
    ASSERT_EQ(outcome.kind, Kind::Computed);
    auto boxes = boxes_of(outcome);
    // At this size the box holds the number -1.0000 instead of the word undefined, and the box
    // beside it asks for a manual test.
    EXPECT_EQ(boxes[result_box_name(ResultBox::Text25)], "-1.0000  ( 105 )");
    EXPECT_EQ(boxes[result_box_name(ResultBox::Text26)], "perform manually");
    EXPECT_EQ(boxes[result_box_name(ResultBox::Text22)].substr(
                  boxes[result_box_name(ResultBox::Text22)].find("  (")),
              "  ( 7/14 )");
    EXPECT_EQ(boxes[result_box_name(ResultBox::Text21)],
              "perform manually");  // 15 animals a group: no column
    // The test behind this box has no such limit at 15 animals a group and must still give a
    // verdict.
    EXPECT_NE(boxes[result_box_name(ResultBox::Text24)], "perform manually");
    expect_all_finite(state, "largest");
}

}  // namespace
}  // namespace dalcor
