#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "data/expected.h"

// Changing a file in place, read, changed and written back, so that two programs that change one
// file at once lose neither change: each takes a lock on the file for the whole change, and a file
// that is no longer what was read is refused rather than replaced.
namespace dalcor {

// What a file held when it was read: the number of its bytes and their SHA-256.
struct FileStamp {
    std::uintmax_t size = 0;
    std::string sha256;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stamp_of(std::string_view bytes);

// An advisory lock (flock) on a file, held until the object goes. Only programs that take it wait
// for it: dalcor's changes of study files all do.
class FileLock {
  public:
    FileLock() = default;  // holds nothing: there was no file to lock
    explicit FileLock(int descriptor) : descriptor_(descriptor) {}
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

  private:
    int descriptor_ = -1;
};

// Locks the file at `path` for a change, waiting up to `patience` while another program changes
// it; refused with a reason after that. The lock is taken on the file the path names when it is
// granted: one that another change replaced meanwhile (a write renames a new file over the old
// one) is locked anew. Where no file is (a new file) the lock holds nothing.
Expected<FileLock> lock_file(const std::filesystem::path& path,
                             std::chrono::milliseconds patience = std::chrono::seconds(10));

// Writes `bytes` to `path` (write_file_atomically) if the file there still holds what was read,
// `read`, or no longer exists; a file changed since is refused and left as it is. The caller
// holds the lock.
Expected<void> replace_unchanged_file(const std::filesystem::path& path, const FileStamp& read,
                                      std::string_view bytes);

// Whether `a` and `b` name the same file (device and inode, links followed, so also through a
// second name or a hard link); false when either names no file.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace dalcor
