/*
 * Turns the arguments of the analyse command into an AnalyseRequest and a thread count, then hands
 * both to analyse_batch. The parser first gathers each option as raw text in Texts, and
 * read_request then converts and checks those texts in a fixed order, stopping at the first
 * refusal. Defaults live in AnalyseRequest and in the local jobs, and an option that was not given
 * leaves them untouched. No data file is opened until all settings have passed, so a bad option
 * ends the command with the usage status and no results.
 */
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "analysis/withdrawaltime.h"
#include "cli/analysebatch.h"
#include "cli/analyseoutput.h"
#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/options.h"
#include "data/messages.h"

namespace dalcor::cli {

namespace {

constexpr CommandHelp kHelp{
    "analyse", "FILE.qv... --mrl X [OPTION]...",
    "Analyse \".qv\" files as the \"Analyse\" command does and print the results. The text\n"
    "output puts a line \"==> FILE <==\" before each file's results, one file or many.\n"
    "--jsonl writes one JSON object a line (JSON Lines), each starting with \"file\", for any\n"
    "number of files; --json does so too with more than one file or with --jobs, and writes\n"
    "one object with the sensitivity for a single file without --jobs. A file that cannot\n"
    "be read gives a line with \"file\" and \"error\" and the run goes on.",
    "      --mrl X        maximum residue limit (above 0); required\n"
    "      --factor F     correction factor (default 1)\n"
    "      --tmax T       end of the withdrawal-time search (default 50, at most\n"
    "                     100000)\n"
    "      --percentile P percentile the tolerance limit covers: 95 (default) or 99\n"
    "      --json         print JSON: one object for one file, one a line for several files\n"
    "                     or with --jobs\n"
    "      --jsonl        print JSON Lines: one object a line, each with \"file\", always\n"
    "      --jobs N       analyse N files at once (default 1); the output keeps the order\n"};

constexpr std::string_view kError = "dalcor-cli analyse: ";
constexpr int kMaxJobs = 1024;

// The options as typed. An empty optional means the option was not given, which read_request must
// tell apart from a given value: --mrl is required, and the mere presence of --jobs changes the
// form of the output.
struct Texts {
    std::vector<std::string> files;
    std::optional<std::string> mrl, factor, tmax, percentile, jobs;
    bool json = false;
    bool jsonl = false;
};

// A number option into `value`; the message when it is no number.
std::optional<std::string> read_number(const char* name, const std::optional<std::string>& text,
                                       double& value) {
    // An absent option is no error: value keeps the default the caller put there.
    if (!text) {
        return std::nullopt;
    }
    const auto parsed = option_number(*text);
    if (!parsed) {
        return std::string("--") + name + " needs a number, not \"" + *text + "\"";
    }
    value = *parsed;
    return std::nullopt;
}

// Leaves jobs alone when the option is absent; otherwise accepts only a whole number within 1 to
// kMaxJobs.
std::optional<std::string> read_jobs(const std::optional<std::string>& text, int& jobs) {
    if (!text) {
        return std::nullopt;
    }
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, jobs);
    // from_chars stops at the first character it cannot use, so "8x" parses as 8 and only the
    // comparison of stop with end refuses it. It skips no blanks and takes no plus sign, and a
    // number too large for int comes back as an error.
    if (text->empty() || error != std::errc() || stop != end || jobs < 1 || jobs > kMaxJobs) {
        return "--jobs needs a whole number from 1 to " + std::to_string(kMaxJobs) + ", not \"" +
               *text + "\"";
    }
    return std::nullopt;
}

// The settings as the settings commands would take them; the refusal when they would not.
std::optional<std::string> read_request(const Texts& texts, AnalyseRequest& request, int& jobs) {
    if (texts.files.empty()) {
        return "expected at least 1 file\n" + usage_line(kHelp);
    }
    // The form of the output never hangs on how many files a pattern matched: text always has
    // its header lines, --jsonl always gives JSON Lines; only --json of one file without --jobs
    // gives the single object.
    request.json = texts.json || texts.jsonl;
    // With --json, "a.qv" alone gives batch false, while "a.qv --jobs 1" or two files give true.
    request.batch = !request.json || texts.jsonl || texts.files.size() > 1 || texts.jobs;
    if (!texts.mrl) {
        return "--mrl is required\n" + usage_line(kHelp);
    }
    // The list is built before the loop starts, so all four texts are converted and the first
    // error in this order is the one reported.
    for (const auto& error :
         {read_number("mrl", texts.mrl, request.mrl),
          read_number("factor", texts.factor, request.factor),
          read_number("tmax", texts.tmax, request.tmax), read_jobs(texts.jobs, jobs)}) {
        if (error) {
            return error;
        }
    }
    // The settings commands refuse these values, so no run ever sees them.
    if (!(request.mrl > 0)) {
        return messages::kMrlNotPositive;
    }
    // Written as a negated comparison so that a NaN, which compares false with everything, would
    // be refused too.
    if (!(request.factor > 0)) {
        return messages::kFactorNotPositive;
    }
    if (const auto refusal = tmax_refusal(request.tmax)) {
        return refusal->text;
    }
    if (texts.percentile) {
        std::string_view percentile = *texts.percentile;
        // Blanks around the value are dropped: " 99 " loses its first character, then is cut after
        // the last 9. For a text of blanks only, find_first_not_of gives npos, so the min keeps
        // remove_prefix within the text; the empty rest is then refused below.
        const auto blank = percentile.find_first_not_of(" \t");
        percentile.remove_prefix(std::min(blank, percentile.size()));
        percentile = percentile.substr(0, percentile.find_last_not_of(" \t") + 1);
        if (percentile == "99") {
            // "95" needs no branch of its own, as the request already starts at P95.
            request.percentile = Percentile::P99;
        } else if (percentile != "95") {
            return "--percentile must be 95 or 99";
        }
    }
    return std::nullopt;
}

}  // namespace

int analyse_command(const CommandLine& line) {
    Texts texts;
    const Option options[] = {{"FILE.qv", &texts.files},
                              {"--mrl", &texts.mrl},
                              {"--factor", &texts.factor},
                              {"--tmax", &texts.tmax},
                              {"--percentile", &texts.percentile},
                              {"--jobs", &texts.jobs},
                              {"--json", &texts.json},
                              {"--jsonl", &texts.jsonl}};
    // A status from the parser ends the command at once, before any setting is looked at.
    if (const auto status = parse_arguments(options, line, kHelp, kError)) {
        return *status;
    }
    AnalyseRequest request;
    int jobs = 1;
    if (const auto error = read_request(texts, request, jobs)) {
        complain(kError, *error);
        return kExitUsage;
    }
    return analyse_batch(texts.files, request, jobs);
}

}  // namespace dalcor::cli
