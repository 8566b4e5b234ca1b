// `dalcor-cli include`: an exclusion taken back, the tissue's data as they were before it.
#include "cli/commands.h"
#include "cli/studyedit.h"

namespace dalcor::cli {

namespace {

constexpr CommandHelp kHelp{
    "include", "FILE.dalcor --tissue T (--animal ID | --time T)",
    "Take back the exclusion of an animal or a time point of a tissue: the study file is then\n"
    "as it was before `exclude`.",
    "      --tissue T     the tissue\n"
    "      --animal ID    the animal excluded, by its identifier\n"
    "      --time T       the time point excluded, in the study's time unit\n"};

}  // namespace

int include_command(const CommandLine& line) {
    StudyEditTexts texts;
    return edit_study_file(line, kHelp, "dalcor-cli include: ", false, study::remove_exclusion,
                           texts);
}

}  // namespace dalcor::cli
