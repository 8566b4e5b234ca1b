#pragma once

#include <filesystem>
#include <string_view>

#include "data/expected.h"

// Replacing a file so that a failure never destroys the previous one: the bytes go to a
// temporary file in the same folder, are flushed, and the temporary file is renamed over the
// target. Every file the program saves is written this way.
namespace dalcor {

// Writes `bytes` to `path`. A symbolic link is followed, so that the file it points to is
// replaced; a replaced file keeps its permissions. A folder, a write-protected file, a missing
// folder or an empty path is refused with a reason, and on any failure the previous file is
// unchanged.
Expected<void> write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace dalcor
