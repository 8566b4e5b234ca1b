/*
 * Drives add_exclusion and remove_exclusion on a small study built in memory and looks at the
 * tissue's exclusions, the audit trail and the messages of refusals. Accepted changes also go
 * through study_file_text and parse_study_text, so an exclusion has to survive the file as well.
 * The refusals run from tables, each case on a study of its own that must come out equal to the
 * one it started from. The last test leaves out one assay of an animal and follows the effect into
 * prepare_tissue, where the mean is formed.
 */
#include "data/study/exclusioncommands.h"

#include <gtest/gtest.h>

#include "data/signatory.h"
#include "data/study/datarules.h"
#include "data/study/studyfile.h"

namespace dalcor::study {
namespace {

// Two tissues of two animals at each of three times, one exclusion on record already.
Study small_study() {
    Study study;
    study.time_unit = TimeUnit::Hours;
    // Both tissues get the same animals and values, so a command that looked in the wrong tissue
    // would still find its animal. Only the tissue name in a message and the separate exclusion
    // lists tell them apart.
    for (const char* name : {"liver", "kidney"}) {
        Tissue tissue;
        tissue.name = name;
        tissue.mrl = 0.5;
        // A2 is the one animal with two assays, which the test of a single assay needs; A1 with
        // its one assay serves for the refusal to leave out the last.
        tissue.samples = {
            {"A1", 24, {{2.0, Below::None}}}, {"A2", 24, {{2.5, Below::None}, {2.7, Below::None}}},
            {"A3", 48, {{0.05, Below::Loq}}}, {"A4", 48, {{0.4, Below::None}}},
            {"A5", 72, {{0.2, Below::None}}}, {"A6", 72, {{0.1, Below::None}}}};
        study.tissues.push_back(tissue);
    }
    // Put in directly and not by a command, so the audit trail starts empty and the first
    // command's step stands at index 0.
    study.tissues[1].exclusions = {{"A1", std::nullopt, "haemolysed", "2026-01-02"}};
    return study;
}

ExclusionTarget animal(const char* id) {
    return {id, std::nullopt};
}
// The time is in the unit of the study, hours here.
ExclusionTarget time_point(double t) {
    return {std::nullopt, t};
}

TEST(ExclusionCommandsTest, AddThenRemoveRestoresTheContentAndTheTrailKeepsBoth) {
    Study study = small_study();
    // Taken while the trail is still empty. The end of the test compares it with
    // study_content_text, so the two texts must agree as long as no step is recorded.
    const std::string before = study_file_text(study);
    ASSERT_TRUE(add_exclusion(study, "liver", animal("A2"), "sample mislabelled", "2026-12-21"));
    ASSERT_TRUE(add_exclusion(study, "kidney", time_point(48), "all below LOQ", "2026-12-21"));
    const Exclusion added{"A2", std::nullopt, "sample mislabelled", "2026-12-21"};
    EXPECT_EQ(study.tissues[0].exclusions, std::vector<Exclusion>{added});
    // A1 from the start and the new time point: the liver's exclusion did not land here.
    EXPECT_EQ(study.tissues[1].exclusions.size(), 2u);
    // The exclusion reads back from the file as it was added.
    const auto back = parse_study_text(study_file_text(study));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, study);

    // Each taken back is the one named, not another of the same kind.
    ASSERT_TRUE(add_exclusion(study, "kidney", animal("A3"), "clotted", "2026-12-22"));
    // The kidney holds A1, the time point 48 and A3 at this moment. Two of them are animals, so
    // the removal has to match the name and not just the kind.
    ASSERT_TRUE(remove_exclusion(study, "kidney", animal("A3"), "clot was a label"));
    ASSERT_EQ(study.tissues[1].exclusions.size(), 2u);
    EXPECT_EQ(study.tissues[1].exclusions[0].animal, "A1");

