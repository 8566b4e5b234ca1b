#pragma once

#include <string>
#include <vector>

#include "cli/analyseoutput.h"

namespace dalcor::cli {

// Analyses the files in `jobs` threads and writes their outputs in the order given, each as soon
// as it and all before it are done. Returns 2 when a file could not be read (or the output not
// written), else 1 when an analysis stopped with a message, else 0.
int analyse_batch(const std::vector<std::string>& files, const AnalyseRequest& request, int jobs);

}  // namespace dalcor::cli
