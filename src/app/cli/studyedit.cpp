/*
 * Carries out one change of a study file for several commands: option texts become a target, the
 * study is read, the caller's edit changes it in memory, and the result goes back to the same
 * path. Each step runs only if the one before succeeded, so the file is written only after an
 * accepted edit.
 */
#include "cli/studyedit.h"

#include <filesystem>

#include "cli/cli.h"
#include "cli/console.h"
#include "data/study/studyfile.h"

namespace dalcor::cli {

namespace {

// The animal or the time point the options name; the usage error when they name both or none.
std::optional<std::string> read_target(const StudyEditTexts& texts,
                                       study::ExclusionTarget& target) {
    if (!texts.tissue) {
        return "--tissue T is needed";
    }
    // True when both are given and when neither is, so exactly one passes.
    if (texts.animal.has_value() == texts.time.has_value()) {
        return "give either --animal ID or --time T";
    }
    target.animal = texts.animal;
    if (texts.time) {
        target.time = option_number(*texts.time);
        if (!target.time) {
            return "--time needs a number, not \"" + visible(*texts.time) + "\"";
        }
    }
    return std::nullopt;
}

}  // namespace

// The options hold pointers into `texts`, which must stay in place until the arguments are parsed.
std::vector<Option> study_edit_options(StudyEditTexts& texts, bool with_reason) {
    std::vector<Option> options = {{"FILE.dalcor", &texts.files},
                                   {"--tissue", &texts.tissue},
                                   {"--animal", &texts.animal},
                                   {"--time", &texts.time}};
    if (with_reason) {
        options.push_back({"--reason", &texts.reason});
    }
    return options;
}

// The caller owns `texts`, so its `edit` can read the reason from there once parsing has filled it
// in.
int edit_study_file(const CommandLine& line, const CommandHelp& help, std::string_view prefix,
                    bool with_reason, const StudyEdit& edit, StudyEditTexts& texts) {
    const std::vector<Option> options = study_edit_options(texts, with_reason);
    if (const auto status = parse_arguments(options, line, help, prefix)) {
        return *status;
    }
    study::ExclusionTarget target;
    // Only the first error found is kept, in the order target, file count, reason.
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
    auto study = study::read_study_file(path);
    if (!study) {
        complain(prefix, visible(texts.files[0]) + ": " + study.error());
        return kExitFile;
    }
    // A refusal by `edit` counts as a usage error, unlike a file that cannot be read or written.
    // The dereference of the tissue is valid because read_target has refused a missing one.
    if (const auto edited = edit(*study, *texts.tissue, target); !edited) {
        complain(prefix, visible(texts.files[0]) + ": " + edited.error());
        return kExitUsage;
    }
    if (const auto written = study::write_study_file(path, *study); !written) {
        complain(prefix, visible(texts.files[0]) + ": " + written.error());
        return kExitFile;
    }
    return kExitOk;
}

}  // namespace dalcor::cli
