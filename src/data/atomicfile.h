#pragma once

#include <filesystem>
#include <string_view>

#include "data/expected.h"

// Replacing a file so that a failure never destroys the previous one: the bytes go to a
// temporary file in the same folder, are flushed, and the temporary file is renamed over the
// target. Every file the program saves is written this way.
namespace dalcor {

// Writes `bytes` to `path`. A symbolic link is followed, so that the file it points to is
// replaced; a replaced file keeps its permissions, and its owner and group where the process may
// set them. A folder, a write-protected file, a missing folder or an empty path is refused with a
// reason, and on any failure the previous file is unchanged and no temporary file is left. The
// temporary file's name holds the writer's process id (".NAME.tmp-PID-N"), so that a later write
// of the same target removes those that a writer which died left behind.
Expected<void> write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

// Makes the process ready for writing files: a write beyond the size limit (`ulimit -f`) fails
// with its reason instead of ending the process (SIGXFSZ is ignored), and SIGINT, SIGTERM and
// SIGHUP remove the temporary file of a write in progress before they end the process as they
// would have (a handler found in place is called after). The writer does this on its first write;
// a program calls it at its start to have it from there on.
void prepare_file_writing();

// Removes the temporary files of the writes in progress. Async-signal-safe: for a handler that
// ends the process.
void remove_unfinished_files() noexcept;

}  // namespace dalcor
