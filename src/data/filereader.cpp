/*
 * Reads a whole ordinary file into a string of at most max_bytes bytes, or says why not. The path
 * is examined first, then the file is opened and read in growing steps, since its size may change
 * after it was measured. Failures leave through the refused helpers, which set the flags for a
 * missing or a too long file in ReadError.
 */
#include "data/filereader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#include "data/limits.h"
#include "data/messages.h"
#include "data/messagetext.h"

namespace dalcor {

namespace fs = std::filesystem;

namespace {

Unexpected<ReadError> refused(std::string reason, bool missing = false) {
    return unexpected_value(ReadError{std::move(reason), missing});
}

Unexpected<ReadError> refused_as_too_long(std::string reason) {
    return unexpected_value(ReadError{std::move(reason), false, true});
}

Unexpected<ReadError> refused_for(const std::error_code& error) {
    // A path such as "a/b" where "a" is an ordinary file gives not_a_directory, and counts as
    // missing too.
    const bool missing =
        error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
    return refused(unreadable_reason(error), missing);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::string unreadable_reason(const std::error_code& error) {
    using std::errc;
    if (error == errc::no_such_file_or_directory || error == errc::not_a_directory) {
        return messages::kTheFileDoesNotExist;
    }
    if (error == errc::too_many_symbolic_link_levels) {
        return messages::kFileLinkLoop;
    }
    if (error == errc::permission_denied || error == errc::operation_not_permitted) {
        return messages::kFilePermissionDenied;
    }
    return std::string(messages::kFileCannotBeOpened) + ": " + error.message();
}

Expected<std::string, ReadError> read_file_bytes(const fs::path& path, std::uintmax_t max_bytes) {
    if (path.empty()) {
        return refused(messages::kNoFileNameGiven, true);
    }
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // For a missing file the error may be set as well; that case is left to the exists check
    // below.
    if (error && status.type() != fs::file_type::not_found) {
        return refused_for(error);
    }
    if (!fs::exists(status)) {
        return refused(messages::kTheFileDoesNotExist, true);
    }
    if (fs::is_directory(status)) {
        return refused(messages::kFileIsAFolder, true);
    }
    // Must come before fopen, which would wait on a FIFO until something opened it for writing.
    if (!fs::is_regular_file(status)) {
        return refused(messages::kFileIsNoOrdinaryFile);
    }
    // A failure here is not final: the room then starts at one byte and grows.
    const std::uintmax_t size = fs::file_size(path, error);
    if (!error && size > max_bytes) {
        return refused_as_too_long(filled(messages::kFileTooLong, {std::to_string(size)}));
    }
    // Keeps a stale errno from being reported as the reason if fopen fails.
    errno = 0;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return refused_for(std::error_code(errno, std::generic_category()));
    }
    // Room for the measured size and one byte more, which tells a file that grew since; it
    // grows up to one byte past the limit.
    std::string bytes;
    std::size_t count = 0;
    std::size_t room = static_cast<std::size_t>(error ? 0 : size) + 1;
    for (;;) {
        bytes.resize(room);
        count += std::fread(bytes.data() + count, 1, room - count, file.get());
        if (std::ferror(file.get())) {
            return refused(messages::kFileCannotBeRead);
        }
        // A short count means the end of the file, as read errors have left above; a room past the
        // limit has already shown whether the file is too long.
        if (count < room || room > max_bytes) {
            break;
        }
        // With a limit of 100 and a measured size of 40, a file that keeps filling the room is
        // read with 41, 82 and then 101 bytes; a count of 101 is refused below.
        room = static_cast<std::size_t>(std::min<std::uintmax_t>(2 * room, max_bytes + 1));
    }
    if (count > max_bytes) {
        return refused_as_too_long(filled(messages::kFileLongerThan, {std::to_string(max_bytes)}));
    }
    // Cuts off the spare room that was never filled.
    bytes.resize(count);
    return bytes;
}

}  // namespace dalcor
