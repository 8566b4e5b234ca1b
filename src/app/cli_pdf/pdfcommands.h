#pragma once

#include "cli/commandline.h"

// The sub-commands that exist only in the PDF part, since they paint with Qt.
namespace dalcor::cli {

int assess_command(const CommandLine& line);  // assess FILE.qv --mrl X [...] --pdf OUT.pdf
int plot_command(const CommandLine& line);    // plot FILE.qv --mrl X --kind K --out FILE [...]
int validation_pdf_command(const CommandLine& line);  // validate --pdf OUT.pdf [--json]
int study_report_command(const CommandLine& line);    // study-report FILE.dalcor --pdf OUT.pdf

}  // namespace dalcor::cli
