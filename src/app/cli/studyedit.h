#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "data/expected.h"
#include "data/study/exclusioncommands.h"
#include "data/study/study.h"

// What `exclude` and `include` share: a study file changed in place by one command on its tissue.
namespace dalcor::cli {

struct StudyEditTexts {
    std::vector<std::string> files;
    std::optional<std::string> tissue, animal, time, assay, sample, reason;
};

// FILE.dalcor, --tissue, --animal and --time (and --reason for `exclude`).
std::vector<Option> study_edit_options(StudyEditTexts& texts, bool with_reason);

using StudyEdit =
    std::function<Expected<void>(study::Study&, const std::string&, const study::ExclusionTarget&)>;

// Parses the arguments, reads the study, applies `edit` to it and writes it back atomically; a
// refused edit changes nothing. Returns the exit status.
int edit_study_file(const CommandLine& line, const CommandHelp& help, std::string_view prefix,
                    bool with_reason, const StudyEdit& edit, StudyEditTexts& texts);

}  // namespace dalcor::cli
