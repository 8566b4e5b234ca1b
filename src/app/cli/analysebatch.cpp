#include "cli/analysebatch.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "cli/cli.h"
#include "cli/console.h"
#include "cli/stopsignals.h"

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
// after the lines before it. A stop signal ends the run after the study in hand, its lines
// written whole.
int analyse_in_this_thread(const std::vector<std::string>& files, const AnalyseRequest& request,
                           BatchStatus& status, const StopSignals& stop) {
    const size_t block = isatty(fileno(stdout)) == 0 && files.size() > 1 ? kOutputBlock : 1;
    StudyOutput output;
    output.out.reserve(kOutputBlock + kOutputBlock / 4);
    bool written = true;
    for (const std::string& file : files) {
        if (stop.caught()) {
            break;
        }
        status.add(append_analyse_output(file, request, output));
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

// The lines of a run of consecutive studies, and each study's message with the place in the
// lines it follows.
struct ChunkOutput {
    std::string out;
    std::vector<std::pair<size_t, std::string>> messages;
    int status = kExitOk;
    bool out_of_memory = false;  // the chunk could not be analysed, nor its files be told
};

// Chunks of studies handed from the workers to the writer in order. Workers take chunk indices
// from one counter and wake the writer once a chunk. A worker may run at most `window` chunks
// ahead of the writer, so a slow reader of the output does not make the batch hold every
// result in memory.
class OrderedChunks {
  public:
    OrderedChunks(size_t count, size_t window) : slots_(count), window_(window) {}

    // The next chunk to analyse, or nothing when all are taken or the batch stopped.
    std::optional<size_t> take() {
        const size_t index = next_.fetch_add(1);
        if (index >= slots_.size()) {
            return std::nullopt;
        }
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return stopped_ || index < written_ + window_; });
        if (stopped_) {
            return std::nullopt;
        }
        return index;
    }

    void put(size_t index, ChunkOutput output) {
        {
            std::lock_guard lock(mutex_);
            slots_[index] = std::move(output);
        }
        ready_.notify_one();
    }

    // Waits for the chunk at `index` and takes it out; nothing when `stop` ends the wait.
    std::optional<ChunkOutput> wait_for(size_t index, const StopSignals& stop) {
        std::unique_lock lock(mutex_);
        // A signal handler cannot wake a condition variable, so the wait looks at it now and
        // then.
        while (!slots_[index]) {
            if (stop.caught()) {
                return std::nullopt;
            }
            ready_.wait_for(lock, std::chrono::milliseconds(50));
        }
        ChunkOutput output = std::move(*slots_[index]);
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
    std::vector<std::optional<ChunkOutput>> slots_;
    std::atomic<size_t> next_ = 0;
    size_t window_;
    size_t written_ = 0;
    bool stopped_ = false;
};

ChunkOutput analyse_chunk(const std::vector<std::string>& files, size_t begin, size_t end,
                          const AnalyseRequest& request, const StopSignals& stop) {
    ChunkOutput chunk;
    StudyOutput output;
    for (size_t i = begin; i < end && !stop.caught(); ++i) {
        chunk.status = std::max(chunk.status, append_analyse_output(files[i], request, output));
        if (!output.err.empty()) {
            chunk.messages.emplace_back(output.out.size(), std::move(output.err));
            output.err.clear();
        }
    }
    chunk.out = std::move(output.out);
    return chunk;
}

void emit(const ChunkOutput& chunk, BatchStatus& status) {
    size_t from = 0;
    for (const auto& [at, message] : chunk.messages) {
        append_out(std::string_view(chunk.out).substr(from, at - from));
        std::fflush(stdout);  // a message follows the lines before it
        std::fwrite(message.data(), 1, message.size(), stderr);
        from = at;
    }
    append_out(std::string_view(chunk.out).substr(from));
    status.add(chunk.status);
}

// How many more files this process may open: the descriptor limit less those open now, one
// kept spare. Each thread holds at most one file open at a time.
size_t descriptors_free() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return SIZE_MAX;
    }
    size_t open = 3;
    std::error_code ec;
    if (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec); !ec) {
        open = static_cast<size_t>(std::distance(it, std::filesystem::directory_iterator()));
    }
    const size_t allowed = static_cast<size_t>(limit.rlim_cur);
    return allowed > open + 1 ? allowed - open - 1 : 0;
}

