#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "data/records.h"

// What the report, assess and plot commands share: one data file, analysed with the settings
// given on the command line.
namespace dalcor::cli {

struct StudyOptions {
    std::vector<std::string> files;
    std::optional<std::string> mrl, factor, tmax, percentile;
};

// FILE.qv, --mrl, --factor, --tmax and --percentile.
std::vector<Option> study_options(StudyOptions& options);

inline constexpr const char* kStudyOptionsHelp =
    "      --mrl X        maximum residue limit (above 0); required\n"
    "      --factor F     correction factor (default 1)\n"
    "      --tmax T       end of the withdrawal-time search (default 50, at most\n"
    "                     100000)\n"
    "      --percentile P percentile the tolerance limit covers: 95 (default) or 99\n";

// Reads the file into `state`, applies the options and runs the analysis. Returns kExitOk when
// the run completed; else says why and returns the exit status.
int read_and_analyse(const StudyOptions& options, AppState& state);

}  // namespace dalcor::cli
