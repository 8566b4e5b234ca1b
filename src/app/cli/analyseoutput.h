#pragma once

#include <string>

#include "data/records.h"

// One study of `dalcor-cli analyse`: read, analysed and written out, on its own so that a batch
// can run many at once.
namespace dalcor::cli {

struct AnalyseRequest {
    double mrl = 0;
    double factor = 1.0;
    double tmax = 50;
    Percentile percentile = Percentile::P95;
    bool json = false;
    bool batch = false;  // more than one file: JSON Lines, or a header line before each text
};

struct StudyOutput {
    std::string out;  // for standard output
    std::string err;  // for standard error
    int status = 0;   // the exit status this study alone would give
};

// What `dalcor-cli analyse` writes for one data file: read, analysed with the request's
// settings and written as text or JSON.
StudyOutput analyse_output(const std::string& file, const AnalyseRequest& request);

// The same, appended to what `output` holds already, so that a batch can keep one buffer for
// many studies; returns this study's exit status (`output.status` is left alone).
int append_analyse_output(const std::string& file, const AnalyseRequest& request,
                          StudyOutput& output);

}  // namespace dalcor::cli
