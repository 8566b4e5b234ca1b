#include "data/atomicfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <random>
#include <string>
#include <system_error>

#include "data/messages.h"
#include "data/messagetext.h"

namespace dalcor {

namespace fs = std::filesystem;

namespace {

// ---- The temporary files in progress, for the signal handler

// A slot is free (0), being filled (1) or names a temporary file that exists (2). The handler
// reads only slots in state 2, whose path is complete.
struct UnfinishedFile {
    std::atomic<int> state{0};
    char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free slots");

std::array<UnfinishedFile, 8> unfinished;

// The slot that now names `path`, or null when every slot is taken or the path too long (the
// file is then written all the same, only not removed by a signal).
UnfinishedFile* note_unfinished(const fs::path& path) {
    const std::string& text = path.native();
    if (text.size() >= PATH_MAX) {
        return nullptr;
    }
    for (UnfinishedFile& slot : unfinished) {
        int free = 0;
        if (slot.state.compare_exchange_strong(free, 1)) {
            std::memcpy(slot.path, text.c_str(), text.size() + 1);
            slot.state.store(2);
            return &slot;
        }
    }
    return nullptr;
}

void forget_unfinished(UnfinishedFile* slot) {
    if (slot != nullptr) {
        slot->state.store(0);
    }
}

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP};
std::array<struct sigaction, kEndingSignals.size()> previous_actions{};

extern "C" void remove_unfinished_and_end(int signal_number) {
    remove_unfinished_files();
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        if (kEndingSignals[i] == signal_number) {
            // The signal is held while this handler runs: raised again, it comes to the action
            // that was in place before (ending the process by it) once this handler returns.
            ::sigaction(signal_number, &previous_actions[i], nullptr);
            ::raise(signal_number);
        }
    }
}

void install_handlers() {
    // A write past the size limit then fails with EFBIG, which the writer reports.
    struct sigaction size_action {};
    if (::sigaction(SIGXFSZ, nullptr, &size_action) == 0 &&
        (size_action.sa_flags & SA_SIGINFO) == 0 && size_action.sa_handler == SIG_DFL) {
        ::signal(SIGXFSZ, SIG_IGN);
    }
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        struct sigaction before {};
        if (::sigaction(kEndingSignals[i], nullptr, &before) != 0) {
            continue;
        }
        if ((before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler == SIG_IGN) {
            continue;  // a signal ignored (nohup) stays ignored
        }
        previous_actions[i] = before;
        struct sigaction action {};
        action.sa_handler = remove_unfinished_and_end;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(kEndingSignals[i], &action, nullptr);
    }
}

// ---- Temporary files

std::string system_reason() {
    const int code = errno;
    return code != 0 ? std::string(": ") + std::strerror(code) : std::string();
}

std::string temporary_prefix(const fs::path& target) {
    return "." + target.filename().string() + ".tmp-";
}

// A name for the temporary file next to the target, so that the rename stays on one file system:
// ".NAME.tmp-PID-N".
fs::path temporary_path(const fs::path& target) {
    static std::mt19937 random{std::random_device{}()};
    static std::mutex random_lock;
    unsigned number = 0;
    {
        const std::lock_guard<std::mutex> hold(random_lock);
        number = static_cast<unsigned>(random());
    }
    return target.parent_path() /
           (temporary_prefix(target) + std::to_string(::getpid()) + "-" + std::to_string(number));
}

// The process id in a temporary file's name of `prefix`, or 0 when the name is none of ours.
pid_t writer_of(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) {
        return 0;
    }
    name.remove_prefix(prefix.size());
    const std::size_t dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == name.size()) {
        return 0;
    }
    long pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
    if (error != std::errc() || end != name.data() + dash || pid <= 0 || pid > INT_MAX) {
        return 0;
    }
    for (const char c : name.substr(dash + 1)) {
        if (c < '0' || c > '9') {
            return 0;
        }
    }
    return static_cast<pid_t>(pid);
}

// Removes the temporary files of `target` that a writer left when it died (a kill -9, a power
// cut): those whose process no longer runs. A process of another user that runs is "alive" too
// (EPERM), so only files of writers that are certainly gone are removed.
void remove_abandoned(const fs::path& target) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) {
        return;
    }
    const std::string prefix = temporary_prefix(target);
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(directory)) {
        const pid_t writer = writer_of(entry->d_name, prefix);
        if (writer == 0 || writer == self) {
            continue;
        }
        if (::kill(writer, 0) != 0 && errno == ESRCH) {
            ::unlinkat(::dirfd(directory), entry->d_name, 0);
        }
    }
    ::closedir(directory);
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

// The replaced file's permissions, owner and group on the new one, as far as the process may set
// them (a user may give a file only to a group of its own, and to no other owner).
void keep_attributes(int descriptor, const fs::path& target) {
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0) {
        return;
    }
    struct stat now {};
    if (::fstat(descriptor, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
        if (::fchown(descriptor, old.st_uid, old.st_gid) != 0) {
            [[maybe_unused]] const int ignored =
                ::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid);
        }
    }
    ::fchmod(descriptor, old.st_mode & 07777);
}

Expected<void> write_replacing(const fs::path& target, std::string_view bytes) {
    prepare_file_writing();
    remove_abandoned(target);
    std::FILE* file = nullptr;
    fs::path temporary;
    UnfinishedFile* slot = nullptr;
    for (unsigned attempt = 0; attempt < 20 && file == nullptr; ++attempt) {
        temporary = temporary_path(target);
        // Named before it exists, so that a signal during the creation finds it too.
        slot = note_unfinished(temporary);
        errno = 0;
        file = std::fopen(temporary.c_str(), "wbxe");  // x: never reuse an existing file
        if (file == nullptr) {
            const int reason = errno;
            forget_unfinished(slot);
            slot = nullptr;
            errno = reason;
            if (reason != EEXIST) {
                break;
            }
        }
    }
    if (file == nullptr) {
        return unexpected(filled(messages::kCannotCreateInFolder, {target.parent_path().string()}) +
                          system_reason());
    }
    errno = 0;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && written;
    // On disk before the rename, so that a power cut cannot leave an empty file where a good one
    // stood; standard C++ has no way to say this, hence POSIX here and nowhere else.
    written = written && ::fsync(::fileno(file)) == 0;
    std::string reason = written ? std::string() : system_reason();
    if (written) {
        keep_attributes(::fileno(file), target);
    }
    errno = 0;
    written = std::fclose(file) == 0 && written;
    if (!written && reason.empty())
        reason = system_reason();
    std::error_code ec;
    if (!written) {
        fs::remove(temporary, ec);
        forget_unfinished(slot);
        return unexpected(filled(messages::kCannotWriteFile, {reason}));
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        forget_unfinished(slot);
        return unexpected(filled(messages::kCannotReplaceFile, {ec.message()}));
    }
    forget_unfinished(slot);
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

void prepare_file_writing() {
    static std::once_flag once;
    std::call_once(once, install_handlers);
}

void remove_unfinished_files() noexcept {
    for (UnfinishedFile& slot : unfinished) {
        if (slot.state.load() == 2) {
            ::unlink(slot.path);
        }
    }
}

Expected<void> write_file_atomically(const fs::path& path, std::string_view bytes) {
    try {
        return write_checked(path, bytes);
    } catch (const std::bad_alloc&) {
        return unexpected(filled(messages::kFileCannotBeWrittenFor, {messages::kNotEnoughMemory}));
    } catch (const std::exception& e) {
        return unexpected(filled(messages::kFileCannotBeWrittenFor, {e.what()}));
    }
}

}  // namespace dalcor
