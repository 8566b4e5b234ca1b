/*
 * Converts one ".qv" file to CSV in a straight line: parse the arguments, check the two names,
 * read the data set, then write it. Each step returns its own exit status on failure, so the
 * output is not touched until the input has been read in full.
 */
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/commandinput.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/options.h"
#include "data/atomicfile.h"
#include "data/csv/csvexport.h"
#include "data/records.h"

namespace dalcor::cli {

namespace {

constexpr CommandHelp kHelp{
    "export", "IN.qv OUT.csv",
    "Read a \".qv\" file and write its data set as CSV (replaced if it exists): the study\n"
    "rows, then one row an animal with its group, animal number, time and concentration;\n"
    "comma separated, point decimals, UTF-8. \"dalcor-cli import\" reads it back unchanged.",
    ""};

constexpr std::string_view kError = "dalcor-cli export: ";

}  // namespace

int export_command(const CommandLine& line) {
    std::vector<std::string> files;
    const Option options[] = {{"FILES", &files}};
    if (const auto status = parse_arguments(options, line, kHelp, kError)) {
        return *status;
    }
    // The count is checked first because the second test indexes files[1]; `||` skips that test
    // when the count is wrong.
    if (!file_count_or_complain(files, 2, kHelp, kError) ||
        output_is_an_input(files[1], {files.data(), 1}, kError)) {
        return kExitUsage;
    }
    DataSet data;
    if (!read_or_complain(files[0], data, kError)) {
        return kExitFile;
    }
    const Expected<void> written =
        write_file_atomically(std::filesystem::path(files[1]), write_csv(data));
    if (!written) {
        // The name is escaped here because complain leaves line ends in its text alone.
        complain(kError, visible(files[1]) + ": " + written.error());
        return kExitFile;
    }
    return kExitOk;
}

}  // namespace dalcor::cli
