#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The reference cases of `dalcor-cli validate`: the case table cases.json in the validation
// folder, each case a study with its settings and the figures `analyse --json` must give.
namespace dalcor::cli {

struct ReferenceFigure {
    std::string path;         // its place in the output of `analyse --json`: "results.slope"
    nlohmann::json expected;  // a number, a text, true/false or null
    std::string tolerance;    // "exact", "relative 1e-9" or "absolute 5e-5"
    std::string source;
};

struct ReferenceSettings {
    double mrl = 0;
    double factor = 1;
    double tmax = 50;
    int percentile = 95;
};

struct ReferenceCase {
    std::string name;
    std::filesystem::path file;  // absolute
    ReferenceSettings settings;
    std::string source;
    std::vector<ReferenceFigure> figures;
};

struct ReferenceCases {
    std::vector<ReferenceCase> cases;
    std::string error;  // why the table cannot be read; empty when it was
};

// The cases of `folder`/cases.json, study files taken relative to `folder`.
ReferenceCases read_reference_cases(const std::filesystem::path& folder);

// What a tolerance text allows: nothing for "exact", else the kind and its bound. The reason
// in `error` when the text is none of the three forms.
struct Tolerance {
    enum class Kind { Exact, Relative, Absolute };
    Kind kind = Kind::Exact;
    double bound = 0;
    std::string error;
};
Tolerance parse_tolerance(const std::string& text);

}  // namespace dalcor::cli
