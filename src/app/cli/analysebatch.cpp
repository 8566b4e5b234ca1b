#include "cli/analysebatch.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

#include "cli/cli.h"
#include "cli/console.h"

namespace dalcor::cli {

namespace {

// Keeps the worst status in the order 0 < 1 < 2.
class BatchStatus {
  public:
    void add(int status) { worst_ = std::max(worst_, status); }
    int value() const { return worst_; }

  private:
    int worst_ = kExitOk;
};

void emit(const StudyOutput& output, BatchStatus& status) {
    append_out(output.out);
    if (!output.err.empty()) {
        std::fflush(stdout);  // a message follows the lines before it
        std::fwrite(output.err.data(), 1, output.err.size(), stderr);
    }
    status.add(output.status);
}

// Studies handed from the workers to the writer in order. A worker may run at most `window`
// studies ahead of the writer, so a slow reader of the output does not make the batch hold
// every result in memory.
class OrderedResults {
  public:
    OrderedResults(size_t count, size_t window) : slots_(count), window_(window) {}

    // The next study to analyse, or nothing when all are taken or the batch stopped.
    std::optional<size_t> take() {
        std::unique_lock lock(mutex_);
        if (next_ >= slots_.size()) {
            return std::nullopt;
        }
        const size_t index = next_++;
        room_.wait(lock, [&] { return stopped_ || index < written_ + window_; });
        if (stopped_) {
            return std::nullopt;
        }
        return index;
    }

    void put(size_t index, StudyOutput output) {
        {
            std::lock_guard lock(mutex_);
            slots_[index] = std::move(output);
        }
        ready_.notify_all();
    }

    // Waits for the study at `index` and takes it out.
    StudyOutput wait_for(size_t index) {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return slots_[index].has_value(); });
        StudyOutput output = std::move(*slots_[index]);
        slots_[index].reset();
        written_ = index + 1;
        lock.unlock();
        room_.notify_all();
        return output;
    }

    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        room_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::condition_variable room_;
    std::vector<std::optional<StudyOutput>> slots_;
    size_t window_;
    size_t next_ = 0;
    size_t written_ = 0;
    bool stopped_ = false;
};

// Into a file or a pipe, the output goes in blocks of this size rather than a system call a
// study.
constexpr size_t kOutputBlock = 1 << 20;

// The worst status, a failed write of standard output counted.
int finish(BatchStatus& status, bool written) {
    if (!written) {
        complain(kPrefix, "standard output cannot be written");
        status.add(kExitFile);
    }
    return status.value();
}

// One thread: the studies' lines gather in one buffer that goes out in blocks of about a
// megabyte (into a file or a pipe) or after each study (to a terminal), straight from the
// buffer, so that no line is copied on its way out. Standard error gets a study's message
// after the lines before it.
int analyse_in_this_thread(const std::vector<std::string>& files, const AnalyseRequest& request,
                           BatchStatus& status) {
    const size_t block = isatty(fileno(stdout)) == 0 && files.size() > 1 ? kOutputBlock : 1;
    StudyOutput output;
    output.out.reserve(kOutputBlock + kOutputBlock / 4);
    bool written = true;
    for (const std::string& file : files) {
        status.add(analyse_study_into(file, request, output));
        if (!output.err.empty() || output.out.size() >= block) {
            written = write_out(output.out) && written;
            output.out.clear();
        }
        if (!output.err.empty()) {
            std::fwrite(output.err.data(), 1, output.err.size(), stderr);
            output.err.clear();
        }
    }
    return finish(status, write_out(output.out) && written);
}

}  // namespace

int analyse_batch(const std::vector<std::string>& files, const AnalyseRequest& request, int jobs) {
    BatchStatus status;
    const size_t threads = std::min<size_t>(std::max(jobs, 1), files.size());
    if (threads <= 1) {
        return analyse_in_this_thread(files, request, status);
    }
    // A terminal keeps its usual buffer, so that each result shows as it is done.
    static std::array<char, kOutputBlock> block;
    if (isatty(fileno(stdout)) == 0) {
        std::setvbuf(stdout, block.data(), _IOFBF, block.size());
    }

    OrderedResults results(files.size(), 16 * threads);
    std::vector<std::jthread> workers;
    workers.reserve(threads);
    for (size_t t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            while (const auto index = results.take()) {
                results.put(*index, analyse_study(files[*index], request));
            }
        });
    }
    for (size_t i = 0; i < files.size(); ++i) {
        emit(results.wait_for(i), status);
    }
    results.stop();
    workers.clear();
    return finish(status, flush_out());
}

}  // namespace dalcor::cli
