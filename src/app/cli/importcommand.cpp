/*
 * Converts a CSV study into a ".qv" file. The options are first collected as plain text in Texts,
 * then checked and turned into CsvImportOptions, and only then is the input read. Study texts from
 * the command line are laid over the data between reading and writing. The reader's summary is
 * printed last, once the file is written.
 */
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/commandinput.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/options.h"
#include "data/csv/csvimport.h"
#include "data/datafile.h"

namespace dalcor::cli {

namespace {

constexpr CommandHelp kHelp{
    "import", "IN.csv OUT.qv [OPTION]...",
    "Read a study from a CSV file (long or wide layout, comma, semicolon or tab separated)\n"
    "and write it as a \".qv\" file (replaced if it exists). What was done with values\n"
    "below the limit of quantification is printed. Study texts that neither the file nor\n"
    "the options give are left empty; nothing is asked.",
    "      --loq X        limit of quantification for cells such as \"<LOQ\" or \"ND\",\n"
    "                     which give none themselves (a cell \"<0.05\" gives its own)\n"
    "      --below-loq R  what such a value becomes: half (half the limit, the default),\n"
    "                     limit (the limit itself) or drop (the animal is left out)\n"
    "      --experiment T experiment text, in place of the file's\n"
    "      --date T       date text, in place of the file's\n"
    "      --species T    species text, in place of the file's\n"
    "      --tissue T     tissue text, in place of the file's\n"};

constexpr std::string_view kError = "dalcor-cli import: ";

// The option values as typed; an empty optional means the option was not given, which keeps the
// default or the file's own text.
struct Texts {
    std::vector<std::string> files;
    std::optional<std::string> loq, rule, experiment, date, species, tissue;
};

// Returns the message for a usage error, or nullopt when `options` is ready. Fields whose option
// was not given keep the defaults of CsvImportOptions.
std::optional<std::string> read_options(const Texts& texts, CsvImportOptions& options) {
    if (texts.files.size() != 2) {
        return "expected 2 files\n" + usage_line(kHelp);
    }
    if (texts.loq) {
        const auto limit = option_number(*texts.loq);
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // numbers, since every comparison with NaN is false.
        if (!limit || !(*limit > 0)) {
            return "--loq needs a number above 0, not \"" + *texts.loq + "\"";
        }
        options.limit = *limit;
    }
    if (texts.rule) {
        if (*texts.rule == "half") {
            options.rule = BelowLimitRule::Half;
        } else if (*texts.rule == "limit") {
            options.rule = BelowLimitRule::Limit;
        } else if (*texts.rule == "drop") {
            options.rule = BelowLimitRule::Drop;
        } else {
            return "--below-loq must be half, limit or drop, not \"" + *texts.rule + "\"";
        }
    }
    return std::nullopt;
}

void take_texts(const Texts& texts, DataSet& data) {
    const auto take = [](const std::optional<std::string>& given, std::string& text) {
        // The test is whether the option was given, not whether its text is empty, so an empty
        // text that was given replaces the file's.
        if (given) {
            text = *given;
        }
    };
    take(texts.experiment, data.exp_no);
    take(texts.date, data.exp_date);
    take(texts.species, data.species);
    take(texts.tissue, data.tissue);
}

}  // namespace

int import_command(const CommandLine& line) {
    Texts texts;
    const Option parsed[] = {{"FILES", &texts.files},      {"--loq", &texts.loq},
                             {"--below-loq", &texts.rule}, {"--experiment", &texts.experiment},
                             {"--date", &texts.date},      {"--species", &texts.species},
                             {"--tissue", &texts.tissue}};
    if (const auto status = parse_arguments(parsed, line, kHelp, kError)) {
        return *status;
    }
    CsvImportOptions options;
    if (const auto error = read_options(texts, options)) {
        complain(kError, *error);
        return kExitUsage;
    }
    // Indexing is in range because read_options has already refused any count other than two.
    const std::string& in = texts.files[0];
    const std::string& out = texts.files[1];
    if (output_is_an_input(out, {&in, 1}, kError)) {
        return kExitUsage;
    }
    Expected<CsvRead> read = read_csv_file(std::filesystem::path(in), options);
    if (!read) {
        complain(kError, visible(in) + ": " + read.error());
        return kExitFile;
    }
    // This outcome arrives inside a successful read, so it needs its own test. It ends with the
    // usage status rather than the file status, and before anything is written.
    if (read->outcome == CsvOutcome::NeedsLimit) {
        // The file is sound; the command line lacks the limit it needs.
        complain(kError, visible(in) + ": " + std::to_string(read->cells_without_limit) +
                             (read->cells_without_limit == 1 ? " value" : " values") +
                             " below the limit of quantification without a limit; give it "
                             "with --loq X\n" +
                             usage_line(kHelp));
        return kExitUsage;
    }
    // Must come before write_data_file, or the texts given as options would be missing from the
    // output.
    take_texts(texts, read->data);
    const Expected<void> written = write_data_file(std::filesystem::path(out), read->data);
    if (!written) {
        complain(kError, visible(out) + ": " + written.error());
        return kExitFile;
    }
    // By now the output file is in place; a failure here means only that the summary could not be
    // printed, yet the command still returns kExitFile. An empty summary prints nothing, not even
    // a blank line.
    if (!read->summary.empty() && !write_out(read->summary + "\n")) {
        return kExitFile;
    }
    return kExitOk;
}

}  // namespace dalcor::cli
