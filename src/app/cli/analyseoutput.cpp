/*
 * Analyses one study file and appends its results, as text or JSON, to a StudyOutput. Control runs
 * from append_analyse_output, which writes the header line and handles lack of memory, to
 * analyse_loaded, which loads the file into its own AppState, applies the settings, runs the
 * analysis and writes the outcome. Failures to load or to find memory both end in file_failure, so
 * they look the same to the reader of a batch. Text for standard output and standard error is only
 * gathered here; the caller writes it out.
 */
#include "cli/analyseoutput.h"

#include <algorithm>
#include <new>

#include "analysis/run.h"
#include "cli/cli.h"
#include "cli/commandinput.h"
#include "cli/console.h"
#include "cli/datasetjson.h"
#include "cli/jsonwriter.h"
#include "cli/regulatoryjson.h"
#include "cli/resultsjson.h"
#include "cli/studyjson.h"
#include "data/commands/commandlinecommands.h"
#include "data/limits.h"

namespace dalcor::cli {

namespace {

// Fills up with blanks to width but never cuts: "F-TEST" at 16 gets 10 blanks, while a text of 16
// or more characters gets none. That is why the columns in print_summary that may run full need a
// separator of their own.
void pad(std::string& out, std::string_view text, size_t width) {
    out += text;
    if (text.size() < width) {
        out.append(width - text.size(), ' ');
    }
}

// The result part of the Results window, label and box by line.
void print_summary(const RunOutcome& outcome, std::string& out) {
    if (outcome.kind == RunOutcome::Kind::Computed) {
        const struct {
            const char* label;
            ResultBox box;
        } figures[] = {{"SSTOT:", ResultBox::Text1}, {"SSPE:", ResultBox::Text2},
                       {"SSREG:", ResultBox::Text3}, {"SSLOF:", ResultBox::Text4},
                       {"ICPT:", ResultBox::Text5},  {"SLOPE:", ResultBox::Text7},
                       {"CORR:", ResultBox::Text6},  {"SXY:", ResultBox::Text8}};
        for (const auto& figure : figures) {
            pad(out, figure.label, 16);
            out += outcome.box(figure.box);
            out += '\n';
        }
        // Each test's statistic box and its p-level box.
        const struct {
            const char* label;
            ResultBox value;
            ResultBox level;
        } tests[] = {{"F-TEST", ResultBox::Text19, ResultBox::Text20},
                     {"COCHRAN-TEST", ResultBox::Text22, ResultBox::Text21},
                     {"BARTLETT-TEST", ResultBox::Text23, ResultBox::Text24},
                     {"SHAP/WILK-TEST", ResultBox::Text25, ResultBox::Text26}};
        for (const auto& test : tests) {
            pad(out, test.label, 16);
            pad(out, outcome.box(test.value), 20);
            out += "  ";
            out += outcome.box(test.level);
            out += '\n';
        }
    }
    // Asked apart from the kind of outcome, so a run that computed no figures can still print this
    // line.
    if (outcome.redraws()) {
        pad(out, "QV", 16);
        out += outcome.text17;
        out += '\n';
    }
}

// Compact layout and the closing newline keep the object on one line, as JSON Lines requires.
void write_error_line(std::string& out, const std::string& file, const std::string& error) {
    JsonWriter writer(out, JsonWriter::Layout::Compact);
    writer.begin_object();
    writer.key("file");
    writer.string(file);
    writer.key("error");
    writer.string(error);
    writer.end_object();
    out += '\n';
}

// A file that gives no results: the message, and in a JSON batch its error line.
int file_failure(const std::string& file, const std::string& error, const AnalyseRequest& request,
                 StudyOutput& result) {
    // Standard error gets the text passed through visible, while the JSON line gets the file name
    // and error as they are and leaves the escaping to the writer.
    result.err.append(kPrefix).append(visible(file + ": " + error)).append("\n");
    if (request.batch && request.json) {
        write_error_line(result.out, file, error);
    }
    return kExitFile;
}

// The state is local to the call, so studies analysed at once in several threads do not share it.
// A bad_alloc is left to the caller, which knows where this study's output began.
int analyse_loaded(const std::string& file, const AnalyseRequest& request, StudyOutput& result) {
    AppState state;
    const Expected<void> loaded = load_as_opened(file, state);
    if (!loaded) {
        return file_failure(file, loaded.error(), request, result);
    }
    // The order here is factor before mrl, the reverse of AnalyseRequest; both are doubles, so a
    // swap would compile unnoticed.
    apply_run_settings(state, {request.factor, request.mrl, request.tmax, request.percentile});

    const RunOutcome outcome = run_analysis(state);
    // A message sets the status to "run stopped" but does not end the function: what the outcome
    // holds is still written.
    const int status = outcome.message ? kExitRunStopped : kExitOk;
    if (request.json) {
        // Room for the whole text from the start (a 7 x 15 study writes 14.7 KB compact and
        // 32.4 KB indented), so that it is never moved as it grows.
        const size_t observations =
            static_cast<size_t>(std::clamp(state.data.ntot, 0, kMaxObservations));
        // For 7 x 15 = 105 observations this reserves 105 * 150 + 4096 = 19846 bytes compact or
        // 105 * 320 + 4096 = 37696 indented, on top of what earlier studies left in the buffer.
        result.out.reserve(result.out.size() + observations * (request.batch ? 150 : 320) + 4096);
        JsonWriter writer(
            result.out, request.batch ? JsonWriter::Layout::Compact : JsonWriter::Layout::Indented);
        if (request.batch) {
            // A batch of thousands of studies leaves out the sensitivity, 100 and more
            // analyses a study.
            write_analysis_json(writer, state, outcome, &file);
        } else {
            // The callback supplies the sensitivity, which only this single-object form carries; a
            // run stopped by a message gets null in its place.
            write_analysis_json(writer, state, outcome, nullptr, [&](JsonWriter& out) {
                if (outcome.message) {
                    out.null();
                } else {
                    write_data_set_sensitivity_json(out, state);
                }
            });
        }
        writer.finish();
        if (request.batch) {
            result.out += '\n';
        }
        return status;
    }
    print_summary(outcome, result.out);
    // Must come after run_analysis, since the figures and the tmax in the note are taken from the
    // state it worked on.
    if (const auto figures = regulatory::compute_regulatory_figures(state); figures.available) {
        append_regulatory_text(result.out, figures,
                               withdrawal_note(figures, shortest_text(state.results.input.tmax)));
    }
    if (outcome.message) {
        // Among many studies the message needs the file's name to be told apart; for a single
        // study it stands alone.
        if (request.batch) {
            result.err.append(kPrefix).append(visible(file)).append(": ");
        }
        result.err.append(visible(outcome.message->title + ": " + outcome.message->text, "\n"))
            .append("\n");
    }
    return status;
}

}  // namespace

StudyOutput analyse_output(const std::string& file, const AnalyseRequest& request) {
    StudyOutput result;
    result.status = append_analyse_output(file, request, result);
    return result;
}

// The header goes out before the sizes are noted, so it stays even when the study fails for lack
// of memory and still names the file.
int append_analyse_output(const std::string& file, const AnalyseRequest& request,
                          StudyOutput& result) {
    if (request.batch && !request.json) {
        result.out.append("==> ").append(visible(file)).append(" <==\n");
    }
    // These marks let the handler drop this study's half-written output without touching the
    // studies before it. Cutting a string back to a smaller size allocates nothing, so it works
    // when memory is short.
    const size_t out_size = result.out.size();
    const size_t err_size = result.err.size();
    try {
        return analyse_loaded(file, request, result);
    } catch (const std::bad_alloc&) {
        // Too little memory for this study (many threads under a tight `ulimit -v`): it gives
        // no results, as a file that cannot be read, and the batch goes on.
        result.out.resize(out_size);
        result.err.resize(err_size);
        return file_failure(file, "there is not enough memory to analyse the file", request,
                            result);
    }
}

}  // namespace dalcor::cli
