/*
 * Analyses one study and puts out its report. The command line is turned into option texts, a
 * StudyOptions made from them drives the analysis that fills one AppState, and print_report then
 * draws from that state. Each step returns its own exit status and ends the command, so output
 * starts only after all the checks have passed.
 */
#include <string>

#include "cli/cli.h"
#include "cli/commandinput.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/options.h"
#include "cli/printoutput.h"
#include "cli/readandanalyse.h"
#include "print/printdocuments.h"
#include "print/printguards.h"

namespace dalcor::cli {

namespace {

constexpr std::string_view kOptions =
    "      --mrl X        maximum residue limit (above 0); required\n"
    "      --tmax T       end of the withdrawal-time search (default 50, at most\n"
    "                     100000)\n"
    "      --percentile P percentile the tolerance limit covers: 95 (default) or 99\n";

// Must stay defined before kHelp, whose initialiser reads it: objects in one file are initialised
// in order of definition.
const std::string kOptionsHelp = std::string(kOptions) + std::string(kPrintOptionsHelp);

const CommandHelp kHelp{
    "report",
    "FILE.qv --mrl X [--factor F] [--tmax T] [--percentile 95|99] (--pdf OUT.pdf | --text)",
    "Analyse a \".qv\" file and print the analysis report, as \"print report\" does.",
    kOptionsHelp};

}  // namespace

int report_command(const CommandLine& line) {
    PrintOptions options;
    std::optional<std::string> mrl_text, tmax_text, percentile;
    std::vector<Option> parsed = print_options(options);
    // These entries point at the locals above, so an option that is not given leaves its optional
    // empty.
    parsed.insert(parsed.end(),
                  {{"--mrl", &mrl_text}, {"--tmax", &tmax_text}, {"--percentile", &percentile}});
    if (const auto status = parse_arguments(parsed, line, kHelp, kPrefix)) {
        return *status;
    }
    if (const int status = check_print_options(options); status != kExitOk) {
        return status;
    }
    AppState state;
    const StudyOptions study{options.files, mrl_text, options.factor, tmax_text, percentile};
    if (const int status = read_and_analyse(study, state); status != kExitOk) {
        return status;
    }
    // A refusal is known only once the analysis has run.
    if (const auto refusal = report_refusal(state)) {
        complain(kPrefix, refusal->text);
        return kExitRunStopped;
    }
    return output_document(line, options, [&state](PrintLayout& out) { print_report(state, out); });
}

}  // namespace dalcor::cli
