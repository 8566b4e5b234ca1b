#pragma once

#include <string_view>

#include "data/records.h"

// Checks shared by the fuzz targets. A failed check prints what broke and aborts, which
// libFuzzer reports as a crash and saves the input that caused it.
namespace dalcor::fuzz {

void require(bool condition, const char* what);

// True when a text shows a value that is not a number: "nan", "inf" in any case.
bool shows_non_finite(std::string_view text);

// A data set whose every field holds a recognisable value, so that a reader which writes
// where it should not, or changes a data set it refuses, is caught.
DataSet sentinel_data_set();

// Field by field equality, every cell included.
bool same_data_set(const DataSet& a, const DataSet& b);

}  // namespace dalcor::fuzz
