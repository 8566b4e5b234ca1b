// `dalcor-cli exclude`: an animal or a time point of a tissue left out, with the reason on record.
#include <chrono>
#include <cstdio>
#include <ctime>

#include "cli/commands.h"
#include "cli/studyedit.h"

namespace dalcor::cli {

namespace {

constexpr CommandHelp kHelp{
    "exclude",
    "FILE.dalcor --tissue T (--animal ID [--assay N] | --sample ID | --time T) --reason TEXT",
    "Leave one animal or one time point out of a tissue's analysis. The study file keeps the\n"
    "exclusion with its reason and today's date, and every report lists it; `include` takes\n"
    "it back.",
    "      --tissue T     the tissue\n"
    "      --animal ID    the animal to leave out, by its identifier\n"
    "      --assay N      only the animal's Nth assay (1 for its first); its mean then uses\n"
    "                     its other assays\n"
    "      --sample ID    the assay of the sample the laboratory's file named so (its sample\n"
    "                     column)\n"
    "      --time T       the time point to leave out, in the study's time unit\n"
    "      --reason TEXT  why; required\n"};

// Today as YYYY-MM-DD, in the local time zone the assessor works in.
std::string today() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    if (const std::tm* t = std::localtime(&now)) {
        local = *t;
    }
    char text[40];  // room for any int the fields could hold
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return text;
}

}  // namespace

int exclude_command(const CommandLine& line) {
    StudyEditTexts texts;
    return edit_study_file(
        line, kHelp, "dalcor-cli exclude: ", true,
        [&](study::Study& study, const std::string& tissue, const study::ExclusionTarget& target) {
            return study::add_exclusion(study, tissue, target, *texts.reason, today());
        },
        texts);
}

}  // namespace dalcor::cli
