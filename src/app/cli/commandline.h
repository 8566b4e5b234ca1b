#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/expected.h"
#include "print/printlayout.h"

namespace dalcor::cli {

// Writes a document into a layout (print_listing, print_report).
using DocumentBuilder = std::function<void(PrintLayout&)>;

// Writes the document to the PDF file at `path`, or says why not.
using PdfWriter = std::function<Expected<void>(const std::string& path, const DocumentBuilder&)>;

// What a sub-command gets: its arguments (without the program and sub-command names) and, in
// the PDF part only, the means to write PDF files.
struct CommandLine {
    std::vector<std::string> args;
    PdfWriter pdf;
};

// One sub-command: parses its own arguments and returns the exit status (cli.h).
using CommandFunction = int (*)(const CommandLine&);

}  // namespace dalcor::cli
