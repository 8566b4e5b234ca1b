/*
 * Tests changing a file on disk without losing what another writer put there. lock_file makes a
 * second change wait, and replace_unchanged_file writes only while the file still has the stamp of
 * the bytes that were read, or is gone. Other tests tell files apart by identity, stop a large
 * atomic write with a signal in a child process, and find control characters in text. Each file
 * test works in a temporary folder of its own, whose list of names also shows leftovers.
 */
#include "data/filechange.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "data/atomicfile.h"
#include "data/messages.h"
#include "data/textcontrols.h"
#include "support/filebytes.h"
#include "support/tempfolder.h"

namespace dalcor {
namespace {

namespace fs = std::filesystem;
using test::file_bytes;
using test::put_file;

// Hidden names are listed too, so a leftover temporary file shows up. The names are sorted because
// a directory iterator gives them in no fixed order.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileLockTest, ASecondChangeWaitsForTheFirstAndGivesUpWithAReason) {
    test::TempFolder folder;
    const fs::path file = folder.path() / "s.dalcor";
    put_file(file, "{}");
    {
        // Held until the end of this block. The second call comes from the same process and must
        // still be kept waiting.
        Expected<FileLock> first = lock_file(file);
        ASSERT_TRUE(first);
        const Expected<FileLock> second = lock_file(file, std::chrono::milliseconds(50));
        ASSERT_FALSE(second);
        EXPECT_EQ(second.error(), messages::kFileIsBeingChanged);
    }
    EXPECT_TRUE(lock_file(file, std::chrono::milliseconds(50))) << "the lock ends with its holder";
    EXPECT_TRUE(lock_file(folder.path() / "new.dalcor")) << "no file, nothing to wait for";
}

TEST(FileLockTest, AChangeThatWaitedReadsTheFileTheFirstWrote) {
    // The first change replaces the file (a new inode) while the second waits for its lock:
    // the second then holds the new file, and the stamp of what it reads there is current.
    test::TempFolder folder;
    const fs::path file = folder.path() / "s.dalcor";
    put_file(file, "first");
    // Not const: the writer thread gives the lock up by assigning an empty FileLock to it.
    Expected<FileLock> first = lock_file(file);
    ASSERT_TRUE(first);
    std::thread writer([&] {
        // Gives the main thread time to start waiting below. If it is slower than this the test
        // still passes, it just waits less.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ASSERT_TRUE(replace_unchanged_file(file, stamp_of("first"), "second"));
        *first = FileLock();
    });
    const Expected<FileLock> second = lock_file(file, std::chrono::seconds(5));
    // Joined before the next assertion: a failed ASSERT returns from the test, and destroying a
    // thread that is still joinable ends the whole program.
    writer.join();
    ASSERT_TRUE(second);
    // A lock left on the replaced inode would not stop this call, because it opens the path and
    // finds the new file.
    EXPECT_FALSE(lock_file(file, std::chrono::milliseconds(20))) << "the new file is locked";
    EXPECT_TRUE(replace_unchanged_file(file, stamp_of("second"), "third"));
    EXPECT_EQ(file_bytes(file), "third");
}

TEST(FileChangeTest, AFileChangedSinceItWasReadIsKept) {
    test::TempFolder folder;
    const fs::path file = folder.path() / "s.dalcor";
    // "as reaD" has the length of "as read", so comparing sizes would not be enough. A removed
    // file counts as free to write: there is nothing in it to lose.
    const struct {
        const char* now;  // what the file holds at the write; null: removed
        bool written;
    } rows[] = {
        {"as read", true}, {"as reaD", false}, {"as read, and more", false}, {nullptr, true}};
    for (const auto& row : rows) {
        // The row before left a file behind, either its own text or "new".
        fs::remove(file);
        if (row.now != nullptr) {
            put_file(file, row.now);
        }
        const Expected<void> replaced = replace_unchanged_file(file, stamp_of("as read"), "new");
        // A null pointer must not reach std::string, so the removed row gets a text of its own for
        // the messages.
        const std::string now = row.now ? row.now : "(removed)";
        EXPECT_EQ(bool(replaced), row.written) << now;
        if (!row.written) {
            EXPECT_EQ(replaced.error(), messages::kFileChangedSinceRead) << now;
            EXPECT_EQ(file_bytes(file), row.now);
        }
        // One name alone: neither a temporary file nor a lock file stays behind, whether the write
        // was done or refused.
        EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"s.dalcor"}) << now;
    }
}

