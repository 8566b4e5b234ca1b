#pragma once

#include <span>
#include <string_view>

#include "cli/commandline.h"

// The sub-commands the PDF part (dalcor-cli-pdf) runs. A command that writes PDF files gets a
// row here and a row in dalcor-cli's own table (cli/commandtable.cpp) that sends it here.
namespace dalcor::cli {

struct PdfCommand {
    std::string_view name;
    CommandFunction run;
};

std::span<const PdfCommand> pdf_commands();

}  // namespace dalcor::cli
