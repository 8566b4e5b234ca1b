/*
 * Turns a data set and values computed for it into JSON through a JsonWriter, and single numbers
 * into plain text. Groups and animals count from 1 in the arrays, while the JSON arrays start at
 * their first element, so the writers shift by one. Loop bounds pass through a clamp first, which
 * keeps reads inside the storage whatever counts the data set holds.
 */
#include "cli/datasetjson.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <span>

#include "data/limits.h"

namespace dalcor::cli {

namespace {

// A negative gtot becomes 0 and gives empty arrays; one above kMaxGroups becomes kMaxGroups.
int groups_of(const DataSet& data) {
    return std::clamp(data.gtot, 0, kMaxGroups);
}

}  // namespace

void write_per_group(JsonWriter& out, const DataSet& data, const GroupArray<double>& values) {
    // The subspan starts at 1 because index 0 belongs to no group.
    out.number_array(std::span(values).subspan(1, static_cast<size_t>(groups_of(data))));
}

void write_per_animal(JsonWriter& out, const DataSet& data, const CellArray<double>& values) {
    out.begin_array();
    for (int g = 1; g <= groups_of(data); ++g) {
        // Left uninitialised on purpose of no reads beyond it: only the first `size` entries,
        // filled just below, are handed on.
        std::array<double, kMaxAnimals> group;
        const int size = std::clamp(data.group_size[g], 0, kMaxAnimals);
        for (int a = 1; a <= size; ++a) {
            group[a - 1] = values[a][g];
        }
        out.number_array(std::span(group).first(static_cast<size_t>(size)));
    }
    out.end_array();
}

void write_dataset_json(JsonWriter& out, const DataSet& data) {
    const int gtot = groups_of(data);
    // The members in byte order of their names, the order scripts have always seen.
    out.begin_object();
    out.key("conc");
    write_per_animal(out, data, data.conc);
    out.key("exp_date");
    out.string(data.exp_date);
    out.key("exp_no");
    out.string(data.exp_no);
    out.key("group_size");
    out.begin_array();
    for (int g = 1; g <= gtot; ++g) {
        out.integer(data.group_size[g]);
    }
    out.end_array();
    out.key("group_time");
    write_per_group(out, data, data.group_time);
    out.key("gtot");
    // Written as stored; only the loops and arrays use the clipped count.
    out.integer(data.gtot);
    out.key("ntot");
    out.integer(data.ntot);
    out.key("species");
    out.string(data.species);
    out.key("tissue");
    out.string(data.tissue);
    out.end_object();
}

void write_number(JsonWriter& out, const std::optional<double>& value) {
    if (value) {
        out.number(*value);
    } else {
        out.null();
    }
}

std::string shortest_text(double value) {
    // std::to_chars would write "nan" or "inf" here.
    if (!std::isfinite(value)) {
        return "undefined";
    }
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    // std::to_chars adds no terminating zero, so the end pointer sets the length.
    return std::string(buffer.data(), result.ptr);
}

}  // namespace dalcor::cli