TEST(FileChangeTest, SameFileByDeviceAndInode) {
    test::TempFolder folder;
    const fs::path a = folder.path() / "a.qv";
    put_file(a, "x");
    put_file(folder.path() / "b.qv", "x");
    fs::create_hard_link(a, folder.path() / "hard.qv");
    fs::create_symlink(a, folder.path() / "link.qv");
    EXPECT_TRUE(same_file(a, folder.path() / "hard.qv"));
    EXPECT_TRUE(same_file(folder.path() / "link.qv", folder.path() / "." / "a.qv"));
    EXPECT_FALSE(same_file(a, folder.path() / "b.qv")) << "equal bytes, another file";
    // A path without a file has no device and inode to compare, so it is not even the same as
    // itself.
    EXPECT_FALSE(same_file(folder.path() / "none.qv", folder.path() / "none.qv"));
}

TEST(AtomicFileTest, ASignalDuringTheWriteLeavesNoTemporaryFile) {
    // A child writes a large file; once its temporary file is there, SIGTERM ends it. It ends by
    // that signal, the target is never made and its temporary file is gone.
    test::TempFolder folder;
    const fs::path target = folder.path() / "big.qv";
    // Doubles from 64 to 512 megabytes until a write lasts long enough for the signal to arrive
    // during it.
    for (std::size_t megabytes = 64; megabytes <= 512; megabytes *= 2) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string bytes(megabytes << 20, 'x');
            ::_exit(write_file_atomically(target, bytes) ? 0 : 3);
        }
        bool seen = false;
        // Polls up to 20000 times with 500 microseconds between looks, so it gives up after about
        // ten seconds or a little more.
        for (int wait = 0; wait < 20000 && !seen; ++wait) {
            for (const std::string& name : names_in(folder.path())) {
                seen = seen || name.starts_with(".big.qv.tmp-");
            }
            if (!seen) {
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        }
        ::kill(child, SIGTERM);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // If the child had already finished it has an exit status and no signal, and the round
        // proves nothing.
        if (seen && WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), SIGTERM);
            EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{});
            return;
        }
        fs::remove(target);  // written before the signal came: once more, larger
    }
    FAIL() << "no write lasted long enough to be stopped";
}

TEST(TextControlsTest, CharactersThatActOnTheTextAroundThem) {
    // `length` is the number of bytes of the control character at the start of the text, 0 when
    // there is none. For an escape sequence that is the escape byte alone, and a character cut off
    // after two of its bytes gives 0.
    const struct {
        const char* text;
        std::size_t length;
    } rows[] = {
        {"\n", 1},
        {"\x1b[31m", 1},
        {"\x7f", 1},
        {"\xc2\x85", 2},
        {"\xd8\x9c", 2},
        {"\xe2\x80\x8e", 3},
        {"\xe2\x80\xa8", 3},
        {"\xe2\x80\xae", 3},
        {"\xe2\x81\xa6", 3},
        {"\xe2\x81\xa9", 3},
        {"a", 0},
        {"\xc2\xa0", 0},
        {"\xe2\x80\x94", 0},
        {"\xe2\x89\xa4", 0},
        {"\xe2\x80", 0},
        {"", 0},
    };
    for (const auto& row : rows) {
        // PrintToString escapes the bytes, so a failing row does not send raw control characters
        // to the terminal.
        EXPECT_EQ(text_control_at(row.text), row.length) << testing::PrintToString(row.text);
    }
    EXPECT_TRUE(has_text_control("kid\xe2\x80\xaeney"));
    EXPECT_FALSE(has_text_control("N\xc3\xbcrnberg \xe2\x89\xa4 0.5"));
}

}  // namespace
}  // namespace dalcor
