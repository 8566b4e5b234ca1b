/*
 * Answers the two options that only print text, and leaves every other command line to the normal
 * start. The arguments are scanned in order and the first match decides, so one call prints either
 * the help or the version, not both.
 */
#include "startoptions.h"

#include <string_view>

namespace dalcor {

namespace {

constexpr std::string_view kHelp =
    "Usage: dalcor [FILE.qv]\n"
    "  or:  dalcor OPTION\n"
    "Withdrawal times of veterinary medicines from residue depletion studies: the log-linear\n"
    "regression of residue concentrations on time, the time at which the one-sided upper\n"
    "tolerance limit falls below the MRL, and the tests of the regression's assumptions.\n"
    "\n"
    "The start window opens; \"Continue\" leads to the Results window, with FILE.qv loaded\n"
    "as \"open file\" loads it when one is given; a study (FILE.dalcor) opens in the study\n"
    "window.\n"
    "\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "The same analysis without windows: dalcor-cli(1).\n";

void print_version(std::ostream& out) {
    out << "dalcor " << DALCOR_VERSION << "\n"
        << "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace

std::optional<int> answer_information_options(int argc, const char* const* argv,
                                              std::ostream& out) {
    // Starts at 1 because argv[0] is the program's name. The option may stand anywhere: "dalcor
    // a.qv --version --help" prints the version and never reaches --help.
    for (int i = 1; i < argc; ++i) {
        // The view compares the characters, not the pointers, and the whole argument has to match:
        // "--help=all" is passed over.
        const std::string_view option = argv[i];
        if (option == "--help") {
            out << kHelp;
            return 0;
        }
        if (option == "--version") {
            print_version(out);
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace dalcor
