#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "data/expected.h"
#include "data/limits.h"

// The bytes of a data file, ".qv" or CSV, read with the checks both need.
namespace dalcor {

// Why a file was not read: a reason from the message catalogue, whether there was no file to
// read there at all (no name, no such file, or a folder) and whether it was longer than the
// limit, which some callers tell apart.
struct ReadError {
    std::string reason;
    bool missing = false;
    bool too_long = false;
};

// The whole file at `path`, at most `max_bytes` (a ".qv" or CSV file of one data set:
// kMaxFileBytes). Only an ordinary file (or a link to one) is opened: the type is looked at first,
// so that a FIFO or a device is refused and never waited on.
Expected<std::string, ReadError> read_file_bytes(const std::filesystem::path& path,
                                                 std::uintmax_t max_bytes = kMaxFileBytes);

// What read_file_bytes says when the system refuses to find or open a file for `error`: the
// cause itself where the user can act on it (no such file, a link loop, permission denied).
std::string unreadable_reason(const std::error_code& error);

}  // namespace dalcor
