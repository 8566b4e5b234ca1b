/*
 * Builds the report as plain data and compares its texts, so no PDF is written here. The document
 * tests take an example state, make sure that assessment_refusal has no objection and only then
 * call build_assessment. The helpers section, first_block and field then walk down the result by
 * title, kind and label. The first two hand out pointers into the document, which therefore has to
 * outlive them. The last test covers the other branch, where a refusal comes back and no document
 * is built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "analysis/run.h"
#include "data/datafile.h"
#include "print/assessment/assessmentdocument.h"
#include "print/assessment/readingnumbers.h"
#include "print/assessmentfixtures.h"
#include "print/printfixtures.h"

// The assessment report's content: its rounding rules, its sections and figures for the worked
// example, and the cases that must never reach paper.
namespace dalcor::assessment {
namespace {

TEST(ReadingNumbersTest, RoundsAsTheReportReads) {
    // The rows show three forms: four decimals from 0.001 up, four significant digits below that
    // (0.000314159 gives 0.0003142), and an exponent for the very small 1.5e-9. A plain zero stays
    // "0". The value is optional because a figure that could not be computed must read the same as
    // one that is not finite.
    const struct {
        std::optional<double> value;
        const char* statistic;
    } cases[] = {
        {0.97312, "0.9731"},
        {-0.45216, "-0.4522"},
        {12, "12.0000"},
        {0.001, "0.0010"},
        {0.000314159, "0.0003142"},
        {-0.0000123456, "-0.00001235"},
        {0.00099996, "0.0010"},  // rounding carries into the next decade
        {1.5e-9, "1.500e-09"},
        {0, "0"},
        {-0.00004, "-0.00004000"},
        {std::nullopt, "undefined"},
        {std::numeric_limits<double>::quiet_NaN(), "undefined"},
        {std::numeric_limits<double>::infinity(), "undefined"},
    };
    for (const auto& c : cases) {
        // The expected text is also the failure message, since it names the row of the table that
        // went wrong.
        EXPECT_EQ(statistic_text(c.value), c.statistic) << c.statistic;
    }
    // Two decimals hide the binary error that a sum of small steps leaves behind.
    EXPECT_EQ(time_text(6.269999999999911), "6.27");
    // Ordinary rounding would give "-0.00", so the sign has to go when nothing but zeros is left.
    EXPECT_EQ(time_text(-0.001), "0.00");
    EXPECT_EQ(time_text(std::nullopt), "undefined");
    EXPECT_EQ(days_text(1), "1 day");
    EXPECT_EQ(days_text(7), "7 days");
    EXPECT_EQ(days_text(std::nullopt), "undefined");
}

// Null when no section has the title. The pointer refers to an element of doc.sections, so it
// holds only while the document lives and that vector is left alone.
const Section* section(const AssessmentDocument& doc, const std::string& title) {
    for (const Section& s : doc.sections) {
        if (s.title == title) {
            return &s;
        }
    }
    return nullptr;
}

// A section can mix kinds, such as the fields and the table of the regression section, so the kind
// picks the block. When a kind occurs twice, the earlier one wins.
const Block* first_block(const Section& s, Block::Kind kind) {
    for (const Block& b : s.blocks) {
        if (b.kind == kind) {
            return &b;
        }
    }
    return nullptr;
}

// A label that is not there comes back as a text that no expected value equals, so the comparison
// fails and prints the label it looked for.
std::string field(const Block& block, const std::string& label) {
    for (const Field& f : block.fields) {
        if (f.label == label) {
            return f.value;
        }
    }
    return "(missing " + label + ")";
}

TEST(AssessmentDocumentTest, WorkedExampleHasEverySectionInOrderWithItsFigures) {
    const AppState state = testing::analysed_example("worked-example.qv");
    ASSERT_FALSE(assessment_refusal(state));
    // The three parts of the context come out in different places: the version in the left header,
    // the second text as "Printed" in the study section, and the login name with its own time in
    // the first signature row.
    const AssessmentDocument doc =
        build_assessment(state, {"1.4.0", "2024-05-01 14:03", {"anna", "2024-05-01T12:03:00Z"}});

    std::vector<std::string> titles;
    for (const Section& s : doc.sections) {
        titles.push_back(s.title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Study", "Settings and method", "Result", "Data",
                                                "Regression and analysis of variance",
                                                "Tests of the assumptions", "Sensitivity", "Plots",
                                                "Signatures"}));
    // Performed by the login name at the time given; reviewed and approved by hand.
    const Table& signatures = first_block(*section(doc, "Signatures"), Block::Kind::Table)->table;
    // An assertion that ends the test, because the next lines index the rows without a check of
    // their own.
    ASSERT_EQ(signatures.rows.size(), 3u);
    EXPECT_EQ(signatures.rows[0],
              (std::vector<std::string>{"Performed by\n\n\n", "anna", "", "2024-05-01T12:03:00Z"}));
    EXPECT_EQ(signatures.rows[1], (std::vector<std::string>{"Reviewed by\n\n\n", "", "", ""}));
    EXPECT_EQ(signatures.rows[2], (std::vector<std::string>{"Approved by\n\n\n", "", "", ""}));
    EXPECT_EQ(doc.header_left, "dalcor 1.4.0");
    EXPECT_EQ(doc.header_centre, "experiment EXAMPLE 1, pig, liver");

    const Block* study = first_block(*section(doc, "Study"), Block::Kind::Fields);
    EXPECT_EQ(field(*study, "Data file"), "worked-example.qv");
    // sha256sum examples/worked-example.qv
    EXPECT_EQ(field(*study, "SHA-256 of the file"),
              "38a9ec00677b32e6ad0bf80b21797d596867c1a26344a0a127544f096ebb02d4");
    EXPECT_EQ(field(*study, "Printed"), "2024-05-01 14:03");

    const Block* settings = first_block(*section(doc, "Settings and method"), Block::Kind::Fields);
    EXPECT_EQ(field(*settings, "MRL"), "0.5 (in the unit of the concentrations)");
    EXPECT_EQ(field(*settings, "Percentile"), "95th");
    EXPECT_EQ(field(*settings, "tmax"), "50");

    // The README's figures: 6.27 by the program's formula, 6.24 exactly, 7 days each.
    const Block* box = first_block(*section(doc, "Result"), Block::Kind::ResultBox);
    ASSERT_NE(box, nullptr);
    // The period is the withdrawal time rounded up to whole days, so both 6.27 and 6.24 give 7.
    EXPECT_EQ(field(*box, "By the program's formula"), "7 days  (withdrawal time 6.27)");
    EXPECT_EQ(field(*box, "By the exact tolerance limit"), "7 days  (withdrawal time 6.24)");

    const Table& data = first_block(*section(doc, "Data"), Block::Kind::Table)->table;
    ASSERT_EQ(data.rows.size(), 9u);
    // The last cell is formatted from the state's own residual, so it shows that the right
    // residual reaches the right cell, not that its value is correct. The residual arrays count
    // groups and animals from 1.
    EXPECT_EQ(data.rows[0],
              (std::vector<std::string>{"1", "1.00", "1", "10", "10.0000",
                                        statistic_text(state.results.std_resid[1][1])}));
    EXPECT_EQ(data.rows[8][1], "4.00");

    const Section& regression = *section(doc, "Regression and analysis of variance");
    EXPECT_EQ(field(*first_block(regression, Block::Kind::Fields), "Slope (per time unit)"),
              statistic_text(state.results.slope));
    // With nine animals in three groups the degrees of freedom are 9 - 1 = 8 and 9 - 3 = 6.
    const Table& anova = first_block(regression, Block::Kind::Table)->table;
    EXPECT_EQ(anova.rows[0][2], "8");  // SSTOT on N - 1
    EXPECT_EQ(anova.rows[3][2], "6");  // SSPE on N - G

    const Table& tests =
        first_block(*section(doc, "Tests of the assumptions"), Block::Kind::Table)->table;
    ASSERT_EQ(tests.rows.size(), 4u);
    EXPECT_EQ(tests.rows[0][0], "Lack of fit (F)");
    EXPECT_EQ(tests.rows[0][1], "0.0658");
    // The lack of fit has G - 2 = 1 and N - G = 6 degrees of freedom, since the straight line uses
    // up two of the three group means.
    EXPECT_EQ(tests.rows[0][2], "1, 6");
    EXPECT_EQ(tests.rows[0][5], "no evidence against the straight line");
    // A row shorter or longer than the header would put its cells under the wrong headings.
    for (const auto& row : tests.rows) {
        EXPECT_EQ(row.size(), tests.header.size());
    }

    int plots = 0;
    for (const Block& b : section(doc, "Plots")->blocks) {
        // The comparison adds 1 for a plot and 0 for any other block.
        plots += b.kind == Block::Kind::Plot;
    }
    EXPECT_EQ(plots, 3);
}

// Both methods need more than 6 days for this study, so a tmax of 2 ends the search before either
// finds a time. Such a run is still a valid result: the report is not refused, it prints
// "undefined" and gives the reason.
TEST(AssessmentDocumentTest, NoTimeUpToTmaxReadsUndefinedWithItsReason) {
    AppState state = testing::example_state("worked-example.qv");
    // The settings must be in place before the run. Changed afterwards, they would make the
    // results stale and the report would be refused.
    state.settings.mrl = 0.5;
    state.settings.tmax = 2;
    run_analysis(state);
    ASSERT_FALSE(assessment_refusal(state));
    const AssessmentDocument doc = build_assessment(state, {});
    const Section& result = *section(doc, "Result");
    const Block* box = first_block(result, Block::Kind::ResultBox);
    EXPECT_EQ(field(*box, "By the program's formula"), "undefined  (withdrawal time undefined)");
    const Block* note = first_block(result, Block::Kind::Paragraph);
    ASSERT_NE(note, nullptr);
    EXPECT_NE(note->text.find("no time up to tmax"), std::string::npos) << note->text;
}

TEST(AssessmentDocumentTest, StaleOrMissingResultsAreRefused) {
    AppState never_run = testing::example_state("worked-example.qv");
    // A state that was never analysed gets a different message from one whose results no longer
    // fit its settings.
    EXPECT_EQ(assessment_refusal(never_run)->text, "no report available!!!");

    // Each setting the report names, changed after the run.
    const std::function<void(AppState&)> changes[] = {
        [](AppState& s) { s.settings.mrl = 2; },
        [](AppState& s) { s.settings.factor = 3; },
        [](AppState& s) { s.settings.percentile = Percentile::P99; },
        [](AppState& s) { s.settings.tmax = 40; },
        [](AppState& s) { s.data.conc[1][1] = 11; },
    };
    for (const auto& change : changes) {
        // Each change starts from a freshly analysed state, so it has to cause the refusal alone.
        // On a shared state the first change would hide a later one that goes unnoticed.
        AppState state = testing::analysed_example("worked-example.qv");
        change(state);
        ASSERT_TRUE(assessment_refusal(state));
        EXPECT_EQ(assessment_refusal(state)->text, "analyse the data file!!!");
    }

    // A run that stopped because the regression rose leaves nothing to report.
    AppState rising;
    apply_start_values(rising);
    rising.settings.percentile = Percentile::P95;
    rising.settings.mrl = 0.5;
    reset_for_open_file(rising);
    ASSERT_TRUE(read_data_file(DALCOR_FIXTURES "/print/rising.qv", rising.data).has_value());
    run_analysis(rising);
    // Only the fact of a refusal is checked here, not its text.
    EXPECT_TRUE(assessment_refusal(rising));
}

}  // namespace
}  // namespace dalcor::assessment
