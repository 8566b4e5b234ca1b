#pragma once

#include <vector>

// The measurements of one tissue as the engine analyses them: groups of animals slaughtered at
// one time each, one concentration per animal, in the order they were given. Any number of
// groups and animals; whether the engine can analyse them is the engine's to say. The program's
// records and the study file each turn their own form into this one.
namespace dalcor {

struct TimeGroup {
    double time = 0;
    std::vector<double> conc;  // one value per animal, before the correction factor

    bool operator==(const TimeGroup&) const = default;
};

struct DepletionData {
    std::vector<TimeGroup> groups;

    bool operator==(const DepletionData&) const = default;
};

}  // namespace dalcor
