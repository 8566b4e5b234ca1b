#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "cli/validatecases.h"

// One reference case run as a user runs it: the study read from its file, analysed with the
// case's settings and written by `analyse --json`; each figure then read back from that text.
namespace dalcor::cli {

struct FigureCheck {
    std::string path;
    nlohmann::json expected;
    nlohmann::json obtained;           // null also when the output has no such figure (see `note`)
    std::optional<double> difference;  // obtained - expected, for two numbers
    std::string tolerance;
    std::string source;
    std::string note;  // why a figure cannot be compared ("not in the output"); else empty
    bool pass = false;
};

struct CaseCheck {
    const ReferenceCase* reference = nullptr;
    std::vector<FigureCheck> figures;
    std::string error;  // the study could not be read or its output not understood
    bool pass = false;
};

CaseCheck check_case(const ReferenceCase& reference);

// Whether `obtained` meets `expected` within the tolerance (texts, true/false and null only
// exactly; numbers of either JSON kind as doubles).
bool figure_passes(const nlohmann::json& expected, const nlohmann::json& obtained,
                   const Tolerance& tolerance);

}  // namespace dalcor::cli
