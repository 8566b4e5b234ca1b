/*
 * Turns the first SIGINT or SIGTERM into a flag that the running work polls, and can later end the
 * process by that same signal. The flag and the saved handlers are shared by the whole file, so
 * only one StopSignals may live at a time: a second would save note_signal itself as the handler
 * to restore.
 */
#include "cli/stopsignals.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iterator>

namespace dalcor::cli {

namespace {

std::atomic<int> caught_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

constexpr int kStopSignals[] = {SIGINT, SIGTERM};
using Handler = void (*)(int);
Handler previous[std::size(kStopSignals)] = {SIG_DFL, SIG_DFL};

extern "C" void note_signal(int signal) {
    caught_signal.store(signal);
    std::signal(signal, SIG_DFL);  // a second one is not held up
}

}  // namespace

StopSignals::StopSignals() {
    caught_signal.store(0);
    for (size_t i = 0; i < std::size(kStopSignals); ++i) {
        previous[i] = std::signal(kStopSignals[i], note_signal);
        // A signal ignored before, as under nohup, stays ignored.
        if (previous[i] == SIG_IGN || previous[i] == SIG_ERR) {
            std::signal(kStopSignals[i], previous[i] == SIG_IGN ? SIG_IGN : SIG_DFL);
        }
    }
}

StopSignals::~StopSignals() {
    for (size_t i = 0; i < std::size(kStopSignals); ++i) {
        std::signal(kStopSignals[i], previous[i] == SIG_ERR ? SIG_DFL : previous[i]);
    }
}

bool StopSignals::caught() const {
    return caught_signal.load(std::memory_order_relaxed) != 0;
}

void StopSignals::end_as_caught() {
    if (const int signal = caught_signal.load(); signal != 0) {
        // Ending by a signal skips the flush of a normal exit.
        std::fflush(stdout);
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

}  // namespace dalcor::cli