    // Taken back in another order than added.
    ASSERT_TRUE(remove_exclusion(study, "liver", animal("A2"), "label checked"));
    ASSERT_TRUE(remove_exclusion(study, "kidney", time_point(48), "LOQ revised"));
    // The content is as before; the file is not: its trail holds every step in order.
    EXPECT_EQ(study_content_text(study), before);
    struct Step {
        const char* action;
        const char* what;
        const char* reason;
    };
    const Step steps[] = {{"exclude", "liver: animal \"A2\"", "sample mislabelled"},
                          {"exclude", "kidney: time point 48 hours", "all below LOQ"},
                          {"exclude", "kidney: animal \"A3\"", "clotted"},
                          {"include", "kidney: animal \"A3\"", "clot was a label"},
                          {"include", "liver: animal \"A2\"", "label checked"},
                          {"include", "kidney: time point 48 hours", "LOQ revised"}};
    // Asserted, because the loop below indexes the trail by the number of expected steps.
    ASSERT_EQ(study.audit_trail.size(), std::size(steps));
    for (std::size_t k = 0; k < std::size(steps); ++k) {
        EXPECT_EQ(study.audit_trail[k].action, steps[k].action) << k;
        EXPECT_EQ(study.audit_trail[k].what, steps[k].what) << k;
        EXPECT_EQ(study.audit_trail[k].reason, steps[k].reason) << k;
        // The expected name is asked of the system in the test too, so the check holds under any
        // login.
        EXPECT_EQ(study.audit_trail[k].user, current_login_name()) << k;
    }
    // Index 3 is the step that took A3 back. The exclusion itself is gone from the tissue by then,
    // so its date and reason live on in this old value.
    EXPECT_EQ(study.audit_trail[3].old_value, "excluded on 2026-12-22: clotted");
}

TEST(ExclusionCommandsTest, RefusalsNameTheCauseAndChangeNothing) {
    struct Case {
        const char* name;
        // True runs add_exclusion, false remove_exclusion.
        bool add;
        const char* tissue;
        ExclusionTarget target;
        const char* reason;
        const char* message;
    };
    // Each row breaks one rule and is otherwise valid. A reason of blanks and tabs counts as none,
    // and a target must name exactly one of animal and time point: both and neither get the same
    // message.
    const Case cases[] = {
        {"unknown tissue", true, "fat", animal("A1"), "r", "the study has no tissue \"fat\""},
        {"unknown animal", true, "liver", animal("A9"), "r",
         "the tissue liver has no animal \"A9\""},
        {"unknown time", true, "liver", time_point(36), "r",
         "the tissue liver has no time point 36 hours"},
        {"blank reason", true, "liver", animal("A1"), " \t", "an exclusion needs a reason"},
        {"empty reason", true, "liver", animal("A1"), "", "an exclusion needs a reason"},
        {"already excluded", true, "kidney", animal("A1"), "r",
         "the animal \"A1\" of kidney is excluded already"},
        {"both named", true, "liver", ExclusionTarget{"A1", 24.0}, "r",
         "name either an animal or a time point"},
        {"another tissue's exclusion", false, "liver", animal("A1"), "",
         "the animal \"A1\" of liver is not excluded"},
        {"another animal excluded", false, "kidney", animal("A2"), "",
         "the animal \"A2\" of kidney is not excluded"},
        {"time not excluded", false, "kidney", time_point(24), "",
         "the time point 24 hours of kidney is not excluded"},
        {"neither named", false, "kidney", ExclusionTarget{}, "",
         "name either an animal or a time point"},
        {"taken back without a reason", false, "kidney", animal("A1"), " ",
         "taking an exclusion back needs a reason"},
    };
    for (const Case& c : cases) {
        // A fresh study for each row, so that no row depends on the one before it.
        Study study = small_study();
        const auto done = c.add ? add_exclusion(study, c.tissue, c.target, c.reason, "2026-12-21")
                                : remove_exclusion(study, c.tissue, c.target, c.reason);
        ASSERT_FALSE(done) << c.name;
        EXPECT_EQ(done.error(), c.message) << c.name;
        // The whole study is compared, so a change made before the refusal would show here.
        EXPECT_EQ(study, small_study()) << c.name;
    }
}

}  // namespace
}  // namespace dalcor::study

namespace dalcor::study {
namespace {

TEST(ExclusionCommandsTest, OneAssayLeftOutTheMeanUsesTheOthers) {
    Study study = small_study();
    // The third field is the assay, counted from 1: 2 means the value 2.7.
    const ExclusionTarget second{"A2", std::nullopt, 2};
    ASSERT_TRUE(add_exclusion(study, "liver", second, "re-assay: vial cracked", "2026-12-21"));
    // Finds A2 by its place: group 0 is the 24 hour group, and A2 is its second animal.
    const auto animal_value = [&](const Study& s) {
        const PreparedTissue prepared = prepare_tissue(s.tissues[0], s.time_unit);
        return prepared.groups[0].animals[1];
    };
    // A2's assays are 2.5 and 2.7: without the second its mean is the first alone.
    EXPECT_EQ(animal_value(study).value, 2.5);
    EXPECT_EQ(animal_value(study).assays, 1);
    // at() throws when there is no rule, so a missing note fails the test instead of reading past
    // the end.
    EXPECT_EQ(prepare_tissue(study.tissues[0], study.time_unit).rules.at(0),
              "animal A2, assay 2 left out by the assessor: re-assay: vial cracked (2026-12-21); "
              "the animal's mean uses its other assays");
    const auto back = parse_study_text(study_file_text(study));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, study);

    struct Case {
        const char* name;
        ExclusionTarget target;
        const char* message;
    };
    // These rows build on the exclusion of A2's second assay made above. That is why assay 1 of A2
    // is now the last one left, and why the whole animal is refused until the assay is taken back.
    // The count in "has 2 assays" still includes the excluded one.
    const Case refused[] = {
        {"no such assay",
         {"A2", std::nullopt, 3},
         "the animal \"A2\" of liver has 2 assays, no assay 3"},
        {"the only assay",
         {"A1", std::nullopt, 1},
         "assay 1 is the last assay of the animal \"A1\" of liver left: leave the animal out "
         "instead"},
        {"the last one left",
         {"A2", std::nullopt, 1},
         "assay 1 is the last assay of the animal \"A2\" of liver left: leave the animal out "
         "instead"},
        {"the same again", second, "the animal \"A2\", assay 2 of liver is excluded already"},
        {"the whole animal",
         {"A2", std::nullopt},
         "the animal \"A2\" of liver has an assay excluded: take it back first"},
        {"an assay of a time",
         {std::nullopt, 24.0, 1},
         "an assay is left out of an animal: name the animal"},
    };
    for (const Case& c : refused) {
        // The copy keeps the excluded assay that the rows rely on and leaves `study` untouched for
        // the removal below.
        Study copy = study;
        const auto done = add_exclusion(copy, "liver", c.target, "r", "2026-12-21");
        ASSERT_FALSE(done) << c.name;
        EXPECT_EQ(done.error(), c.message) << c.name;
        EXPECT_EQ(copy, study) << c.name;
    }

    ASSERT_TRUE(remove_exclusion(study, "liver", second, "vial was sound"));
    // Written as the same sum and division, so that the doubles can be compared exactly.
    EXPECT_EQ(animal_value(study).value, (2.5 + 2.7) / 2);
    EXPECT_EQ(study.audit_trail.back().what, "liver: animal \"A2\", assay 2");
}

}  // namespace
}  // namespace dalcor::study
