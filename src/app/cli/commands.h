#pragma once

#include <QStringList>

// One function a sub-command; each parses its own arguments (QCommandLineParser) and returns
// the exit status (cli.h). `args` starts with the program name followed by the sub-command.
namespace dalcor::cli {

int show_command(const QStringList& args);     // show FILE.qv [--json]
int save_command(const QStringList& args);     // save IN.qv OUT.qv
int analyse_command(const QStringList& args);  // analyse FILE.qv --mrl X [...] [--json]
int listing_command(const QStringList& args);  // listing FILE.qv [--factor F] (--pdf OUT | --text)
int report_command(const QStringList& args);   // report FILE.qv --mrl X [...] (--pdf OUT | --text)

}  // namespace dalcor::cli
