/*
 * Holds the options, checks and output step for commands that print a document. A command fills
 * PrintOptions through the table from print_options, has it checked by check_print_options and
 * then calls output_document, which runs the same DocumentBuilder either into a fixed-width layout
 * for standard output or through line.pdf into a file. Errors are reported with complain and
 * returned as an exit status.
 */
#include "cli/printoutput.h"

#include <cstdio>

#include "cli/cli.h"
#include "cli/commandinput.h"
#include "cli/console.h"
#include "cli/options.h"
#include "print/printlayout.h"
#include "print/textrendering.h"

namespace dalcor::cli {

namespace {

// The fixed-width rendering: 66 lines a page, as on a line printer's 11-inch sheet.
constexpr int kTextLinesPerPage = 66;

}  // namespace

// The table holds pointers into `options`, which must therefore outlive the parsing.
std::vector<Option> print_options(PrintOptions& options) {
    return {{"FILE.qv", &options.files},
            {"--factor", &options.factor},
            {"--pdf", &options.pdf},
            {"--text", &options.text}};
}

int check_print_options(const PrintOptions& options) {
    if (options.files.size() != 1) {
        complain(kPrefix, "give exactly one data file");
        return kExitUsage;
    }
    // Equal means both outputs or neither: --text with --pdf gives true and true, no option at all
    // gives false and false.
    if (options.text == options.pdf.has_value()) {
        complain(kPrefix, "choose one output: --pdf OUT.pdf or --text");
        return kExitUsage;
    }
    if (options.pdf && options.pdf->empty()) {
        complain(kPrefix, "--pdf needs a file name");
        return kExitUsage;
    }
    // Writing the PDF file over the data file it is made from would destroy the input.
    if (options.pdf && output_is_an_input(*options.pdf, options.files, kPrefix)) {
        return kExitUsage;
    }
    return kExitOk;
}

// An absent and a bad option both give nothing; only `status` tells them apart. It is left
// untouched on success, so a caller can set it to kExitOk once, check several options in a row and
// look at it afterwards.
std::optional<double> positive_option(const char* name, const std::optional<std::string>& text,
                                      const char* not_positive, double upper, int& status) {
    if (!text) {
        return std::nullopt;
    }
    const std::optional<double> parsed = option_number(*text);
    if (!parsed) {
        complain(kPrefix,
                 std::string("--") + name + " needs a number, not \"" + visible(*text) + "\"");
        status = kExitUsage;
        return std::nullopt;
    }
    if (*parsed <= 0) {
        complain(kPrefix, not_positive);
        status = kExitUsage;
        return std::nullopt;
    }
    if (*parsed > upper) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", upper);
        complain(kPrefix, std::string("--") + name + " must be at most " + limit);
        status = kExitUsage;
        return std::nullopt;
    }
    return parsed;
}

int output_document(const CommandLine& line, const PrintOptions& options,
                    const DocumentBuilder& build) {
    if (options.text) {
        PrintLayout layout(fixed_width_geometry(kTextLinesPerPage), fixed_width_measure);
        build(layout);
        // Page ends and line ends are the text's own; any other control byte (in the file name
        // of the report's header or in a study text) is shown, not sent to the terminal.
        if (!write_out(visible(render_text(layout.pages()), "\n\f"))) {
            complain(kPrefix, "standard output cannot be written");
            return kExitFile;
        }
        return kExitOk;
    }
    // Tested before the call because line.pdf is set only in a program that can write PDF files.
    if (!line.pdf) {
        complain(kPrefix, "this program writes no PDF files itself");
        return kExitFile;
    }
    // Relies on check_print_options having passed: without --text, options.pdf is then known to
    // hold a name.
    if (const Expected<void> written = line.pdf(*options.pdf, build); !written) {
        complain(kPrefix, visible(*options.pdf) + ": " + written.error());
        return kExitFile;
    }
    return kExitOk;
}

}  // namespace dalcor::cli
