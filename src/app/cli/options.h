#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/commandline.h"

// Option parsing and help texts shared by the sub-commands. The commands describe their options
// as a table; only options.cpp knows the parser (CLI11) that reads them.
namespace dalcor::cli {

// The texts of a sub-command's --help, in the layout of the usual GNU tools.
struct CommandHelp {
    std::string_view name;         // "analyse"
    std::string_view usage;        // what follows "dalcor-cli analyse" in the usage line
    std::string_view description;  // one or two sentences
    std::string_view options;      // one line an option, "  --json   print ..."
};

// The texts of an option that may be given more than once ("--mrl liver=0.5 --mrl kidney=1"),
// in the order given; each occurrence takes exactly one word.
struct RepeatedText {
    std::vector<std::string>* texts;
};

// One option of a sub-command and where its value goes: a text (absent unless given), a flag,
// a whole number, the texts of a repeated option, or, for a name without dashes, the positional
// words.
struct Option {
    std::string_view name;  // "--mrl", or "FILE.qv" for the positional words
    std::variant<std::optional<std::string>*, bool*, int*, std::vector<std::string>*, RepeatedText>
        target;
};

// Parses the sub-command's arguments into the targets of `options`; adds -h/--help itself. Words
// with one dash ("-mrl") are read as long options, as they always were. Returns nothing when the
// command is to go on; else the exit status after printing the help (0) or the error with the usage
// line (64), each error prefixed with `error_prefix`.
std::optional<int> parse_arguments(std::span<const Option> options, const CommandLine& line,
                                   const CommandHelp& help, std::string_view error_prefix);

// The usage line of a sub-command ("usage: dalcor-cli show FILE.qv [--json]").
std::string usage_line(const CommandHelp& help);

// A number option's text in the C locale, whatever the user's locale. Text with a group
// separator ("1,500", which the program's own entry rule would read as 1.5) is refused rather
// than read either way, as is anything that is no finite number.
std::optional<double> option_number(std::string_view text);

}  // namespace dalcor::cli
