/*
 * Copies a data set by reading one file into a DataSet and writing that out again, so the output
 * is made from the parsed data, not from the input's bytes.
 */
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/commandinput.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/options.h"
#include "data/datafile.h"
#include "data/records.h"

namespace dalcor::cli {

namespace {

constexpr CommandHelp kHelp{
    "save", "IN.qv OUT.qv",
    "Read a \".qv\" file and write its data set to another (replaced if it exists).", ""};

}  // namespace

int save_command(const CommandLine& line) {
    std::vector<std::string> files;
    const Option options[] = {{"FILES", &files}};
    if (const auto status = parse_arguments(options, line, kHelp, kPrefix)) {
        return *status;
    }
    // The count is tested first because files[1] exists only once it has passed. The comparison
    // with the input comes before any reading or writing.
    if (!file_count_or_complain(files, 2, kHelp, kPrefix) ||
        output_is_an_input(files[1], {files.data(), 1}, kPrefix)) {
        return kExitUsage;
    }
    DataSet data;
    if (!read_or_complain(files[0], data, kPrefix)) {
        return kExitFile;
    }
    const Expected<void> written = write_data_file(std::filesystem::path(files[1]), data);
    if (!written) {
        complain(kPrefix, visible(files[1]) + ": " + written.error());
        return kExitFile;
    }
    return kExitOk;
}

}  // namespace dalcor::cli
