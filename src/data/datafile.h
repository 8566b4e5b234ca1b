#pragma once

#include <filesystem>
#include <string>

#include "data/expected.h"
#include "data/filereader.h"
#include "data/records.h"

// The ".qv" data file: one item per line, CR LF line ends.
namespace dalcor {

// How times and concentrations are written: `write_data_file` uses number_text; the general-data
// dialog writes print_number_text (a trailing blank), as the counts are.
enum class NumberForm { Plain, TrailingBlank };

// Reads the file into `data`. Only on success is `data` changed (the file is read into a scratch
// copy of `data` first, so cells beyond the file's counts keep their values); files announcing more
// than 7 groups, more than 15 animals in a group, or counts that are no whole numbers are refused,
// and so are times and concentrations that are no number, blank, or written with a decimal comma,
// and values after the last concentration. The reason names the line and the text; `missing` is
// set when there is no file to read: no name, no such file, or a folder.
struct FileRead {
    std::string sha256;  // of the bytes read
};
Expected<FileRead, ReadError> read_data_file(const std::filesystem::path& path, DataSet& data);

// Writes `data` to `path`, replacing the file atomically: on failure the previous file is
// untouched and the reason is returned.
Expected<void> write_data_file(const std::filesystem::path& path, const DataSet& data,
                               NumberForm form = NumberForm::Plain);

// The bytes that write_data_file puts into the file (for tests and the command line).
std::string data_file_text(const DataSet& data, NumberForm form = NumberForm::Plain);

// Parses file bytes as read_data_file does.
Expected<void> parse_data_file_text(const std::string& bytes, DataSet& data);

}  // namespace dalcor
