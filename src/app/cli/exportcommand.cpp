#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/options.h"
#include "data/atomicfile.h"
#include "data/csv/csvexport.h"
#include "data/datafile.h"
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
    CLI::App app;
    std::vector<std::string> files;
    app.add_option("FILES", files);
    if (const auto status = parse_arguments(app, line, kHelp, kError)) {
        return *status;
    }
    if (files.size() != 2) {
        complain(kError, "expected 2 files\n" + usage_line(kHelp));
        return kExitUsage;
    }
    DataSet data;
    const ReadResult read = read_data_file(std::filesystem::path(files[0]), data);
    if (!read) {
        complain(kError, files[0] + ": " + read.error);
        return kExitFile;
    }
    const FileResult written =
        write_file_atomically(std::filesystem::path(files[1]), write_csv(data));
    if (!written) {
        complain(kError, files[1] + ": " + written.error);
        return kExitFile;
    }
    return kExitOk;
}

}  // namespace dalcor::cli
