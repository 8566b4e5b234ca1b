#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commandline.h"
#include "cli/options.h"

// What the sub-commands that print a document (listing, report) share.
namespace dalcor::cli {

struct PrintOptions {
    std::vector<std::string> files;
    std::optional<std::string> pdf;
    bool text = false;
    std::optional<std::string> factor;
};

// FILE.qv, --factor, --pdf and --text.
std::vector<Option> print_options(PrintOptions& options);

// The help lines of those options.
inline constexpr std::string_view kPrintOptionsHelp =
    "      --factor F     correction factor (default 1)\n"
    "      --pdf OUT.pdf  write the document to this PDF file\n"
    "      --text         write the document as fixed-width text to standard output\n";

// kExitOk when there is one file and one output; else says why and returns the status.
int check_print_options(const PrintOptions& options);

// A number option that must be above 0 and at most `upper`: nothing when it is absent; when it
// is bad, says why and sets `status` to the usage error.
std::optional<double> positive_option(const char* name, const std::optional<std::string>& text,
                                      const char* not_positive, double upper, int& status);

// The document as text on standard output, or as the PDF file (with line.pdf, which only the
// PDF part has).
int output_document(const CommandLine& line, const PrintOptions& options,
                    const DocumentBuilder& build);

}  // namespace dalcor::cli