// The number of threads for `jobs`, cut to what the descriptor limit allows, saying so.
size_t thread_count(int jobs, size_t files) {
    size_t threads = std::min<size_t>(std::max(jobs, 1), files);
    const size_t free = std::max<size_t>(descriptors_free(), 1);
    if (threads > free) {
        complain(kPrefix, "--jobs " + std::to_string(jobs) + ": only " + std::to_string(free) +
                              (free == 1 ? " file" : " files") +
                              " may be open at once (ulimit -n); analysing " +
                              std::to_string(free) + " at a time");
        threads = free;
    }
    return threads;
}

int analyse_in_threads(const std::vector<std::string>& files, const AnalyseRequest& request,
                       size_t threads, int jobs, BatchStatus& status, const StopSignals& stop) {
    const size_t chunk = std::clamp<size_t>(files.size() / (threads * 8), 1, 32);
    const size_t chunks = (files.size() + chunk - 1) / chunk;
    OrderedChunks results(chunks, 4 * threads);
    const auto work = [&] {
        while (const auto index = results.take()) {
            const size_t begin = *index * chunk;
            ChunkOutput output;
            try {
                output = analyse_chunk(files, begin, std::min(begin + chunk, files.size()), request,
                                       stop);
            } catch (const std::bad_alloc&) {
                output.out_of_memory = true;  // made without allocating
            }
            results.put(*index, std::move(output));
        }
    };
    std::vector<std::jthread> workers;
    try {
        workers.reserve(threads);
        while (workers.size() < threads) {
            workers.emplace_back(work);
        }
    } catch (const std::exception& error) {  // std::system_error, or std::bad_alloc for its state
        const std::string started = std::to_string(workers.size());
        complain(kPrefix,
                 "--jobs " + std::to_string(jobs) + ": only " + started +
                     (workers.size() == 1 ? " thread" : " threads") + " could be started (" +
                     error.what() + "); analysing " +
                     (workers.empty() ? std::string("in this one") : started + " at a time"));
    }
    if (workers.empty()) {
        return analyse_in_this_thread(files, request, status, stop);
    }
    // A terminal keeps its usual buffer, so that each result shows as it is done.
    static std::array<char, kOutputBlock> block;
    if (isatty(fileno(stdout)) == 0) {
        std::setvbuf(stdout, block.data(), _IOFBF, block.size());
    }
    for (size_t i = 0; i < chunks; ++i) {
        const auto output = results.wait_for(i, stop);
        if (!output) {
            break;
        }
        if (output->out_of_memory) {
            complain(kPrefix, visible(files[i * chunk]) +
                                  ": there is not enough memory to analyse the files from here "
                                  "on; the run stops");
            status.add(kExitFile);
            break;
        }
        emit(*output, status);
        if (stop.caught()) {
            break;  // the chunks after this one may have been cut short: a gap, not an end
        }
    }
    results.stop();
    workers.clear();
    return finish(status, flush_out());
}

}  // namespace

int analyse_batch(const std::vector<std::string>& files, const AnalyseRequest& request, int jobs) {
    BatchStatus status;
    StopSignals stop;
    const size_t threads = thread_count(jobs, files.size());
    const int result = threads <= 1
                           ? analyse_in_this_thread(files, request, status, stop)
                           : analyse_in_threads(files, request, threads, jobs, status, stop);
    stop.end_as_caught();
    return result;
}

}  // namespace dalcor::cli
