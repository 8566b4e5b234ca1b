/*
 * Runs the validate command and turns its outcome into text and an exit status. validate_command
 * parses the options, builds the record for the running installation and hands it to
 * report_validation, which prints it. The parsing and reporting steps stand apart so that another
 * program can put its own record between them.
 */
#include "cli/validatecommand.h"

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/options.h"
#include "cli/version.h"

namespace dalcor::cli {

namespace {

// The same text serves the help and, through usage_line, the message for an empty --pdf name.
constexpr CommandHelp kHelp{
    "validate", "[--pdf OUT.pdf] [--json]",
    "Check the installation (version, build, libraries, the SHA-256 of every installed\n"
    "file against the manifest, the reference files against the digests built into\n"
    "dalcor-cli, no unlisted file in its folders, and dpkg --verify for the package) and run\n"
    "every reference case, comparing each figure with its expected value (figure paths count\n"
    "array places from 1); ends with a summary line. Exit status 0 when all pass, 1 when any\n"
    "fails.",
    "      --pdf OUT.pdf  also write the validation record as a PDF/A-1b file\n"
    "      --json         print the record as one JSON object\n"};

}  // namespace

std::optional<int> parse_validate_options(const CommandLine& line, ValidateOptions& options) {
    const Option table[] = {{"--pdf", &options.pdf}, {"--json", &options.json}};
    if (const auto status = parse_arguments(table, line, kHelp, kPrefix)) {
        return status;
    }
    // An option not given is nullopt, so an empty string here means that --pdf was given with an
    // empty name.
    if (options.pdf && options.pdf->empty()) {
        complain(kPrefix, "--pdf needs a file name\n" + usage_line(kHelp));
        return kExitUsage;
    }
    return std::nullopt;
}

int report_validation(const ValidationRecord& record, const ValidateOptions& options) {
    const std::string text = options.json ? validation_json(record) : validation_text(record);
    // The write is tested before the outcome: a record that could not be written gives kExitFile
    // even when its checks all passed.
    if (!write_out(text)) {
        return kExitFile;
    }
    return record.pass ? kExitOk : kExitRunStopped;
}

int validate_command(const CommandLine& line) {
    ValidateOptions options;
    // A status here also covers a help request, so returning it ends the command before any check
    // runs.
    if (const auto status = parse_validate_options(line, options)) {
        return *status;
    }
    // Qt is loaded only by the PDF part (which names the Qt it loaded); here, the one it links.
    return report_validation(
        make_validation_record(running_layout(),
                               {{"Qt", std::string(kQtVersion) + " (linked by the PDF part)"}}),
        options);
}

}  // namespace dalcor::cli
