/*
 * Runs the listing and report commands on top of Qt's command line parser. Both follow one path:
 * parse, check the file and output choice, read the numbers, load the file, put the given options
 * over the loaded settings, and hand a document builder to output, which renders it as text or
 * PDF. The settings must be set after the load, because the load fills the state with start
 * values. The report also runs the analysis between settings and output, and each command asks its
 * refusal check before anything is printed.
 */
#include <QCommandLineParser>
#include <QFile>
#include <QTextStream>
#include <functional>
#include <optional>

#include "analysis/run.h"
#include "cli/cli.h"
#include "cli/commandinput.h"
#include "cli/commands.h"
#include "data/limits.h"
#include "print/printdocuments.h"
#include "print/printguards.h"
#include "print/qt/textprinting.h"
#include "print/textrendering.h"

namespace dalcor::cli {

namespace {

// The fixed-width rendering: 66 lines a page, as on a line printer's 11-inch sheet.
constexpr int kTextLinesPerPage = 66;

// The temporary stream flushes when it is destroyed at the end of the statement, so the message is
// out before the command returns.
void complain(const QString& text) {
    QTextStream(stderr) << "dalcor-cli: " << text << "\n";
}

// Filled by common_arguments. Once that has returned kExitOk, either text is true or pdf holds a
// file name that is not empty, never both.
struct PrintArguments {
    QString data_file;
    QString pdf;
    bool text = false;
};

// Reads a number option; nothing when it is missing, -1 as exit status when it is bad.
std::optional<double> number_option(const QCommandLineParser& parser, const QString& name,
                                    const char* not_positive, double upper, int& status) {
    // A missing option leaves status alone, and so does a good one. Several calls can therefore
    // share one status, and the caller tests it once after the last.
    if (!parser.isSet(name)) {
        return std::nullopt;
    }
    const std::optional<double> parsed = option_number(parser.value(name));
    if (!parsed) {
        complain(QStringLiteral("--%1 needs a number, not \"%2\"").arg(name, parser.value(name)));
        status = kExitUsage;
        return std::nullopt;
    }
    const double value = *parsed;
    // option_number lets only finite numbers through, so this test and the next need not think of
    // NaN. Zero is refused here too.
    if (value <= 0) {
        complain(QString::fromUtf8(not_positive));
        status = kExitUsage;
        return std::nullopt;
    }
    // The limit itself is allowed: with an upper of 1e300, 1e300 passes and 2e300 is refused.
    if (value > upper) {
        complain(QStringLiteral("--%1 must be at most %2").arg(name).arg(upper));
        status = kExitUsage;
        return std::nullopt;
    }
    return value;
}

// The file and the output choice shared by both commands; kExitOk when they are usable.
int common_arguments(const QCommandLineParser& parser, PrintArguments& out) {
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) {
        complain(QStringLiteral("give exactly one data file"));
        return kExitUsage;
    }
    out.data_file = files.front();
    out.text = parser.isSet("text");
    out.pdf = parser.value("pdf");
    // Equal means both or neither: with --text and --pdf both sides are true, with none of them
    // both are false, and either way the choice is not clear. Only one true and one false goes on.
    if (out.text == parser.isSet("pdf")) {
        complain(QStringLiteral("choose one output: --pdf OUT.pdf or --text"));
        return kExitUsage;
    }
    // An empty value still counts as set, so it gets past the test above and has to be caught
    // here.
    if (parser.isSet("pdf") && out.pdf.isEmpty()) {
        complain(QStringLiteral("--pdf needs a file name"));
        return kExitUsage;
    }
    return kExitOk;
}

// Reads the data file as "open file" does, with the start values of the program.
int load(const QString& file, AppState& state) {
    return load_as_opened(file, state) ? kExitOk : kExitFile;
}

int output(const PrintArguments& args, const DocumentBuilder& build) {
    if (args.text) {
        // The builder draws into the layout without knowing the output; the fixed-width geometry
        // and measure make its pages fit plain text.
        PrintLayout layout(fixed_width_geometry(kTextLinesPerPage), fixed_width_measure);
        build(layout);
        const std::string text = render_text(layout.pages());
        QFile out;
        // The QFile is opened on the C stream stdout. A write that takes fewer bytes than the text
        // has counts as a failure, so a cut-off document does not end with status 0.
        if (!out.open(stdout, QIODevice::WriteOnly) ||
            out.write(text.data(), static_cast<qint64>(text.size())) !=
                static_cast<qint64>(text.size()) ||
            !out.flush()) {  // a full disk shows only when the buffer is handed on
            complain(QStringLiteral("standard output cannot be written"));
            return kExitFile;
        }
        return kExitOk;
    }
    const PrintOutcome outcome = write_text_pdf(args.pdf, build, default_page_layout());
    if (!outcome.ok) {
        complain(outcome.error);
        return kExitFile;
    }
    return kExitOk;
}

void add_common_options(QCommandLineParser& parser) {
    parser.addPositionalArgument("FILE.qv", "the data file");
    // The last string names a value, which makes the parser expect one after the option; "text"
    // has none and is a plain switch.
    parser.addOption({"factor", "correction factor (default 1)", "F"});
    parser.addOption({"pdf", "write the document to this PDF file", "OUT.pdf"});
    parser.addOption({"text", "write the document as fixed-width text to standard output"});
}

// args starts with the program name and the sub-command; the parser sees it without the latter.
bool parse(QCommandLineParser& parser, QStringList args) {
    // The parser skips the first entry as the program name, so that one has to stay:
    // {"dalcor-cli", "listing", "a.qv"} becomes {"dalcor-cli", "a.qv"}. Left in, the sub-command
    // would count as a second data file.
    if (args.size() > 1) {
        args.removeAt(1);
    }
    // parse() only reports an error, where process() would print it and exit by itself; the
    // command keeps control of its exit status.
    if (!parser.parse(args)) {
        complain(parser.errorText());
        return false;
    }
    return true;
}

}  // namespace

