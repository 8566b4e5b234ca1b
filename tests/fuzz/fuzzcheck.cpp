/*
 * Ends the process with a message when a check fails, and supplies the text and data set
 * comparisons that the fuzz targets base their checks on. A target can fill a data set with
 * recognisable values, let a reader work on it and then compare, which shows cells that changed
 * without leave.
 */
#include "fuzzcheck.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace dalcor::fuzz {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

// Looks for the letters anywhere in any case, so a word such as "information" counts too.
bool shows_non_finite(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

DataSet sentinel_data_set() {
    DataSet data;
    data.exp_no = "sentinel no";
    data.exp_date = "sentinel date";
    data.species = "sentinel species";
    data.tissue = "sentinel tissue";
    data.ntot = 77;
    data.gtot = 6;
    data.path = "/sentinel/path.qv";
    for (int g = 0; g <= kMaxGroups; ++g) {
        data.group_size[g] = 11;
        data.group_time[g] = 100.25 + g;
        for (int a = 0; a <= kMaxAnimals; ++a) {
            // The step of 16 exceeds the highest animal index, 15, so every cell differs: animal 3
            // of group 2 holds 1035.5.
            data.conc[a][g] = 1000.5 + 16 * g + a;
        }
    }
    return data;
}

bool same_data_set(const DataSet& a, const DataSet& b) {
    return a.exp_no == b.exp_no && a.exp_date == b.exp_date && a.species == b.species &&
           a.tissue == b.tissue && a.ntot == b.ntot && a.gtot == b.gtot &&
           a.group_size == b.group_size && a.group_time == b.group_time && a.conc == b.conc &&
           a.path == b.path;
}

}  // namespace dalcor::fuzz
