/*
 * Picks the command named by the first argument and runs it, or answers --help and --version
 * itself. The command table serves both the lookup and the usage text, so a command added there
 * shows up in both. The exit status comes back through run, which puts the guards against failures
 * in place before any command starts.
 */
#include "cli/cli.h"

#include <string>
#include <string_view>
#include <vector>

#include "cli/commandtable.h"
#include "cli/console.h"
#include "cli/memoryfailure.h"
#include "cli/pdfpart.h"
#include "cli/version.h"
#include "data/atomicfile.h"

namespace dalcor::cli {

namespace {

std::string usage_text() {
    std::string text =
        "Usage: dalcor-cli COMMAND [OPTION]... FILE...\n"
        "Residue depletion studies from \".qv\" files, without windows.\n\n"
        "Commands:\n";
    for (const Command& command : commands()) {
        text.append("  ").append(command.name).append(" ").append(command.synopsis).append("\n");
    }
    text.append(
        "\n"
        "  -h, --help     display this help and exit\n"
        "      --version  output version information and exit\n\n"
        "'dalcor-cli COMMAND --help' describes one command.\n"
        "Exit status: 0 done, 1 the analysis stopped with a message, 2 a file that\n"
        "cannot be read or written, 64 a usage error.\n");
    return text;
}

std::string version_text() {
    return std::string("dalcor-cli ") + kVersion +
           "\n"
           "Copyright (C) 2026 the dalcor developers.\n"
           "This is free software; see the licence that comes with dalcor for copying conditions.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

const Command* find_command(std::string_view name) {
    for (const Command& command : commands()) {
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}

// Output that could not be written turns even --help into a failure with the file status.
int print(const std::string& text) {
    if (!write_out(text)) {
        complain(kPrefix, "standard output cannot be written");
        return kExitFile;
    }
    return kExitOk;
}

int run_command(int argc, char** argv) {
    // Without arguments the name is empty: no command is reported as unknown, but the usage text
    // still goes to complain and the status is that of a usage error.
    const std::string name = argc > 1 ? argv[1] : "";
    if (name == "--help" || name == "-h") {
        return print(usage_text());
    }
    if (name == "--version") {
        return print(version_text());
    }
    const Command* command = find_command(name);
    if (!command) {
        if (!name.empty()) {
            complain(kPrefix, "unknown command \"" + name + "\"");
        }
        const std::string usage = usage_text();
        // The final newline is cut off, as the other messages given to complain carry none.
        complain("", std::string_view(usage).substr(0, usage.size() - 1));
        return kExitUsage;
    }
    CommandLine line;
    // A non-empty name that matched came from argv[1], so argc is at least 2 and the range is at
    // worst empty.
    line.args.assign(argv + 2, argv + argc);
    if (needs_pdf_part(*command, line.args)) {
        return run_in_pdf_part(std::string(command->name), line.args);
    }
    return command->run(line);
}

}  // namespace

int run(int argc, char** argv) {
    prepare_file_writing();
    end_cleanly_on_memory_failure(kPrefix);
    return run_guarded(kPrefix, [&] { return run_command(argc, argv); });
}

}  // namespace dalcor::cli
