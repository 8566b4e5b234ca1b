/*
 * Carries out one change to a study file in place, with the change itself passed in as a function.
 * The option texts are checked first, so a faulty command line never touches the file; then the
 * file is locked, read, parsed, edited in memory and put back. Each step that fails complains and
 * returns at once, so the file is replaced only after the edit succeeded. The caller owns the
 * StudyEditTexts, which the options point into and which keeps the parsed texts.
 */
#include "cli/studyedit.h"

#include <filesystem>

#include "cli/cli.h"
#include "cli/console.h"
#include "data/filechange.h"
#include "data/filereader.h"
#include "data/study/audittrail.h"
#include "data/study/exclusioncommands.h"
#include "data/study/studyfile.h"

namespace dalcor::cli {

namespace {

// The animal or the time point the options name; the usage error when they name both or none.
std::optional<std::string> read_target(const StudyEditTexts& texts,
                                       study::ExclusionTarget& target) {
    if (!texts.tissue) {
        return "--tissue T is needed";
    }
    // --sample stands alone because the target it leads to replaces the whole of `target` later;
    // an animal, time or assay beside it would be silently lost.
    if (texts.sample) {
        if (texts.animal || texts.time || texts.assay) {
            return "give --sample ID alone, or --animal ID [--assay N], or --time T";
        }
        return std::nullopt;  // the animal and assay are known once the study is read
    }
    // Equal means both given or both absent, so one comparison refuses the two wrong cases.
    if (texts.animal.has_value() == texts.time.has_value()) {
        return "give either --animal ID or --time T";
    }
    target.animal = texts.animal;
    if (texts.assay) {
        const auto number = option_number(*texts.assay);
        if (!texts.animal) {
            return "--assay N needs --animal ID";
        }
        // The range is tested before the cast, so the cast to int cannot overflow. The cast then
        // finds fractions: 2.5 becomes 2, which differs from 2.5 and is refused. Writing the range
        // as a negation refuses NaN as well.
        if (!number || !(*number >= 1 && *number <= study::kMaxAssaysPerAnimal) ||
            *number != static_cast<int>(*number)) {
            return "--assay needs the number of one of the animal's assays, from 1, not \"" +
                   visible(*texts.assay) + "\"";
        }
        target.assay = static_cast<int>(*number);
    }
    if (texts.time) {
        target.time = option_number(*texts.time);
        if (!target.time) {
            return "--time needs a number, not \"" + visible(*texts.time) + "\"";
        }
    }
    return std::nullopt;
}

}  // namespace

// The options hold pointers into `texts`, so it must outlive them.
std::vector<Option> study_edit_options(StudyEditTexts& texts, bool with_reason) {
    std::vector<Option> options = {{"FILE.dalcor", &texts.files}, {"--tissue", &texts.tissue},
                                   {"--animal", &texts.animal},   {"--time", &texts.time},
                                   {"--assay", &texts.assay},     {"--sample", &texts.sample}};
    if (with_reason) {
        options.push_back({"--reason", &texts.reason});
    }
    return options;
}

int edit_study_file(const CommandLine& line, const CommandHelp& help, std::string_view prefix,
                    bool with_reason, const StudyEdit& edit, StudyEditTexts& texts) {
    const std::vector<Option> options = study_edit_options(texts, with_reason);
    if (const auto status = parse_arguments(options, line, help, prefix)) {
        return *status;
    }
    // The first error found is the one reported: target, then file count, then reason.
    study::ExclusionTarget target;
    std::optional<std::string> error = read_target(texts, target);
    if (!error && texts.files.size() != 1) {
        error = "expected 1 file";
    }
    if (!error && with_reason && !texts.reason) {
        error = "--reason TEXT is needed";
    }
    if (error) {
        complain(prefix, *error + "\n" + usage_line(help));
        return kExitUsage;
    }
    const std::filesystem::path path(texts.files[0]);
    // Held from the reading to the writing, so that a second change made meanwhile waits and
    // then reads this one's file: neither is lost.
    const auto lock = lock_file(path);
    if (!lock) {
        complain(prefix, visible(texts.files[0]) + ": " + lock.error());
        return kExitFile;
    }
    // The bytes are kept after parsing because the stamp for the replacement is taken from them.
    const auto bytes = read_file_bytes(path, study::kMaxStudyFileBytes);
    // A read failure is turned into the same Expected as a parse failure, so one branch reports
    // both.
    auto study = bytes ? study::parse_study_text(*bytes)
                       : Expected<study::Study>(unexpected(bytes.error().reason));
    if (!study) {
        complain(prefix, visible(texts.files[0]) + ": " + visible(study.error()));
        return kExitFile;
    }
    if (texts.sample) {
        const auto found = study::sample_target(*study, *texts.tissue, *texts.sample);
        if (!found) {
            complain(prefix, visible(texts.files[0]) + ": " + visible(found.error()));
            return kExitUsage;
        }
        target = *found;
    }
    // Runs on the study as it was read, before the edit alters it.
    study::note_record_findings(*study);
    // A refused edit leaves before the write. The status is that of a usage error, as the
    // arguments did not suit this study.
    if (const auto edited = edit(*study, *texts.tissue, target); !edited) {
        complain(prefix, visible(texts.files[0]) + ": " + visible(edited.error()));
        return kExitUsage;
    }
    // The stamp is of the bytes that were edited, not of a fresh read, so it stands for the very
    // content this change was built on.
    const auto written =
        replace_unchanged_file(path, stamp_of(*bytes), study::study_file_text(*study));
    if (!written) {
        complain(prefix, visible(texts.files[0]) + ": " + written.error());
        return kExitFile;
    }
    return kExitOk;
}

}  // namespace dalcor::cli
