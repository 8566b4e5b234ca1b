#pragma once

#include <optional>
#include <string>

#include "cli/commandline.h"
#include "cli/validaterecord.h"

// `dalcor-cli validate [--pdf OUT.pdf] [--json]`, shared by dalcor-cli and its PDF part, which
// runs the command when a PDF is asked for.
namespace dalcor::cli {

struct ValidateOptions {
    std::optional<std::string> pdf;
    bool json = false;
};

// The options into `options`; the exit status when the command is not to go on (help, or a
// usage error said).
std::optional<int> parse_validate_options(const CommandLine& line, ValidateOptions& options);

// Writes the record (JSON or text) to standard output; 0 when every check passed, 1 when one
// failed, 2 when the output could not be written.
int report_validation(const ValidationRecord& record, const ValidateOptions& options);

}  // namespace dalcor::cli
