/*
 * Takes a command from its parsed options to a finished analysis in `state`. read_and_analyse
 * checks the settings before it opens the file, so a usage error is reported without any reading;
 * it then loads the data, applies the settings and runs the analysis, each step needing the one
 * before.
 */
#include "cli/readandanalyse.h"

#include "analysis/run.h"
#include "cli/cli.h"
#include "cli/commandinput.h"
#include "cli/console.h"
#include "cli/printoutput.h"
#include "data/commands/commandlinecommands.h"
#include "data/limits.h"
#include "data/messages.h"

namespace dalcor::cli {

std::vector<Option> study_options(StudyOptions& options) {
    return {{"FILE.qv", &options.files},
            {"--mrl", &options.mrl},
            {"--factor", &options.factor},
            {"--tmax", &options.tmax},
            {"--percentile", &options.percentile}};
}

int read_and_analyse(const StudyOptions& options, AppState& state) {
    if (options.files.size() != 1) {
        complain(kPrefix, "give exactly one data file");
        return kExitUsage;
    }
    // Shared by the three checks, so that every bad number is reported before the command gives
    // up.
    int status = kExitOk;
    const auto factor =
        positive_option("factor", options.factor, messages::kFactorNotPositive, 1e300, status);
    const auto mrl = positive_option("mrl", options.mrl, messages::kMrlNotPositive, 1e300, status);
    const auto tmax =
        positive_option("tmax", options.tmax, messages::kTmaxNotPositive, kMaxTmax, status);
    if (status != kExitOk) {
        return status;
    }
    if (!mrl) {
        complain(kPrefix, "--mrl X is needed");
        return kExitUsage;
    }
    if (options.percentile && *options.percentile != "95" && *options.percentile != "99") {
        complain(kPrefix, "--percentile is 95 or 99, not \"" + *options.percentile + "\"");
        return kExitUsage;
    }
    if (!load_or_complain(options.files.front(), state)) {
        return kExitFile;
    }
    // An absent percentile compares unequal to "99" and so means P95; other texts were refused
    // above.
    apply_run_settings(
        state, {factor, mrl, tmax, options.percentile == "99" ? Percentile::P99 : Percentile::P95});

    const RunOutcome run = run_analysis(state);
    // A message alone is no failure: unless the run was refused or aborted, it is printed and the
    // status stays kExitOk.
    if (run.message) {
        complain(kPrefix, run.message->text);
        if (run.kind == RunOutcome::Kind::Refused || run.kind == RunOutcome::Kind::Aborted) {
            return kExitRunStopped;
        }
    }
    return kExitOk;
}

}  // namespace dalcor::cli
