/*
 * Handles the command line without Qt, so that help, version and usage errors can be answered
 * before a QApplication exists. answer_information_options prints and supplies an exit status, or
 * lets the start go on. without_qt_options leaves out the options Qt would take for itself, so
 * that the rest can be checked as the program's own arguments. Both skip argv[0] and leave argv
 * unchanged.
 */
#include "startoptions.h"

#include <algorithm>
#include <array>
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

// QGuiApplication's and QApplication's options, each with one dash or two.
constexpr std::array<std::string_view, 17> kQtOptionsWithValue{"platform",
                                                               "platformpluginpath",
                                                               "platformtheme",
                                                               "plugin",
                                                               "qwindowgeometry",
                                                               "qwindowtitle",
                                                               "qwindowicon",
                                                               "style",
                                                               "stylesheet",
                                                               "session",
                                                               "display",
                                                               "geometry",
                                                               "title",
                                                               "name",
                                                               "visual",
                                                               "ncols",
                                                               "cmap"};
// These take no value. A name moved between the two lists changes whether the argument after it is
// dropped as well.
constexpr std::array<std::string_view, 6> kQtSwitches{"reverse", "nograb",      "dograb",
                                                      "sync",    "widgetcount", "testability"};

// The lists differ in length and so in type, which is why the parameter is left open.
bool is_one_of(std::string_view name, auto const& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Returns the arguments in their order without Qt's options. From "-platform offscreen study.qv"
// only "study.qv" is left, and "--style=fusion study.qv" gives the same.
std::vector<std::string> without_qt_options(int argc, const char* const* argv) {
    std::vector<std::string> kept;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // File names, empty arguments and a lone "-" are kept as they are. The length is tested
        // first because the code below looks at the second character.
        if (options_ended || argument.size() < 2 || argument[0] != '-') {
            options_ended = options_ended || argument == "--";
            kept.emplace_back(argument);
            continue;
        }
        std::string_view name = argument.substr(argument[1] == '-' ? 2 : 1);
        const auto equals = name.find('=');
        const bool has_value = equals != std::string_view::npos;
        // Without an equals sign the position is npos, and substr then keeps the whole name.
        name = name.substr(0, equals);
        // Dropped only in the form with an equals sign; without one it is kept like an unknown
        // option.
        if (name == "qmljsdebugger" && has_value) {
            continue;
        }
        if (is_one_of(name, kQtOptionsWithValue)) {
            // The value is the next argument unless it was joined with an equals sign. An option
            // that ends the line has nothing after it to skip and is dropped alone.
            if (!has_value && i + 1 < argc) {
                ++i;  // the value
            }
            continue;
        }
        // A switch written with a value, such as "-sync=1", does not count as Qt's and is kept.
        if (!has_value && is_one_of(name, kQtSwitches)) {
            continue;
        }
        // Options not in the lists stay in the result, so that the check of the program's own
        // arguments can judge them.
        kept.emplace_back(argument);
    }
    return kept;
}

// Looks through all the arguments, so "study.qv --help" prints the help too. The first of the two
// options decides: "--version --help" prints only the version. An empty result tells the caller to
// carry on with the start.
std::optional<int> answer_information_options(int argc, const char* const* argv,
                                              std::ostream& out) {
    for (int i = 1; i < argc; ++i) {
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
