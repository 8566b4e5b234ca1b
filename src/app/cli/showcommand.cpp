/*
 * Prints a data set without analysing it. The file is read into a DataSet, the whole output is
 * built in one string, as text or as JSON, and that string is written at the end. A failed read
 * therefore prints no part of a data set.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/commandinput.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/datasetjson.h"
#include "cli/options.h"
#include "data/limits.h"
#include "data/records.h"

namespace dalcor::cli {

namespace {

constexpr CommandHelp kHelp{"show", "FILE.qv [--json]", "Print the data set of a \".qv\" file.",
                            "      --json         print one JSON object\n"};

void print_text(const DataSet& data, std::string& out) {
    out += "exp_no: " + data.exp_no + "\n";
    out += "exp_date: " + data.exp_date + "\n";
    out += "species: " + data.species + "\n";
    out += "tissue: " + data.tissue + "\n";
    out += "ntot: " + std::to_string(data.ntot) + "\n";
    out += "gtot: " + std::to_string(data.gtot) + "\n";
    // The header lines show the counts as stored, but the loops use clamped ones, so an odd count
    // cannot index past the arrays.
    const int gtot = std::clamp(data.gtot, 0, kMaxGroups);
    for (int g = 1; g <= gtot; ++g) {
        const int size = std::clamp(data.group_size[g], 0, kMaxAnimals);
        // A group of one animal at time 6 with value 12.5 gives "group 1: time 6, 1 animal: 12.5".
        out += "group " + std::to_string(g) + ": time " + shortest_text(data.group_time[g]) + ", " +
               std::to_string(size) + (size == 1 ? " animal:" : " animals:");
        for (int a = 1; a <= size; ++a) {
            // The animal is the first index and the group the second, both from 1.
            out += " " + shortest_text(data.conc[a][g]);
        }
        out += "\n";
    }
}

}  // namespace

int show_command(const CommandLine& line) {
    std::vector<std::string> files;
    bool json = false;
    const Option options[] = {{"FILE.qv", &files}, {"--json", &json}};
    if (const auto status = parse_arguments(options, line, kHelp, kPrefix)) {
        return *status;
    }
    if (!file_count_or_complain(files, 1, kHelp, kPrefix)) {
        return kExitUsage;
    }
    DataSet data;
    if (!read_or_complain(files[0], data, kPrefix)) {
        return kExitFile;
    }
    std::string out;
    if (json) {
        JsonWriter writer(out, JsonWriter::Layout::Indented);
        write_dataset_json(writer, data);
        // The writer fills `out`, so it has to finish before the string is written.
        writer.finish();
    } else {
        print_text(data, out);
        out = visible(out, "\n");
    }
    if (!write_out(out)) {
        complain(kPrefix, "standard output cannot be written");
        return kExitFile;
    }
    return kExitOk;
}

}  // namespace dalcor::cli
