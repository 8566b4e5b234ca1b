/*
 * Runs the study's editing commands on a one-tissue study built from the worked example. Settings
 * are edited, the tissue is opened as the Results window's records, changed records are taken back
 * into the study, and two data sets are compared. The edits and take_back_tissue return an
 * optional message, so an empty result means success, while open_tissue_in_records returns an
 * outcome that is true on success. Where a refusal must change nothing, a copy made beforehand is
 * compared afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/datafile.h"
#include "data/study/studycommands.h"
#include "data/study/studyqv.h"

namespace dalcor::study {
namespace {

// A failed read is only recorded, since gtest's ASSERT macros need a function returning void. The
// streamed error() is evaluated only when the check fails.
DataSet example(const std::string& name) {
    DataSet data;
    const auto read = read_data_file(std::string(DALCOR_EXAMPLES) + "/" + name, data);
    EXPECT_TRUE(read) << name << ": " << read.error().reason;
    return data;
}

// The 0.5 passed here is the MRL that later tests expect in the tissue and in the opened settings.
Study worked_example_study() {
    DataSet data = example("worked-example.qv");
    data.tissue = "liver";
    Study study;
    auto tissue = data_set_tissue(data, 0.5);
    EXPECT_TRUE(tissue) << tissue.error();
    study.tissues.push_back(*tissue);
    return study;
}

// Every edit refuses what the Results window's commands refuse, and a refused edit leaves the
// study as it was.
TEST(StudyCommandsTest, EditsApplyOrRefuseWithoutChange) {
    // The lambdas capture nothing, so they convert to this plain function pointer.
    struct Case {
        const char* name;
        std::optional<UserMessage> (*edit)(Study&);
        const char* refusal;  // nullptr: applies
    };
    // Accepted values must differ from the starting ones, because the loop expects a changed
    // study: MRL 0.25 against 0.5, for instance. The tmax rows probe both ends: 100000 applies,
    // 100000.5 is refused, and 0 gets a message of its own.
    const Case cases[] = {
        {"MRL 0.25", [](Study& s) { return set_tissue_mrl(s, 0, 0.25); }, nullptr},
        {"MRL 0", [](Study& s) { return set_tissue_mrl(s, 0, 0); }, "MRL must be >0!!!"},
        {"MRL -1", [](Study& s) { return set_tissue_mrl(s, 0, -1); }, "MRL must be >0!!!"},
        {"tmax 100000", [](Study& s) { return set_tissue_tmax(s, 0, 100000); }, nullptr},
        {"tmax 0", [](Study& s) { return set_tissue_tmax(s, 0, 0); }, "Tmax must be >0!!!"},
        {"tmax 100000.5", [](Study& s) { return set_tissue_tmax(s, 0, 100000.5); },
         "Tmax must be >0 and at most 100000!!!"},
        {"percentile 99", [](Study& s) { return set_study_percentile(s, Percentile::P99); },
         nullptr},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so an applied edit cannot reach the next one.
        Study study = worked_example_study();
        const Study before = study;
        const auto refusal = c.edit(study);
        if (c.refusal) {
            // ASSERT leaves the test here, since the next line dereferences the message.
            ASSERT_TRUE(refusal) << c.name;
            EXPECT_EQ(refusal->text, c.refusal) << c.name;
            EXPECT_EQ(study, before) << c.name;
        } else {
            EXPECT_FALSE(refusal) << c.name;
            EXPECT_NE(study, before) << c.name;
        }
    }
}

// The settings come from two levels: the percentile from the study, the MRL, tmax and factor from
// the tissue.
TEST(StudyCommandsTest, TissueOpensInTheRecordsWithItsSettings) {
    Study study = worked_example_study();
    study.percentile = Percentile::P99;
    study.tissues[0].tmax = 80;
    study.tissues[0].factor = 1.25;
    AppState state;
    apply_start_values(state);
    const CommandOutcome outcome = open_tissue_in_records(state, study, 0);
    ASSERT_TRUE(outcome) << outcome.error().text;
    const DataSet expected = example("worked-example.qv");
    EXPECT_EQ(state.data.gtot, expected.gtot);
    EXPECT_EQ(state.data.ntot, expected.ntot);
    // Groups and animals count from 1, and conc takes the animal first, then the group.
    for (int g = 1; g <= expected.gtot; ++g) {
        EXPECT_EQ(state.data.group_time[g], expected.group_time[g]);
        for (int a = 1; a <= expected.group_size[g]; ++a) {
            EXPECT_EQ(state.data.conc[a][g], expected.conc[a][g]) << g << "," << a;
        }
    }
    EXPECT_EQ(state.data.tissue, "liver");
    EXPECT_EQ(state.settings.mrl, 0.5);
    EXPECT_EQ(state.settings.tmax, 80);
    EXPECT_EQ(state.settings.factor, 1.25);
    EXPECT_EQ(state.settings.percentile, Percentile::P99);
    // No file holds it: "save file" asks for a name.
    EXPECT_EQ(state.flags.path_holds_data, 0);
}

TEST(StudyCommandsTest, TissueBeyondTheWindowIsRefused) {
    Study study = worked_example_study();
    Tissue& tissue = study.tissues[0];
    // Sixteen more animals at time 100 make the tissue too large for the records.
    for (int i = 0; i < 16; ++i) {
        tissue.samples.push_back({"x" + std::to_string(i), 100, {{0.01, Below::None}}});
    }
    AppState state;
    apply_start_values(state);
    const AppState before = state;
    const CommandOutcome outcome = open_tissue_in_records(state, study, 0);
    ASSERT_FALSE(outcome);
    EXPECT_TRUE(outcome.error().text.starts_with("the tissue does not fit the Results window: "))
        << outcome.error().text;
    EXPECT_EQ(state.data.ntot, before.data.ntot);
    EXPECT_EQ(state.data.gtot, before.data.gtot);
}

TEST(StudyCommandsTest, TakeBackReplacesSamplesAndKeepsSettings) {
    Study study = worked_example_study();
    // The exclusion names an animal of the old samples; taking data back must clear it while tmax
    // 80 stays.
    study.tissues[0].exclusions = {{std::string("g1a1"), std::nullopt, "haemolysed", ""}};
    study.tissues[0].tmax = 80;
    DataSet changed = example("worked-example.qv");
    changed.conc[1][1] = 9.5;  // animal 1 of group 1
    ASSERT_FALSE(take_back_tissue(study, 0, changed));
    const Tissue& tissue = study.tissues[0];
    EXPECT_EQ(tissue.name, "liver");
    EXPECT_EQ(tissue.mrl, 0.5);
    EXPECT_EQ(tissue.tmax, 80);
    EXPECT_TRUE(tissue.exclusions.empty());
    ASSERT_FALSE(tissue.samples.empty());
    // Animal 1 of group 1 becomes "g1a1", the first sample, with its cell 9.5 as the single assay.
    EXPECT_EQ(tissue.samples[0].animal, "g1a1");
    EXPECT_EQ(tissue.samples[0].assays, (std::vector<Assay>{{9.5, Below::None}}));

    // Two groups sharing a time are refused. The study compared afterwards already holds the 9.5
    // taken back above.
    DataSet two_at_one_time = changed;
    two_at_one_time.group_time[2] = two_at_one_time.group_time[1];
    const Study before = study;
    const auto refusal = take_back_tissue(study, 0, two_at_one_time);
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->text.starts_with("the data set cannot be taken back: "));
    EXPECT_EQ(study, before);
}

// Only the valid cells count: the records keep old values beyond them.
TEST(StudyCommandsTest, SameMeasurementsLooksAtTheValidCellsOnly) {
    const DataSet original = example("worked-example.qv");
    DataSet other = original;
    other.tissue = "kidney";
    // This cell lies outside the valid ones, and the tissue name is no measurement, so neither
    // difference counts.
    other.conc[15][7] = 99;
    EXPECT_TRUE(same_measurements(original, other));
    other.conc[1][2] += 0.001;
    EXPECT_FALSE(same_measurements(original, other));
    // Starts again from the original, so that the group time is the only difference.
    other = original;
    other.group_time[3] += 1;
    EXPECT_FALSE(same_measurements(original, other));
}

}  // namespace
}  // namespace dalcor::study
