// `dalcor-cli include`: an exclusion taken back, the tissue's data as they were before it.
#include "cli/commands.h"
#include "cli/studyedit.h"

namespace dalcor::cli {

namespace {

// The target is named with the same options as in `exclude`, so an exclusion can be taken back by
// repeating its command line with the new reason.
constexpr CommandHelp kHelp{
    "include",
    "FILE.dalcor --tissue T (--animal ID [--assay N] | --sample ID | --time T) --reason TEXT",
    "Take back the exclusion of an animal or a time point of a tissue: its analysis is then\n"
    "as it was before `exclude`, and the study's audit trail keeps both entries.",
    "      --tissue T     the tissue\n"
    "      --animal ID    the animal excluded, by its identifier\n"
    "      --assay N      the animal's assay excluded, by its number\n"
    "      --sample ID    the assay of the sample the laboratory's file named so (its sample\n"
    "                     column)\n"
    "      --time T       the time point excluded, in the study's time unit\n"
    "      --reason TEXT  why; required\n"};

}  // namespace

int include_command(const CommandLine& line) {
    StudyEditTexts texts;
    // edit_study_file gets both the callback and `texts`, which the callback captures by
    // reference; the two therefore share one object that lives until the call returns.
    return edit_study_file(
        line, kHelp, "dalcor-cli include: ", true,
        [&](study::Study& study, const std::string& tissue, const study::ExclusionTarget& target) {
            // Dereferencing the reason relies on edit_study_file having filled it in before it
            // calls back.
            return study::remove_exclusion(study, tissue, target, *texts.reason);
        },
        texts);
}

}  // namespace dalcor::cli
