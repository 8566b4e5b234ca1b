#include "data/atomicfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include "data/messages.h"
#include "data/messagetext.h"

namespace dalcor {

namespace fs = std::filesystem;

namespace {

std::string system_reason() {
    const int code = errno;
    return code != 0 ? std::string(": ") + std::strerror(code) : std::string();
}

// A name for the temporary file next to the target, so that the rename stays on one file system.
fs::path temporary_path(const fs::path& target, unsigned attempt) {
    static std::mt19937 random{std::random_device{}()};
    return target.parent_path() / ("." + target.filename().string() + ".tmp" +
                                   std::to_string(random()) + "-" + std::to_string(attempt));
}

// Makes the rename itself durable. The new file is in place whatever this gives, so a failure
// here is no failure of the write.
void sync_folder(const fs::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

Expected<void> write_replacing(const fs::path& target, std::string_view bytes) {
    std::FILE* file = nullptr;
    fs::path temporary;
    for (unsigned attempt = 0; attempt < 20 && file == nullptr; ++attempt) {
        temporary = temporary_path(target, attempt);
        errno = 0;
        file = std::fopen(temporary.c_str(), "wbx");  // x: never reuse an existing file
        if (file == nullptr && errno != EEXIST)
            break;
    }
    if (file == nullptr) {
        return unexpected(filled(messages::kCannotCreateInFolder, {target.parent_path().string()}) +
                          "\"" + system_reason());
    }
    errno = 0;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && written;
    // On disk before the rename, so that a power cut cannot leave an empty file where a good one
    // stood; standard C++ has no way to say this, hence POSIX here and nowhere else.
    written = written && ::fsync(::fileno(file)) == 0;
    std::string reason = written ? std::string() : system_reason();
    written = std::fclose(file) == 0 && written;
    if (!written && reason.empty())
        reason = system_reason();
    std::error_code ec;
    if (!written) {
        fs::remove(temporary, ec);
        return unexpected(filled(messages::kCannotWriteFile, {reason}));
    }
    // The new file keeps the permissions of the one it replaces.
    const auto old_status = fs::status(target, ec);
    if (!ec && fs::exists(old_status)) {
        fs::permissions(temporary, old_status.permissions(), ec);
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return unexpected(filled(messages::kCannotReplaceFile, {ec.message()}));
    }
    sync_folder(target.parent_path());
    return {};
}

Expected<void> write_checked(const fs::path& path, std::string_view bytes) {
    if (path.empty()) {
        return unexpected(messages::kNoFileNameGiven);
    }
    std::error_code ec;
    fs::path target = path;
    if (fs::is_symlink(target, ec)) {
        // Replace the file the link points to, not the link.
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    if (!target.has_filename()) {
        return unexpected(filled(messages::kPathNamesAFolder, {path.string()}));
    }
    const auto status = fs::status(target, ec);
    if (fs::is_directory(status)) {
        return unexpected(filled(messages::kPathIsAFolder, {path.string()}));
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        return unexpected(filled(messages::kPathIsNoOrdinaryFile, {path.string()}));
    }
    if (fs::exists(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
        return unexpected(filled(messages::kFileIsWriteProtected, {path.string()}));
    }
    fs::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
        target = folder / target;
    }
    if (!fs::is_directory(folder, ec)) {
        return unexpected(filled(messages::kFolderOfFileDoesNotExist, {folder.string()}));
    }
    return write_replacing(target, bytes);
}

}  // namespace

Expected<void> write_file_atomically(const fs::path& path, std::string_view bytes) {
    try {
        return write_checked(path, bytes);
    } catch (const std::exception& e) {
        return unexpected(filled(messages::kFileCannotBeWrittenFor, {e.what()}));
    }
}

}  // namespace dalcor
