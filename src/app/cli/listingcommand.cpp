/*
 * Prints the data listing of one data file. The arguments are parsed and checked before the file
 * is read, then the factor is put into the loaded state, and the listing is built into a
 * PrintLayout that leaves as text or PDF. The first step that fails says why and ends the command
 * with its exit status, so nothing is printed once listing_refusal has given a reason.
 */
#include "cli/cli.h"
#include "cli/commandinput.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/options.h"
#include "cli/printoutput.h"
#include "data/commands/commandlinecommands.h"
#include "data/messages.h"
#include "print/printdocuments.h"
#include "print/printguards.h"

namespace dalcor::cli {

namespace {

constexpr CommandHelp kHelp{"listing", "FILE.qv [--factor F] (--pdf OUT.pdf | --text)",
                            "Print the data listing of a \".qv\" file, as \"print file\" does.",
                            kPrintOptionsHelp};

}  // namespace

int listing_command(const CommandLine& line) {
    PrintOptions options;
    if (const auto status = parse_arguments(print_options(options), line, kHelp, kPrefix)) {
        return *status;
    }
    if (const int status = check_print_options(options); status != kExitOk) {
        return status;
    }
    int status = kExitOk;
    // An empty factor with status still kExitOk means that --factor was not given; a bad value is
    // told apart only through status.
    const auto factor =
        positive_option("factor", options.factor, messages::kFactorNotPositive, 1e300, status);
    if (status != kExitOk) {
        return status;
    }

    AppState state;
    // check_print_options has let exactly one file through, so front() has an element.
    if (!load_or_complain(options.files.front(), state)) {
        return kExitFile;
    }
    RunSettings settings;
    settings.factor = factor;
    apply_run_settings(state, settings);
    if (const auto refusal = listing_refusal(state)) {
        complain(kPrefix, refusal->text);
        return kExitRunStopped;
    }
    return output_document(line, options,
                           [&state](PrintLayout& out) { print_listing(state, out); });
}

}  // namespace dalcor::cli
