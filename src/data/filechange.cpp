/*
 * Changes a file in place under an flock and refuses the write when its bytes are no longer those
 * that were read. A caller takes the lock with lock_file, reads the file, keeps its stamp_of, and
 * passes that stamp with the new bytes to replace_unchanged_file while the FileLock still lives.
 * The lock belongs to an inode and not to a name, so lock_file checks after each grant that the
 * path still names the inode it locked.
 */
#include "data/filechange.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "data/atomicfile.h"
#include "data/filereader.h"
#include "data/messages.h"
#include "data/messagetext.h"
#include "data/sha256.h"

namespace dalcor {

namespace fs = std::filesystem;

FileStamp stamp_of(std::string_view bytes) {
    return {bytes.size(), sha256_hex(bytes)};
}

FileLock::FileLock(FileLock&& other) noexcept : descriptor_(other.descriptor_) {
    // Only one object may close the descriptor: a second close could hit an unrelated file that
    // was given the same number since.
    other.descriptor_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        descriptor_ = other.descriptor_;
        other.descriptor_ = -1;
    }
    return *this;
}

FileLock::~FileLock() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);  // ends the lock
    }
}

Expected<FileLock> lock_file(const fs::path& path, std::chrono::milliseconds patience) {
    // Set once, before the loop, so that rounds begun anew after a replacement share one patience.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        // Non-blocking, so that a FIFO in the file's place is not waited on; reading it is
        // refused later.
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (descriptor < 0) {
            if (errno == ENOENT) {
                return FileLock();
            }
            return unexpected(filled(messages::kFileCannotBeLocked, {std::strerror(errno)}));
        }
        // Owns the descriptor from here on, so each return below and each new round closes it.
        FileLock lock(descriptor);
        struct stat held {};
        if (::fstat(descriptor, &held) != 0 || !S_ISREG(held.st_mode)) {
            return FileLock();
        }
        while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                return unexpected(filled(messages::kFileCannotBeLocked, {std::strerror(errno)}));
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return unexpected(messages::kFileIsBeingChanged);
            }
            // flock has no timeout of its own, hence the polling.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        struct stat named {};
        if (::stat(path.c_str(), &named) != 0) {
            return FileLock();  // removed meanwhile: nothing left to change
        }
        if (named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            return lock;
        }
        // Replaced while this waited: the lock is on the old file, which nobody reads any more.
    }
}

Expected<void> replace_unchanged_file(const fs::path& path, const FileStamp& read,
                                      std::string_view bytes) {
    std::error_code error;
    // A path that cannot be examined does not count as removed: it goes on to file_size, whose
    // error refuses the write.
    if (!fs::exists(path, error) && !error) {
        return write_file_atomically(path, bytes);  // removed meanwhile: nothing there to lose
    }
    const auto size = fs::file_size(path, error);
    if (error || size != read.size) {
        return unexpected(messages::kFileChangedSinceRead);
    }
    // The size just compared equal, which spares hashing a file of another length; as the limit
    // here, it also refuses one that grows in between.
    const auto now = read_file_bytes(path, read.size);
    if (!now) {
        return unexpected(now.error().reason);
    }
    if (stamp_of(*now) != read) {
        return unexpected(messages::kFileChangedSinceRead);
    }
    return write_file_atomically(path, bytes);
}

bool same_file(const fs::path& a, const fs::path& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace dalcor
