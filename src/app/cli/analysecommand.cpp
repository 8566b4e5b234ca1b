#include <QCommandLineParser>
#include <QJsonDocument>
#include <QTextStream>
#include <optional>

#include "analysis/run.h"
#include "analysis/withdrawaltime.h"
#include "cli/cli.h"
#include "cli/commandinput.h"
#include "cli/commands.h"
#include "cli/datasetjson.h"
#include "cli/resultsjson.h"
#include "data/records.h"

namespace dalcor::cli {

namespace {

struct Options {
    QString file;
    double mrl = 0;
    double factor = 1.0;
    double tmax = 50;
    double z_value = kZ95;
    bool json = false;
};

// A number option in the C locale, whatever the user's locale; none when absent.
bool read_number(const QCommandLineParser& parser, const QCommandLineOption& option, double& value,
                 QString& error) {
    if (!parser.isSet(option)) {
        return true;
    }
    const QString text = parser.value(option);
    const std::optional<double> parsed = option_number(text);
    if (!parsed) {
        error = "--" + option.names().constFirst() + " needs a number, not \"" + text + "\"";
        return false;
    }
    value = *parsed;
    return true;
}

// Parses the arguments after the sub-command's name; on a usage error returns the message.
std::optional<QString> parse(const QStringList& args, Options& options, bool& help) {
    QStringList own = args;
    if (own.size() > 1) {
        own.removeAt(1);  // the sub-command
    }
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Analyses a \".qv\" file as the \"Analyse\" command does and prints the results.");
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addPositionalArgument("FILE.qv", "The data file.");
    const QCommandLineOption help_option({"h", "help"}, "Show this help.");
    const QCommandLineOption mrl_option("mrl", "Maximum residue limit (above 0).", "X");
    const QCommandLineOption factor_option("factor", "Correction factor (default 1).", "F");
    const QCommandLineOption tmax_option("tmax", "End of the withdrawal-time search (default 50).",
                                         "T");
    const QCommandLineOption percentile_option(
        "percentile", "Percentile the tolerance limit covers: 95 (default) or 99.", "P");
    const QCommandLineOption json_option("json", "Print one JSON object.");
    parser.addOptions(
        {help_option, mrl_option, factor_option, tmax_option, percentile_option, json_option});

    const QString usage = "\n" + parser.helpText();
    if (!parser.parse(own)) {
        return parser.errorText() + usage;
    }
    help = parser.isSet(help_option);
    if (help) {
        QTextStream(stdout) << parser.helpText();
        return std::nullopt;
    }
    if (parser.positionalArguments().size() != 1) {
        return "expected 1 file" + usage;
    }
    options.file = parser.positionalArguments().constFirst();
    options.json = parser.isSet(json_option);
    if (!parser.isSet(mrl_option)) {
        return "--mrl is required" + usage;
    }
    QString error;
    if (!read_number(parser, mrl_option, options.mrl, error) ||
        !read_number(parser, factor_option, options.factor, error) ||
        !read_number(parser, tmax_option, options.tmax, error)) {
        return error;
    }
    // The settings commands refuse these values, so no run ever sees them.
    if (!(options.mrl > 0)) {
        return "MRL must be >0!!!";
    }
    if (!(options.factor > 0)) {
        return "Factor must be >0!!!";
    }
    if (const auto refusal = tmax_refusal(options.tmax)) {
        return QString::fromStdString(refusal->text);
    }
    if (parser.isSet(percentile_option)) {
        const QString percentile = parser.value(percentile_option).trimmed();
        if (percentile == "99") {
            options.z_value = kZ99;
        } else if (percentile != "95") {
            return "--percentile must be 95 or 99";
        }
    }
    return std::nullopt;
}

// The state of the program after "open file" on `file` and the settings commands.
bool load(const Options& options, AppState& state) {
    if (!load_as_opened(options.file, state)) {
        return false;
    }
    state.settings.mrl = options.mrl;
    state.settings.factor = options.factor;
    state.settings.tmax = options.tmax;
    state.settings.z_value = options.z_value;
    state.flags.analysed = 0;
    return true;
}

// The result part of the Results window, label and box by line.
void print_summary(const RunOutcome& outcome, QTextStream& out) {
    if (outcome.kind == RunOutcome::Kind::Computed) {
        const char* labels[] = {
            "SSTOT:", "SSPE:", "SSREG:", "SSLOF:", "ICPT:", "SLOPE:", "CORR:", "SXY:"};
        for (int i = 0; i < 8; ++i) {
            out << QString(labels[i]).leftJustified(16) << QString::fromStdString(outcome.boxes[i])
                << "\n";
        }
        // Each test's statistic box and its p-level box, in kResultBoxes order.
        const struct {
            const char* label;
            int value;
            int level;
        } tests[] = {{"F-TEST", 8, 9},
                     {"COCHRAN-TEST", 10, 11},
                     {"BARTLETT-TEST", 12, 13},
                     {"SHAP/WILK-TEST", 14, 15}};
        for (const auto& test : tests) {
            out << QString(test.label).leftJustified(16)
                << QString::fromStdString(outcome.boxes[test.value]).leftJustified(20) << "  "
                << QString::fromStdString(outcome.boxes[test.level]) << "\n";
        }
    }
    if (outcome.redraws()) {
        out << QString("QV").leftJustified(16) << QString::fromStdString(outcome.text17) << "\n";
    }
}

}  // namespace

int analyse_command(const QStringList& args) {
    Options options;
    bool help = false;
    if (const auto error = parse(args, options, help)) {
        QTextStream(stderr) << "dalcor-cli analyse: " << *error << "\n";
        return kExitUsage;
    }
    if (help) {
        return kExitOk;
    }
    AppState state;
    if (!load(options, state)) {
        return kExitFile;
    }

    const RunOutcome outcome = run_analysis(state);
    QTextStream out(stdout);
    if (options.json) {
        out << QJsonDocument(analysis_json(state, outcome)).toJson(QJsonDocument::Indented);
    } else {
        print_summary(outcome, out);
        if (outcome.message) {
            QTextStream(stderr) << outcome.message->title.c_str() << ": "
                                << QString::fromStdString(outcome.message->text) << "\n";
        }
    }
    return outcome.message ? kExitRunStopped : kExitOk;
}

}  // namespace dalcor::cli
