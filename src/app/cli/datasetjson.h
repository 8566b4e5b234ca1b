#pragma once

#include <optional>
#include <string>

#include "cli/jsonwriter.h"
#include "data/records.h"

// JSON forms shared by the sub-commands of dalcor-cli.
namespace dalcor::cli {

// The data set as one object keyed by the DataSet field names: the four texts, ntot, gtot,
// group_size and group_time for groups 1..gtot, and conc as one array a group holding animals
// 1..group_size[g]. Counts beyond the array limits are clipped, so no cell past the storage is
// read.
void write_dataset_json(JsonWriter& out, const DataSet& data);

// A value for each group 1..gtot, and one for each animal as one array a group; clipped to the
// storage as the data set is.
void write_per_group(JsonWriter& out, const DataSet& data, const GroupArray<double>& values);
void write_per_animal(JsonWriter& out, const DataSet& data, const CellArray<double>& values);

// An optional statistic: null when undefined.
void write_number(JsonWriter& out, const std::optional<double>& value);

// The shortest text that reads back to exactly `value` ("6.269999999999911", "0.05", "1e+20");
// "undefined" for NaN or infinity. For the plain-text output of the sub-commands.
std::string shortest_text(double value);

}  // namespace dalcor::cli
