#pragma once

#include <string>
#include <vector>

// The part of dalcor-cli that writes PDF files: a helper program, dalcor-cli-pdf, which links
// Qt's painting and printing libraries. dalcor-cli itself links no Qt, so that everything else
// starts in about a millisecond; a command that writes a PDF file replaces the dalcor-cli
// process by the helper with the same arguments.
//
// A helper program rather than a module loaded with dlopen: the helper starts Qt the way every
// Qt program does (its own main, QGuiApplication on argc/argv), its standard output, standard
// error and exit status are the command's own without any plumbing, and no second copy of our
// static libraries shares one process with the first. The extra exec costs well under a
// millisecond against the tens that loading Qt's GUI libraries take.
//
// The helper is looked for only at one fixed place relative to the running dalcor-cli, found
// through /proc/self/exe: never in the current folder, on PATH or through an environment
// variable, which could run another program than ours without anyone meaning it.
namespace dalcor::cli {

// The helper's path for the running program; empty when /proc/self/exe cannot be read.
std::string pdf_part_path();

// Replaces this process by the helper running `command` with `args`. Returns only when that
// failed, with the exit status after saying why.
int run_in_pdf_part(const std::string& command, const std::vector<std::string>& args);

}  // namespace dalcor::cli
