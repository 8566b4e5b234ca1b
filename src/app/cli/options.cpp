/*
 * Translates a table of options into a CLI11 parser, runs it and reports refusals in the program's
 * own wording. parse_arguments binds each target by pointer, normalises single-dash words with
 * long_form and hands any CLI::ParseError to parse_error_text, which works from the type of the
 * exception and the wording of its message. Number options are taken as text and read later by
 * option_number, so that their rules do not depend on the parser or the locale.
 */
#include "cli/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <vector>

#include "cli/cli.h"
#include "cli/console.h"

namespace dalcor::cli {

namespace {

// "-mrl" becomes "--mrl"; "-h", "-5" and "--mrl" stay.
std::string long_form(const std::string& arg) {
    const bool single_dash_word = arg.size() > 2 && arg[0] == '-' && arg[1] != '-' &&
                                  std::isalpha(static_cast<unsigned char>(arg[1]));
    return single_dash_word ? "-" + arg : arg;
}

std::string help_text(const CommandHelp& help) {
    std::string text = "Usage: dalcor-cli ";
    text.append(help.name).append(" ").append(help.usage).append("\n");
    text.append(help.description).append("\n\n");
    text.append(help.options);
    text.append(
        "  -h, --help         display this help and exit\n\n"
        "Exit status: 0 done, 1 the analysis stopped with a message, 2 a file that\n"
        "cannot be read or written, 64 a usage error.\n");
    return text;
}

// CLI11's refusal in the program's own words: "unknown option "--pdfs"", "--mrl is given more
// than once", "--mrl needs a value".
std::string parse_error_text(const CLI::ParseError& error, CLI::App& app,
                             const std::vector<std::string>& args) {
    const std::string what = error.what();
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        const std::vector<std::string> extras = app.remaining();
        // Searching the words in their given order, rather than taking the front of `extras`,
        // makes the result independent of the order in which CLI11 lists them.
        for (const std::string& arg : args) {  // the first of them as given
            if (std::find(extras.begin(), extras.end(), arg) != extras.end()) {
                return (arg.starts_with("-") ? "unknown option \"" : "unexpected argument \"") +
                       visible(arg) + "\"";
            }
        }
    }
    if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr) {
        // "Could not convert: --width = abc": the options CLI11 converts are whole numbers.
        const std::size_t start = what.find(": ");
        // In the example the name lies between ": " and " = " and the rejected word after it,
        // which gives: --width needs a whole number, not "abc". A message of another shape falls
        // through to the general handling below.
        const std::size_t equals = what.find(" = ");
        if (start != std::string::npos && equals != std::string::npos && equals > start) {
            return visible(what.substr(start + 2, equals - start - 2)) +
                   " needs a whole number, not \"" + visible(what.substr(equals + 3)) + "\"";
        }
    }
    // Without a colon find gives npos and `name` becomes the whole message; the flag case below
    // therefore cuts at the first blank instead.
    const std::size_t colon = what.find(": ");
    const std::string name = visible(what.substr(0, colon));
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        // These tests depend on the English wording of CLI11's messages. If a new version of the
        // library words them differently, the message falls through to the plain text at the end.
        if (what.find("At Most") != std::string::npos) {
            return name + " is given more than once";
        }
        if (what.find(" required ") != std::string::npos &&
            what.find(" missing") != std::string::npos) {
            return name + " needs a value";
        }
        if (what.find("disallowed flag override") != std::string::npos) {
            return visible(what.substr(0, what.find(' '))) + " takes no value";
        }
    }
    std::string text = visible(what);
    // The capital is lowered only before a character above 'Z', such as a small letter: "Could"
    // becomes "could", but a word in capitals such as "PDF" stays.
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && (text.size() < 2 || text[1] > 'Z')) {
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    }
    return text;
}

}  // namespace

std::string usage_line(const CommandHelp& help) {
    std::string text = "usage: dalcor-cli ";
    text.append(help.name).append(" ").append(help.usage);
    return text;
}

std::optional<int> parse_arguments(std::span<const Option> options, const CommandLine& line,
                                   const CommandHelp& help, std::string_view error_prefix) {
    CLI::App app;
    for (const Option& option : options) {
        const std::string name(option.name);
        std::visit(
            [&](auto target) {
                if constexpr (std::is_same_v<decltype(target), bool*>) {
                    app.add_flag(name, *target);
                } else if constexpr (std::is_same_v<decltype(target), RepeatedText>) {
                    // One word an occurrence, so that a file name after "--mrl T=X" stays a
                    // file; every occurrence kept.
                    app.add_option(name, *target.texts)
                        ->expected(1)
                        ->allow_extra_args(false)
                        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
                } else {
                    app.add_option(name, *target);
                }
            },
            option.target);
    }
    // Removes CLI11's built-in help option, which would end the parse with an exception and print
    // CLI11's own layout. The plain flag below only sets wants_help.
    app.set_help_flag();
    bool wants_help = false;
    app.add_flag("-h,--help", wants_help);
    std::vector<std::string> args;
    args.reserve(line.args.size());
    bool options_end = false;
    for (const std::string& arg : line.args) {
        // From "--" on the words are left alone, so that a file named "-data" does not turn into
        // "--data".
        options_end = options_end || arg == "--";
        args.push_back(options_end ? arg : long_form(arg));
    }
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes the last first
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        // Help that was recognised before the refusal wins over the error, so the mistake is not
        // reported.
        if (wants_help) {
            write_out(help_text(help));
            return kExitOk;
        }
        std::string text = parse_error_text(error, app, args);
        text.append("\n").append(usage_line(help));
        complain(error_prefix, text);
        return kExitUsage;
    }
    if (wants_help) {
        return write_out(help_text(help)) ? kExitOk : kExitFile;
    }
    return std::nullopt;
}

std::optional<double> option_number(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    // std::from_chars takes no leading plus, so one is dropped: "+5" reads as 5. "+-5" and "++5"
    // keep theirs and are refused.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "1,500" stops at the comma and is refused. The finite test
    // is needed because std::from_chars also reads "inf" and "nan"; "1e999" already fails with a
    // range error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace dalcor::cli
