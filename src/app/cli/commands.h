#pragma once

#include "cli/commandline.h"

// The sub-commands, one file each; see commandtable.cpp.
namespace dalcor::cli {

int show_command(const CommandLine& line);      // show FILE.qv [--json]
int save_command(const CommandLine& line);      // save IN.qv OUT.qv
int import_command(const CommandLine& line);    // import IN.csv OUT.qv [--loq X] [...]
int export_command(const CommandLine& line);    // export IN.qv OUT.csv
int analyse_command(const CommandLine& line);   // analyse FILE.qv... --mrl X [...] [--json]
int listing_command(const CommandLine& line);   // listing FILE.qv [--factor F] (--pdf OUT | --text)
int report_command(const CommandLine& line);    // report FILE.qv --mrl X [...] (--pdf OUT | --text)
int validate_command(const CommandLine& line);  // validate [--pdf OUT.pdf] [--json]
int study_import_command(const CommandLine& line);  // study-import IN.csv OUT.dalcor --mrl T=X...
int study_join_command(const CommandLine& line);    // study-join OUT.dalcor A.qv... --mrl T=X...
int study_split_command(const CommandLine& line);   // study-split FILE.dalcor FOLDER
int study_command(const CommandLine& line);         // study FILE.dalcor [--json]
int exclude_command(const CommandLine& line);       // exclude FILE.dalcor --tissue T ... --reason R
int include_command(const CommandLine& line);       // include FILE.dalcor --tissue T ...

}  // namespace dalcor::cli