// Needs no analysis run: the listing is built from the loaded data, with the factor as the one
// setting the command line can change.
int listing_command(const QStringList& args) {
    QCommandLineParser parser;
    add_common_options(parser);
    PrintArguments print_args;
    if (!parse(parser, args))
        return kExitUsage;
    if (const int status = common_arguments(parser, print_args); status != kExitOk)
        return status;
    int status = kExitOk;
    const auto factor = number_option(parser, "factor", "Factor must be >0!!!", 1e300, status);
    if (status != kExitOk)
        return status;

    AppState state;
    if (const int loaded = load(print_args.data_file, state); loaded != kExitOk)
        return loaded;
    // Without --factor the value that the load left in the state stays in force.
    if (factor)
        state.settings.factor = *factor;
    if (const auto refusal = listing_refusal(state)) {
        complain(QString::fromStdString(refusal->text));
        return kExitRunStopped;
    }
    return output(print_args, [&state](PrintLayout& out) { print_listing(state, out); });
}

// Does what listing_command does, with the analysis in between: its options become settings,
// run_analysis works on the state, and print_report reads that same state afterwards.
int report_command(const QStringList& args) {
    QCommandLineParser parser;
    add_common_options(parser);
    parser.addOption({"mrl", "maximum residue limit", "X"});
    parser.addOption({"tmax", "end of the withdrawal-time search (default 50)", "T"});
    parser.addOption({"percentile", "percentile the tolerance limit covers: 95 or 99", "P"});
    PrintArguments print_args;
    if (!parse(parser, args))
        return kExitUsage;
    if (const int status = common_arguments(parser, print_args); status != kExitOk)
        return status;
    int status = kExitOk;
    // The three numbers are read before status is tested, so each bad one gets its own message in
    // a single run.
    const auto factor = number_option(parser, "factor", "Factor must be >0!!!", 1e300, status);
    const auto mrl = number_option(parser, "mrl", "MRL must be >0!!!", 1e300, status);
    const auto tmax = number_option(parser, "tmax", "Tmax must be >0!!!", kMaxTmax, status);
    if (status != kExitOk)
        return status;
    // Asked only after the status test, so that a bad --mrl is not also reported as missing.
    if (!mrl) {
        complain(QStringLiteral("--mrl X is needed"));
        return kExitUsage;
    }
    const QString percentile = parser.value("percentile");
    // Compared as text, so "95.0" is refused although it is the same number.
    if (parser.isSet("percentile") && percentile != "95" && percentile != "99") {
        complain(QStringLiteral("--percentile is 95 or 99, not \"%1\"").arg(percentile));
        return kExitUsage;
    }

    AppState state;
    if (const int loaded = load(print_args.data_file, state); loaded != kExitOk)
        return loaded;
    if (factor)
        state.settings.factor = *factor;
    if (tmax)
        state.settings.tmax = *tmax;
    state.settings.mrl = *mrl;
    // Without --percentile the text is empty and the 95 percent value is taken.
    state.settings.z_value = percentile == "99" ? kZ99 : kZ95;

    const RunOutcome run = run_analysis(state);
    // A message does not always end the command: it is shown in any case, but only the kinds
    // Refused and Aborted stop here. After any other kind the report can still be printed.
    if (run.message) {
        complain(QString::fromStdString(run.message->text));
        if (run.kind == RunOutcome::Kind::Refused || run.kind == RunOutcome::Kind::Aborted) {
            return kExitRunStopped;
        }
    }
    if (const auto refusal = report_refusal(state)) {
        complain(QString::fromStdString(refusal->text));
        return kExitRunStopped;
    }
    return output(print_args, [&state](PrintLayout& out) { print_report(state, out); });
}

}  // namespace dalcor::cli
