/*
 * Turns a failed allocation into a message on standard error and the exit status kExitFile.
 * run_guarded catches std::bad_alloc around a command, while on_terminate, installed by
 * end_cleanly_on_memory_failure, deals with one that nothing caught; both print through
 * write_error, which calls ::write directly.
 */
#include "cli/memoryfailure.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "cli/cli.h"
#include "cli/console.h"
#include "data/atomicfile.h"

namespace dalcor::cli {

namespace {

constexpr std::string_view kNotEnoughMemory = "there is not enough memory for the command";

std::string_view terminate_prefix;
std::terminate_handler previous_handler = nullptr;

void write_error(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

[[noreturn]] void on_terminate() noexcept {
    // Done before the cause is looked at, so that it happens for other failures too.
    remove_unfinished_files();
    bool memory = false;
    if (const std::exception_ptr failure = std::current_exception()) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::bad_alloc&) {
            memory = true;
        } catch (...) {
        }
    }
    if (memory) {
        // Nothing here allocates: the memory is gone.
        std::fflush(stdout);
        write_error(terminate_prefix);
        write_error(kNotEnoughMemory);
        // ::_exit runs no atexit handlers and flushes no streams, hence the explicit flush above.
        write_error("\n");
        ::_exit(kExitFile);
    }
    if (previous_handler != nullptr) {
        previous_handler();
    }
    std::abort();
}

}  // namespace

void end_cleanly_on_memory_failure(std::string_view prefix) {
    terminate_prefix = prefix;
    // To be called once: a second call would make on_terminate its own previous handler.
    previous_handler = std::set_terminate(on_terminate);
}

int run_guarded(std::string_view prefix, const std::function<int()>& command) {
    try {
        return command();
    } catch (const std::bad_alloc&) {
        std::fflush(stdout);
        write_error(prefix);
        write_error(kNotEnoughMemory);
        write_error("\n");
        return kExitFile;
    }
}

}  // namespace dalcor::cli
