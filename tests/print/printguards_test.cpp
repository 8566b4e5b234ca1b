/*
 * Checks when the listing and the report may be printed and which message is given otherwise. Each
 * guard returns no message when printing is allowed. For the report, the tests change a printable
 * state in one respect at a time and compare the answer, then go through a real analysis followed
 * by an aborted one to show that matching data alone are not enough.
 */
#include "print/printguards.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "print/printfixtures.h"

namespace dalcor {
namespace {

// No message becomes an empty string, so a table row can expect "" for a report that may be
// printed.
std::string text_of(const std::optional<UserMessage>& message) {
    return message ? message->text : "";
}

TEST(PrintGuardsTest, ListingNeedsAtLeastTwoAnimals) {
    AppState state = testing::example_state("worked-example.qv");
    EXPECT_EQ(listing_refusal(state), std::nullopt);
    state.data.ntot = 1;
    const auto refusal = listing_refusal(state);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->text, "select a data file!!!");
    EXPECT_EQ(refusal->title, "program-message");
    EXPECT_EQ(refusal->icon, MessageIcon::Question);
}

struct ReportCase {
    const char* name;
    std::function<void(AppState&)> change;
    const char* refusal;
};

TEST(PrintGuardsTest, ReportOnlyPrintsResultsThatBelongToWhatIsBesideThem) {
    // Two refusals are told apart: without results or animals there is no report at all, while
    // results that no longer fit the data or settings call for a new analysis.
    const ReportCase cases[] = {
        {"results of the data in memory", [](AppState&) {}, ""},
        // The withdrawal time depends on how far the search went.
        {"tmax changed", [](AppState& s) { s.settings.tmax = 80; }, "analyse the data file!!!"},
        {"no analysis yet", [](AppState& s) { s.results = AnalysisResults{}; },
         "no report available!!!"},
        {"cancelled new data set", [](AppState& s) { s.data.ntot = 0; }, "no report available!!!"},
        {"MRL changed", [](AppState& s) { s.settings.mrl = 0.5; }, "analyse the data file!!!"},
        {"factor changed", [](AppState& s) { s.settings.factor = 2; }, "analyse the data file!!!"},
        {"percentile changed", [](AppState& s) { s.settings.percentile = Percentile::P99; },
         "analyse the data file!!!"},
        {"a concentration changed", [](AppState& s) { s.data.conc[3][2] = 7; },
         "analyse the data file!!!"},
        {"a time changed", [](AppState& s) { s.data.group_time[3] = 5; },
         "analyse the data file!!!"},
        {"another data set",
         [](AppState& s) {
             // Size and total change together, so 10 + 10 + 9 still adds up to 29.
             s.data.group_size[3] = 9;
             s.data.ntot = 29;
         },
         "analyse the data file!!!"},
        {"run stopped before recording", [](AppState& s) { s.results.input = AnalysedInput{}; },
         "analyse the data file!!!"},
    };
    for (const ReportCase& c : cases) {
        // A fresh state for each case keeps one change from hiding the next.
        AppState state = testing::three_groups_of_ten();
        c.change(state);
        EXPECT_EQ(text_of(report_refusal(state)), c.refusal) << c.name;
    }
}

TEST(PrintGuardsTest, AReportAfterARisingLineIsRefusedEvenWhenTheDataAreTypedBack) {
    // The aborted run keeps its rising regression beside the earlier run's tests: restoring the
    // earlier data must not make that mixture printable.
    AppState state = testing::example_state("worked-example.qv");
    state.settings.mrl = 0.5;
    ASSERT_EQ(run_analysis(state).kind, RunOutcome::Kind::Computed);
    ASSERT_EQ(report_refusal(state), std::nullopt);
    const DataSet analysed = state.data;
    for (int a = 1; a <= 3; ++a) {
        // Group 1 drops from about 9 to 0.1, below the later groups at about 4.5 and 1.2, which
        // makes the fitted line rise.
        state.data.conc[a][1] = 0.1;
    }
    state.flags.analysed = false;
    ASSERT_EQ(run_analysis(state).kind, RunOutcome::Kind::Aborted);
    // Only the data go back; the results are still those the aborted run left.
    state.data = analysed;
    EXPECT_EQ(text_of(report_refusal(state)), "analyse the data file!!!");
}

}  // namespace
}  // namespace dalcor
