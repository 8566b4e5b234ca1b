/*
 * Checks how a Study moves between memory, the text of a study file, prepared groups of animals
 * and a data set. Two builders supply the studies made in code: two_tissue_study is enough for
 * prepare_tissue, and file_study grows it until parse_study_text accepts it. The refusal tests
 * damage either the written text or the study before writing, then compare the whole message, so
 * wording and places are pinned too. Places in messages count from 1: tissues[1] is
 * study.tissues[0], the liver. The preparation tests bypass the file and pass a tissue straight to
 * prepare_tissue, whose result tissue_data_set can take.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "data/study/audittrail.h"
#include "data/study/datarules.h"
#include "data/study/studyfile.h"
#include "data/study/studyqv.h"
#include "support/filebytes.h"
#include "support/tempfolder.h"

namespace dalcor::study {
namespace {

// Not fit for a file: the liver has two time points, the muscle a single sample, and the muscle's
// exclusion has an empty date, each of which parse_study_text refuses. Start from file_study for
// anything that must be read back.
Study two_tissue_study() {
    Study study;
    study.experiment = "RD-7";
    study.date = "2026-03-01";
    study.species = "cattle";
    study.product = "Oxy LA";
    study.notes = "two assays of liver";
    study.time_unit = TimeUnit::Hours;
    study.percentile = Percentile::P99;
    Tissue liver;
    liver.name = "liver";
    liver.mrl = 0.5;
    liver.unit = "mg/kg";
    liver.tmax = 400;
    liver.loq = 0.05;
    // For an assay marked Loq or Lod the number is the limit, not a measurement: A3 is somewhere
    // below 0.05. A1 has two measured assays, A3 only a censored one and A4 one of each kind, so
    // means, substitution and their mixture are all covered. The preparation tests work out their
    // expected numbers from these values.
    liver.samples = {{"A1", 24, {{1.25, Below::None}, {1.35, Below::None}}},
                     {"A2", 24, {{0.1, Below::None}}},
                     {"A3", 72, {{0.05, Below::Loq}}},
                     {"A4", 72, {{0.25, Below::None}, {0.01, Below::Lod}}}};
    // An exclusion names an animal or a time, and the other stays nullopt. This one names an
    // animal, the muscle's names a time point; the reader refuses an exclusion that gives both.
    liver.exclusions = {{std::string("A2"), std::nullopt, "haemolysed", "2026-12-21"}};
    Tissue muscle;
    muscle.name = "muscle";
    muscle.mrl = 0.1;
    muscle.factor = 1.25;
    muscle.below_limit = BelowLimitRule::Drop;
    muscle.drop_censored_time_points = true;
    muscle.samples = {{"A1", 24, {{0.3, Below::None}}}};
    muscle.exclusions = {{std::nullopt, 24.0, "sampling error", ""}};
    study.tissues = {liver, muscle};
    return study;
}

// The study above grown to the smallest shape a file holds, 3 time points of 2 animals, and with
// a date for every exclusion.
Study file_study() {
    Study study = two_tissue_study();
    Tissue& liver = study.tissues[0];
    liver.samples.push_back({"A5", 120, {{0.02, Below::None}}});
    liver.samples.push_back({"A6", 120, {{0.03, Below::None}}});
    Tissue& muscle = study.tissues[1];
    // Time 24 must stay among the new samples, because the muscle's exclusion names it and an
    // exclusion of an absent time point is refused.
    muscle.samples = {{"A1", 24, {{0.3, Below::None}}},  {"A2", 24, {{0.35, Below::None}}},
                      {"A3", 72, {{0.1, Below::None}}},  {"A4", 72, {{0.12, Below::None}}},
                      {"A5", 120, {{0.02, Below::Lod}}}, {"A6", 120, {{0.04, Below::None}}}};
    // A leap day that exists, so the round trip also shows that 29 February is accepted in 2024.
    // The same day in 2026 is among the refused dates further down.
    muscle.exclusions[0].date = "2024-02-29";
    return study;
}

// `text` with the first `from` replaced by `to`.
std::string with(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    // ASSERT_NE cannot stand here, since it returns without a value and this function returns a
    // string. A missing `from` is therefore recorded as a failure and the text goes back
    // unchanged.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The damaged file text and the exact, complete message that parse_study_text must give for it.
struct Refusal {
    std::string text;
    std::string reason;
};

void expect_refusals(const std::vector<Refusal>& cases) {
    for (const auto& c : cases) {
        const auto read = parse_study_text(c.text);
        // ASSERT keeps error() from being called on a study that was read. It leaves only this
        // helper: the remaining cases are skipped, but the calling test goes on. The reason in the
        // output tells which case failed.
        ASSERT_FALSE(read) << c.reason;
        EXPECT_EQ(read.error(), c.reason);
    }
}

TEST(StudyFileTest, WritesAndReadsBackEveryFieldAndTheSameBytes) {
    const Study study = file_study();
    const std::string text = study_file_text(study);
    const auto read = parse_study_text(text);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, study);
    // Equal studies are not enough: writing the study again must give the same bytes, so opening
    // and saving a file without a change leaves it as it was.
    EXPECT_EQ(study_file_text(*read), text);
    EXPECT_NE(text.find("\"format\": \"dalcor-study\""), std::string::npos);
    EXPECT_NE(text.find("{\n              \"below\": \"loq\",\n              \"limit\": 0.05"),
              std::string::npos)
        << "a censored value keeps its limit, not a substituted number:\n"
        << text;
    // Another tool may write the members in another order, "format" last.
    std::string moved = with(text, "\"format\": \"dalcor-study\",\n  \"version\": 1,\n", "");
    // Nested closing braces are indented, so the first line end followed directly by a brace is
    // the end of the outermost object. The two members cut out above thus come back as its last
    // ones, and writing the result must restore the usual order.
    moved = with(moved, "\n}", ", \"version\": 1, \"format\": \"dalcor-study\"}");
    const auto again = parse_study_text(moved);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(study_file_text(*again), text);
}

// The files the program and its tests ship, as older writers and R wrote them.
TEST(StudyFileTest, ShippedStudyFilesRead) {
    const std::filesystem::path examples = DALCOR_EXAMPLES;
    const std::string three = test::file_bytes(examples / "three-tissues.dalcor");
    const auto read = parse_study_text(three);
    ASSERT_TRUE(read) << read.error();
    // This example is already laid out as the writer lays it out, so it must come back byte for
    // byte. The files in the loop below need only be readable.
    EXPECT_EQ(study_file_text(*read), three);
    for (const auto& path :
         {examples.parent_path() / "validation/studies/censored-liver.dalcor",
          examples.parent_path() / "validation/studies/censored-last-time.dalcor",
          std::filesystem::path(DALCOR_FIXTURES) / "../fuzz/corpus/study/small.dalcor"}) {
        const auto study = read_study_file(path);
        // The streamed part of the message is evaluated only when the check fails, so error() is
        // not called on a study that was read.
        EXPECT_TRUE(study) << path << ": " << study.error();
    }
}

// Degree-days and the limits' origins go into the file only where a study has them, come back,
// and are refused when malformed.
TEST(StudyFileTest, LimitOriginsAndDegreeDaysRoundTrip) {
    Study study = file_study();
    study.time_unit = TimeUnit::DegreeDays;
    // The three origins are spread so that each kind occurs once, and the muscle's lod_origin
    // stays unset to show that one origin can be written without the other.
    study.tissues[0].loq_origin = LimitOrigin::Column;
    study.tissues[0].lod_origin = LimitOrigin::Cells;
    study.tissues[1].loq_origin = LimitOrigin::Option;
    const std::string text = study_file_text(study);
    const auto read = parse_study_text(text);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, study);
    EXPECT_EQ(study_file_text(*read), text);
    EXPECT_NE(text.find("\"time_unit\": \"degree-days\""), std::string::npos);
    // The plain study has no origin set, so neither member name may appear in its text at all, not
    // even with a null.
    EXPECT_EQ(study_file_text(file_study()).find("_origin"), std::string::npos);
    expect_refusals({
        {with(text, "\"loq_origin\": \"column\"", "\"loq_origin\": \"guess\""),
         "tissues[1].loq_origin: needs \"option\", \"column\" or \"cells\", not \"guess\""},
        {with(text, "\"lod_origin\": \"cells\"", "\"lod_origin\": 1"),
         "tissues[1].lod_origin: needs a text"},
    });
}

// Each hostile or mistaken file is refused with the place and the reason: where the JSON breaks
// by line and column, else by the member's path.
TEST(StudyFileTest, RefusesWhatItCannotHoldNamingThePlace) {
    const std::string good = study_file_text(file_study());
    // Since `with` changes the first match, edits to members that both tissues have land in the
    // liver. Order of checks matters in two cases: a wrong "format" or "version" is reported
    // although an unknown "colour" is there as well. The number 1e999 is valid JSON in form but
    // beyond the range of a double. The zero byte is built with std::string(1, '\0'), because
    // appending it as a literal would end at the zero and add nothing.
    expect_refusals({
        {"",
         "line 1, column 1: the file holds no valid JSON (syntax error while parsing value - "
         "unexpected end of input; expected '[', '{', or a literal)"},
        {"[1, 2]", "the file is no study file: it holds no JSON object"},
        {with(good, "dalcor-study", "other"),
         "the file is no study file: its \"format\" is not \"dalcor-study\""},
        {"{\"colour\": 1, \"format\": \"other\"}",
         "the file is no study file: its \"format\" is not \"dalcor-study\""},
        {with(good, "\"version\": 1", "\"version\": 2, \"colour\": 1"),
         "the study file has version 2, which this dalcor cannot read (it reads version 1)"},
        {with(good, "\"hours\"", "\"weeks\""),
         "time_unit: needs \"days\", \"hours\" or \"degree-days\", not \"weeks\""},
        {with(good, "\"percentile\": 99", "\"percentile\": 90"), "percentile: needs 95 or 99"},
        {with(good, "\"mrl\": 0.5", "\"mrl\": 0"), "tissues[1].mrl: must be above 0"},
        {with(good, "\"mrl\": 0.5", "\"mrl\": \"0.5\""), "tissues[1].mrl: needs a number"},
        {with(good, "\"tmax\": 400.0", "\"tmax\": 1e999"),
         "line 17, column 19: the file holds no valid JSON (the number is too large)"},
        {with(good, "\"drop_censored_time_points\": false", "\"drop_censored_time_points\": fals"),
         "line 21, column 40: the file holds no valid JSON (syntax error while parsing value - "
         "invalid literal)"},
        {good + "x",
         "line 149, column 1: the file holds no valid JSON (syntax error while parsing "
         "value - invalid literal; expected end of input)"},
        {good + std::string(1, '\0') + "{\"hidden\": 1}",
         "line 149, column 1: the file holds a zero byte, which no study file holds"},
        {with(good, "\"below_limit\": \"half\"", "\"below_limit\": \"zero\""),
         "tissues[1].below_limit: needs \"half\", \"limit\" or \"drop\", not \"zero\""},
        // Each member once, every member known, every member there.
        {with(good, "\"mrl\": 0.5,", "\"mrl\": 0.5,\n      \"mrl\": 500,"),
         "tissues[1].mrl: is given twice"},
        {with(good, "\"time\": 24.0,", "\"time\": 24.0, \"time\": 120.0,"),
         "tissues[1].samples[1].time: is given twice"},
        {with(good, "\"notes\": \"two assays of liver\",",
              "\"notes\": \"two assays of liver\", \"colour\": \"red\","),
         "a study file has no member \"colour\""},
        {with(good, "\"unit\": \"mg/kg\",", "\"unit\": \"mg/kg\", \"colour\": \"red\","),
         "tissues[1]: a tissue has no member \"colour\""},
        {with(good, "\"below\": \"loq\",", "\"below\": \"loq\", \"why\": \"\","),
         "tissues[1].samples[3].assays[1]: an assay below a limit has no member \"why\""},
        {with(good, "      \"lod\": null,\n", ""), "tissues[1].lod: is missing"},
        {with(good, "      \"unit\": \"mg/kg\",\n", ""), "tissues[1].unit: is missing"},
        {with(good, "\"animal\": \"A2\",\n          \"time\": 24.0",
              "\"animal\": \"A1\",\n          \"time\": 24.0"),
         "tissues[1].samples[2]: animal \"A1\" is also samples[1]; give each assay in its "
         "\"assays\""},
        {with(good, "\"limit\": 0.05", "\"limit\": -1"),
         "tissues[1].samples[3].assays[1].limit: must be above 0"},
        {with(good, "\"animal\": \"A2\",\n          \"reason\"",
              "\"animal\": \"A2\", \"time\": 24.0,\n          \"reason\""),
         "tissues[1].exclusions[1].animal: give either an animal or a time"},
        {with(good, "\"tissue\": \"muscle\"", "\"tissue\": \"liver\""),
         "tissues[2].tissue: \"liver\" is named twice"},
    });
}

// The record (sources, each assay's cell, an assay left out, the audit trail) reads back to the
// same bytes; a study without one is written without one, as before.
TEST(StudyFileTest, TheRecordReadsBackAndAStudyWithoutOneIsWrittenAsBefore) {
    const std::string plain = study_file_text(file_study());
    // The names are searched with their quotes, so only the members themselves would match and not
    // the same words inside a note or a reason.
    EXPECT_EQ(plain.find("\"sources\""), std::string::npos);
    EXPECT_EQ(plain.find("\"audit_trail\""), std::string::npos);
    EXPECT_EQ(plain.find("\"text\""), std::string::npos);

    Study study = file_study();
    // The cell keeps the text as it stood in the source, here with a decimal comma, beside the
    // parsed value 1.35. Row 6 and column 5 follow it; both count from 1, and a row of 0 is
    // refused below.
    study.tissues[0].samples[0].assays[1].origin = AssayOrigin{"1,35", 6, 5};
    study.tissues[0].samples[2].assays[0].origin = AssayOrigin{"<LOQ", 8, 5};
    // The last member, 2, picks out a single assay counted from 1, so only A1's second assay is
    // left out and the animal stays. A1 has two assays, hence the refusal of assay 3 below.
    study.tissues[0].exclusions.push_back(
        {std::string("A1"), std::nullopt, "re-assay", "2026-12-22", 2});
    study.sources.push_back(
        source_record("lab.csv", "animal,time\n", "study-import", "dalcor-cli 1.4.0"));
    append_audit_entry(study, "import", "the study", "", "2 tissues from lab.csv", "");
    append_audit_entry(study, "exclude", "liver: animal \"A1\", assay 2", "included", "excluded",
                       "re-assay");
    const std::string text = study_file_text(study);
    const auto read = parse_study_text(text);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, study);
    EXPECT_EQ(study_file_text(*read), text);
    EXPECT_TRUE(audit_trail_findings(*read).empty());
    // printf 'animal,time\n' | sha256sum
    EXPECT_EQ(read->sources[0].sha256,
              "bbf688170192b703f2a33321a7bbc476f6149cf93188c5e319844ee6f847e649");

    // A cell is complete or absent: taking away its row alone is refused. The size of 12 that one
    // case replaces is the byte count of "animal,time\n", with its line end.
    expect_refusals({
        {with(text, "\"below\": \"loq\",", "\"below\": \"loq\", \"value\": 0.05,"),
         "tissues[1].samples[3].assays[1]: give either a \"value\" or \"below\" and \"limit\""},
        {with(text, "\"row\": 6,", ""),
         "tissues[1].samples[1].assays[2]: an assay's cell needs its \"text\", \"row\" and "
         "\"column\""},
        {with(text, "\"row\": 6,", "\"row\": 0,"),
         "tissues[1].samples[1].assays[2].row: needs a whole number from 1"},
        {with(text, "\"assay\": 2", "\"assay\": 3"),
         "tissues[1].exclusions[2]: the animal \"A1\" of liver has 2 assays, no assay 3"},
        {with(text, "\"action\": \"import\",", ""), "audit_trail[1].action: is missing"},
        {with(text, "\"size\": 12,", "\"size\": -1,"),
         "sources[1].size: needs a whole number of bytes"},
    });
}

// What the single-tissue readers and the exclude command refuse, the study file refuses too.
TEST(StudyFileTest, RefusesValuesAndExclusionsTheProgramRefusesElsewhere) {
    // Each change breaks one rule in the study itself, not in the text. The lambdas capture
    // nothing, so they convert to plain function pointers. Cutting the muscle to 4 samples leaves
    // times 24 and 72, too few time points; cutting it to 5 leaves A5 alone at time 120, too few
    // animals. The limit 5e-324 is the smallest positive double, and its half rounds to 0.
    const struct {
        void (*change)(Study&);
        std::string reason;
    } cases[] = {
        {[](Study& s) { s.tissues[0].samples[0].time = -24; },
         "tissues[1].samples[1].time: the time is -24; a time cannot be negative"},
        {[](Study& s) { s.tissues[0].samples[1].assays[0].value = 0; },
         "tissues[1].samples[2].assays[1]: the concentration is 0; a concentration must be "
         "greater than 0"},
        {[](Study& s) { s.tissues[0].samples[2].assays[0].value = 5e-324; },
         "tissues[1].samples[3].assays[1].limit: half the limit 4.94065645841247E-324 is too small "
         "to be a "
         "concentration"},
        {[](Study& s) {
             // Each value fits a double, whose largest is about 1.8e308, but their sum of 2e308
             // does not, so the mean has to be checked as well as the single assays.
             s.tissues[0].samples[0].assays = {{1e308, Below::None}, {1e308, Below::None}};
         },
         "tissues[1].samples[1].assays: the mean of the assays is too large"},
        {[](Study& s) { s.tissues[1].samples.resize(4); },
         "tissues[2].samples: 2 time points; a tissue holds 3 to 20 time points"},
        {[](Study& s) { s.tissues[1].samples.resize(5); },
         "tissues[2].samples: 1 animal at time 120; a time point holds 2 to 100 animals"},
        {[](Study& s) { s.tissues[0].exclusions[0].animal = "zz9"; },
         "tissues[1].exclusions[1]: the tissue liver has no animal \"zz9\""},
        {[](Study& s) { s.tissues[1].exclusions[0].time = 36; },
         "tissues[2].exclusions[1]: the tissue muscle has no time point 36 hours"},
        {[](Study& s) { s.tissues[0].exclusions.push_back(s.tissues[0].exclusions[0]); },
         "tissues[1].exclusions[2]: the animal \"A2\" of liver is excluded already"},
        {[](Study& s) { s.tissues[0].exclusions[0].reason = " \t"; },
         "tissues[1].exclusions[1].reason: an exclusion needs a reason"},
        {[](Study& s) { s.tissues[0].exclusions[0].reason = ""; },
         "tissues[1].exclusions[1].reason: an exclusion needs a reason"},
        {[](Study& s) { s.tissues[0].exclusions[0].date = "yesterday"; },
         "tissues[1].exclusions[1].date: \"yesterday\" is no date as YYYY-MM-DD"},
        {[](Study& s) { s.tissues[0].exclusions[0].date = "2026-02-29"; },
         "tissues[1].exclusions[1].date: \"2026-02-29\" is no date as YYYY-MM-DD"},
        {[](Study& s) { s.tissues[0].exclusions[0].date = ""; },
         "tissues[1].exclusions[1].date: \"\" is no date as YYYY-MM-DD"},
    };
    for (const auto& c : cases) {
        // A fresh study for every case, so that one change cannot hide or cause the refusal of the
        // next.
        Study study = file_study();
        c.change(study);
        // study_file_text writes these broken studies without complaint; the rules are applied on
        // reading. write_study_file is the one that refuses them before writing.
        const auto read = parse_study_text(study_file_text(study));
        ASSERT_FALSE(read) << c.reason;
        EXPECT_EQ(read.error(), c.reason);
    }
}

TEST(StudyFileTest, TissueTmaxUpTo100000) {
    const std::string good = study_file_text(file_study());
    // The upper bound itself is allowed: 100000.0 reads and 100000.5 does not.
    for (const auto& [tmax, reads] : {std::pair{"100000.0", true}, std::pair{"100000.5", false}}) {
        std::string text = good;
        const std::string from = "\"tmax\": 400.0";
        text.replace(text.find(from), from.size(), std::string("\"tmax\": ") + tmax);
        const auto read = parse_study_text(text);
        EXPECT_EQ(read.has_value(), reads) << tmax;
        // The check above does not stop the test, so both branches look at `read` again before
        // taking its value or its error.
        if (reads && read) {
            EXPECT_EQ(read->tissues[0].tmax, 100000);
        } else if (!reads && !read) {
            EXPECT_EQ(read.error(), "tissues[1].tmax: must be above 0 and at most 100000");
        }
    }
}

TEST(StudyFileTest, RefusesMoreTimePointsOrAnimalsThanATissueHolds) {
    Study study = file_study();
    Tissue& tissue = study.tissues[1];
    // The muscle's exclusion names time 24, which the new samples, at times 0 to 20, do not have.
    tissue.exclusions.clear();
    tissue.samples.clear();
    // The loop includes its bound and makes 21 time points of one animal each. Single animals
    // would be refused too, but the message expected is the one for too many time points at sample
    // 21, so the maximum is checked while samples are still being read.
    for (int t = 0; t <= kMaxTimePoints; ++t) {
        tissue.samples.push_back({"T" + std::to_string(t), double(t), {{1, Below::None}}});
    }
    auto read = parse_study_text(study_file_text(study));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), "tissues[2].samples[21]: more than 20 time points");
    tissue.samples.clear();
    // 101 animals at one time point. The tissue then has fewer than 3 time points, yet the refusal
    // comes at sample 101, again before the minimum is looked at.
    for (int a = 0; a <= kMaxAnimalsPerTime; ++a) {
        tissue.samples.push_back({"A" + std::to_string(a), 1, {{1, Below::None}}});
    }
    read = parse_study_text(study_file_text(study));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), "tissues[2].samples[101]: more than 100 animals at time 1");
}

// 50 000 lists in lists, where the format has a text or a number, or before its "format": the
// first list where none belongs ends the reading.
TEST(StudyFileTest, DeepNestingIsRefusedWhereItOpens) {
    // Every bracket is closed, so this is valid JSON and only its depth and place can be wrong. A
    // reader that called itself once per level would need 50 000 nested calls.
    const std::string deep = std::string(50000, '[') + std::string(50000, ']');
    const std::string good = study_file_text(file_study());
    expect_refusals({
        {with(good, "\"two assays of liver\"", deep), "notes: needs a text"},
        {with(good, "\"assays\": [", "\"assays\": [" + deep + ","),
         "tissues[1].samples[1].assays[1]: needs a concentration or {\"below\": \"loq\" or "
         "\"lod\", \"limit\": X}"},
        {"{\"colour\": " + deep + ", \"format\": \"dalcor-study\"}",
         "a study file has no member \"colour\""},
        {deep, "the file is no study file: it holds no JSON object"},
    });
}

// A name holding a line end or a direction override would forge a row of the decision table or
// turn the text around it, wherever the name is shown.
TEST(StudyFileTest, RefusesNamesThatActOnTheTextAroundThem) {
    const std::string good =
        test::file_bytes(std::filesystem::path(DALCOR_EXAMPLES) / "three-tissues.dalcor");
    const std::string refused =
        "holds a line end, a control character or a text-direction mark, which no name may hold";
    expect_refusals({
        {with(good, "\"tissue\": \"liver\"", "\"tissue\": \"liver\\nmuscle  0.1  forged\""),
         "tissues[1].tissue: " + refused},
        {with(good, "\"tissue\": \"liver\"", "\"tissue\": \"liver\u202e\""),
         "tissues[1].tissue: " + refused},
        {with(good, "\"animal\": \"g1a1\"", "\"animal\": \"g1\\u001ba1\""),
         "tissues[1].samples[1].animal: " + refused},
    });
    // Other letters of any script stay names.
    EXPECT_TRUE(
        parse_study_text(with(good, "\"tissue\": \"liver\"", "\"tissue\": \"Leber ü 肝\"")));
}

TEST(StudyFileTest, WritingRefusesAStudyThatWouldNotReadBack) {
    const test::TempFolder folder;
    const auto path = folder.path() / "s.dalcor";
    Study study = file_study();
    ASSERT_TRUE(write_study_file(path, study));
    const std::string before = test::file_bytes(path);
    // Leaves the muscle with times 24 and 72 only, one short of the 3 a tissue needs.
    study.tissues[1].samples.resize(4);
    const auto written = write_study_file(path, study);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(),
              "the study is not written: it would not read back: tissues[2].samples: 2 time "
              "points; a tissue holds 3 to 20 time points");
    // The first write succeeded, so there is a file to lose: a refused write must leave its bytes
    // untouched.
    EXPECT_EQ(test::file_bytes(path), before);
}

TEST(DataRulesTest, MeansOfAssaysLimitsRulesAndExclusionsEachStated) {
    const Study study = two_tissue_study();
    const PreparedTissue liver = prepare_tissue(study.tissues[0], study.time_unit);
    ASSERT_EQ(liver.groups.size(), 2u);
    ASSERT_EQ(liver.groups[0].animals.size(), 1u);  // A2 left out by the assessor
    // Exact comparison works because the expected value is computed by the same sum and division
    // in doubles; a rounded literal might differ in the last bit.
    EXPECT_EQ(liver.groups[0].animals[0].value, (1.25 + 1.35) / 2);
    EXPECT_EQ(liver.groups[1].animals[0].value, 0.025);  // half the LOQ
    EXPECT_TRUE(liver.groups[1].animals[0].censored);
    EXPECT_EQ(liver.groups[1].animals[0].limit, 0.05);
    EXPECT_EQ(liver.groups[1].animals[1].value, (0.25 + 0.005) / 2);  // half the LOD
    // A4 has a measured assay beside its censored one, so its mean does not count as censored. A3,
    // with nothing but a censored assay, does.
    EXPECT_FALSE(liver.groups[1].animals[1].censored);
    // The values in the laboratory's digits, a mean with one decimal more (by hand: (1.25 +
    // 1.35) / 2 = 1.3, (0.25 + 0.005) / 2 = 0.1275).
    EXPECT_EQ(liver.groups[0].animals[0].value_text, "1.300");
    EXPECT_EQ(liver.groups[1].animals[0].value_text, "0.025");
    EXPECT_EQ(liver.groups[1].animals[1].value_text, "0.1275");
    // The order is part of the check: the exclusion, then the substitutions with the limit of
    // quantification first, then the means. The 2 animals with means are A1 and A4; A2 is already
    // out.
    const std::vector<std::string> rules = {
        "animal A2 left out by the assessor: haemolysed (2026-12-21)",
        "1 value below the limit of quantification 0.05 was set to 0.025",
        "1 value below the limit of detection 0.01 was set to 0.005",
        "2 animals with 2 assays each: means used"};
    EXPECT_EQ(liver.rules, rules);

    // Options take precedence over the tissue's own rule of half the limit, so A3 now counts as
    // 0.05. With exclusions switched off, A2 returns and time 24 has two animals.
    PrepareOptions limit;
    limit.rule = BelowLimitRule::Limit;
    limit.apply_exclusions = false;
    const PreparedTissue at_limit = prepare_tissue(study.tissues[0], study.time_unit, limit);
    EXPECT_EQ(at_limit.groups[0].animals.size(), 2u);
    EXPECT_EQ(at_limit.groups[1].animals[0].value, 0.05);

    // Dropping censored values takes A3's only assay, and so A3 itself, while A4 keeps 0.25 alone
    // instead of a mean. Time 72 stays under MostCensored, since just one of its two animals was
    // below the limit.
    PrepareOptions drop;
    drop.rule = BelowLimitRule::Drop;
    drop.time_points = TimePointRule::MostCensored;
    const PreparedTissue dropped = prepare_tissue(study.tissues[0], study.time_unit, drop);
    ASSERT_EQ(dropped.groups.size(), 2u);
    EXPECT_EQ(dropped.groups[1].animals.size(), 1u);
    EXPECT_EQ(dropped.groups[1].animals[0].value, 0.25);
    EXPECT_EQ(dropped.rules[1], "1 value below the limit of quantification 0.05 was left out");
    EXPECT_EQ(dropped.rules[3], "1 animal with no value left was left out");
}

TEST(DataRulesTest, TimePointsBelowTheLimitLeftOutByTheTissuesRule) {
    Tissue tissue;
    // No options are passed to the first call, so the tissue's own flag decides. At time 1 one
    // animal of two is censored and the time point stays; at time 48 both are, and it goes.
    tissue.drop_censored_time_points = true;
    tissue.samples = {{"A", 1, {{2, Below::None}}},
                      {"B", 1, {{0.05, Below::Loq}}},
                      {"C", 48, {{0.05, Below::Loq}}},
                      {"D", 48, {{0.01, Below::Lod}}}};
    const PreparedTissue prepared = prepare_tissue(tissue, TimeUnit::Hours);
    ASSERT_EQ(prepared.groups.size(), 1u);
    EXPECT_EQ(prepared.rules.front(), "time point 48 hours left out: every animal below the limit");
    // Time 1 is censored by exactly half, which does not count as most, so here too only time 48
    // is left out.
    PrepareOptions most;
    most.time_points = TimePointRule::MostCensored;
    EXPECT_EQ(prepare_tissue(tissue, TimeUnit::Hours, most).groups.size(), 1u);
    // Keep in the options overrides the tissue's flag, which is still true, and both time points
    // remain.
    most.time_points = TimePointRule::Keep;
    EXPECT_EQ(prepare_tissue(tissue, TimeUnit::Hours, most).groups.size(), 2u);
}

TEST(StudyQvTest, ATissueBecomesADataSetWhenItFitsTheWindow) {
    Study study = two_tissue_study();
    Tissue tissue;
    tissue.name = "kidney";
    // Three time points, 0, 2 and 4, with two animals each and the value 1 + g + a.
    for (int g = 0; g < 3; ++g) {
        for (int a = 0; a < 2; ++a) {
            tissue.samples.push_back(
                {place_name(g + 1, a + 1), double(g * 2), {{1.0 + g + a, Below::None}}});
        }
    }
    const auto data = tissue_data_set(study, tissue, prepare_tissue(tissue, study.time_unit));
    ASSERT_TRUE(data) << data.error();
    EXPECT_EQ(data->tissue, "kidney");
    EXPECT_EQ(data->gtot, 3);
    EXPECT_EQ(data->ntot, 6);
    // The indices count from 1, animal first and then time point: animal 2 at the third time point
    // has g = 2 and a = 1, so 1 + 2 + 1 = 4.
    EXPECT_EQ(data->conc[2][3], 4.0);
    const auto back = data_set_tissue(*data, 0.5);
    ASSERT_TRUE(back);
    // Whole samples are compared, so names and times must come back along with the values; the
    // names were made by place_name from time point and animal, both counted from 1.
    EXPECT_EQ(back->samples, tissue.samples);

    // Takes away the second animal at time 4. A data set holds at most 15 animals per time point
    // where a study file holds 100, so a tissue that is valid in a study may still be refused
    // here.
    tissue.samples.resize(5);
    const auto small = tissue_data_set(study, tissue, prepare_tissue(tissue, study.time_unit));
    ASSERT_FALSE(small);
    EXPECT_EQ(small.error(), "1 animals at time 4 hours (a \".qv\" file holds 2 to 15)");
}

}  // namespace
}  // namespace dalcor::study
