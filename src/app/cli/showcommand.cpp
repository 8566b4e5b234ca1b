#include <QCommandLineParser>
#include <QFile>
#include <QJsonDocument>
#include <QTextStream>
#include <algorithm>
#include <filesystem>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/datasetjson.h"
#include "data/datafile.h"
#include "data/limits.h"
#include "data/records.h"

namespace dalcor::cli {

namespace {

std::filesystem::path file_path(const QString& name) {
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

// Parses the arguments after the sub-command's name; false with the message printed on a usage
// error. `help` is set when --help was asked for.
bool parse(QCommandLineParser& parser, const QStringList& args, qsizetype files, const char* usage,
           bool& help) {
    QStringList own = args;
    if (own.size() > 1) {
        own.removeAt(1);  // the sub-command
    }
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help_option({"h", "help"}, "Show this help.");
    parser.addOption(help_option);
    QTextStream err(stderr);
    if (!parser.parse(own)) {
        err << "dalcor-cli: " << parser.errorText() << "\nusage: dalcor-cli " << usage << "\n";
        return false;
    }
    help = parser.isSet(help_option);
    if (help) {
        QTextStream(stdout) << parser.helpText();
        return true;
    }
    if (parser.positionalArguments().size() != files) {
        err << "dalcor-cli: expected " << files << (files == 1 ? " file" : " files")
            << "\nusage: dalcor-cli " << usage << "\n";
        return false;
    }
    return true;
}

// Reads `name` into `data`; on failure prints the reason.
bool read_file(const QString& name, DataSet& data) {
    const ReadResult result = read_data_file(file_path(name), data);
    if (!result) {
        QTextStream(stderr) << "dalcor-cli: " << name << ": "
                            << QString::fromStdString(result.error) << "\n";
        return false;
    }
    return true;
}

void print_text(const DataSet& data, QTextStream& out) {
    out << "exp_no: " << QString::fromStdString(data.exp_no) << "\n"
        << "exp_date: " << QString::fromStdString(data.exp_date) << "\n"
        << "species: " << QString::fromStdString(data.species) << "\n"
        << "tissue: " << QString::fromStdString(data.tissue) << "\n"
        << "ntot: " << data.ntot << "\n"
        << "gtot: " << data.gtot << "\n";
    const int gtot = std::clamp(data.gtot, 0, kMaxGroups);
    for (int g = 1; g <= gtot; ++g) {
        const int size = std::clamp(data.group_size[g], 0, kMaxAnimals);
        out << "group " << g << ": time " << shortest_text(data.group_time[g]) << ", " << size
            << (size == 1 ? " animal:" : " animals:");
        for (int a = 1; a <= size; ++a) {
            out << " " << shortest_text(data.conc[a][g]);
        }
        out << "\n";
    }
}

}  // namespace

int show_command(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription("Prints the data set of a \".qv\" file.");
    parser.addPositionalArgument("FILE.qv", "The data file.");
    const QCommandLineOption json_option("json", "Print one JSON object.");
    parser.addOption(json_option);
    bool help = false;
    if (!parse(parser, args, 1, "show FILE.qv [--json]", help)) {
        return kExitUsage;
    }
    if (help) {
        return kExitOk;
    }
    DataSet data;
    if (!read_file(parser.positionalArguments().at(0), data)) {
        return kExitFile;
    }
    QTextStream out(stdout);
    if (parser.isSet(json_option)) {
        out << QJsonDocument(dataset_json(data)).toJson(QJsonDocument::Indented);
    } else {
        print_text(data, out);
    }
    return kExitOk;
}

int save_command(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription("Reads a \".qv\" file and writes its data set to another.");
    parser.addPositionalArgument("IN.qv", "The data file to read.");
    parser.addPositionalArgument("OUT.qv", "The data file to write (replaced if it exists).");
    bool help = false;
    if (!parse(parser, args, 2, "save IN.qv OUT.qv", help)) {
        return kExitUsage;
    }
    if (help) {
        return kExitOk;
    }
    const QStringList files = parser.positionalArguments();
    DataSet data;
    if (!read_file(files.at(0), data)) {
        return kExitFile;
    }
    const FileResult written = write_data_file(file_path(files.at(1)), data);
    if (!written) {
        QTextStream(stderr) << "dalcor-cli: " << files.at(1) << ": "
                            << QString::fromStdString(written.error) << "\n";
        return kExitFile;
    }
    return kExitOk;
}

}  // namespace dalcor::cli
