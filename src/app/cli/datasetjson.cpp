#include "cli/datasetjson.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "cli/jsonmembers.h"
#include "data/limits.h"

namespace dalcor::cli {

void write_dataset_json(JsonWriter& out, const DataSet& data) {
    const int gtot = std::clamp(data.gtot, 0, kMaxGroups);
    JsonMembers members;
    members.add("exp_no", [&](JsonWriter& w) { w.string(data.exp_no); });
    members.add("exp_date", [&](JsonWriter& w) { w.string(data.exp_date); });
    members.add("species", [&](JsonWriter& w) { w.string(data.species); });
    members.add("tissue", [&](JsonWriter& w) { w.string(data.tissue); });
    members.add("ntot", [&](JsonWriter& w) { w.integer(data.ntot); });
    members.add("gtot", [&](JsonWriter& w) { w.integer(data.gtot); });
    members.add("group_size", [&](JsonWriter& w) {
        w.begin_array();
        for (int g = 1; g <= gtot; ++g) {
            w.integer(data.group_size[g]);
        }
        w.end_array();
    });
    members.add("group_time", [&](JsonWriter& w) {
        w.begin_array();
        for (int g = 1; g <= gtot; ++g) {
            w.number(data.group_time[g]);
        }
        w.end_array();
    });
    members.add("conc", [&](JsonWriter& w) {
        w.begin_array();
        for (int g = 1; g <= gtot; ++g) {
            w.begin_array();
            const int size = std::clamp(data.group_size[g], 0, kMaxAnimals);
            for (int a = 1; a <= size; ++a) {
                w.number(data.conc[a][g]);
            }
            w.end_array();
        }
        w.end_array();
    });
    members.write(out);
}

void write_number(JsonWriter& out, const std::optional<double>& value) {
    if (value) {
        out.number(*value);
    } else {
        out.null();
    }
}

std::string shortest_text(double value) {
    if (!std::isfinite(value)) {
        return "undefined";
    }
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace dalcor::cli
