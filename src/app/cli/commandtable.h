#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commandline.h"

namespace dalcor::cli {

// When a sub-command runs in the PDF part (pdfpart.h) instead of dalcor-cli itself.
enum class PdfNeed {
    Never,
    WithPdfOption,  // when --pdf is given
    Always,         // the command only writes PDF files; `run` is null here
};

// One row of the table of sub-commands: a new sub-command is one file with its function and one
// row here (and one in the PDF part's table when it writes PDF files).
struct Command {
    std::string_view name;
    std::string_view synopsis;  // the arguments, for the usage text
    CommandFunction run;
    PdfNeed pdf;
};

// Every sub-command of dalcor-cli, in the order the usage text lists them.
std::span<const Command> commands();

// Whether `command` with these arguments must run in the PDF part.
bool needs_pdf_part(const Command& command, const std::vector<std::string>& args);

}  // namespace dalcor::cli
