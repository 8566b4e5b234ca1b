#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "data/expected.h"

// The print service (CUPS) asked on a thread of its own: a service that is stopped or hung makes
// its clients wait minutes for an answer, and the window thread must never be the one waiting.
// The caller starts a question, waits for it as it likes (a window keeps its event loop running)
// and gives up when it has waited long enough; a question given up on runs to its end unseen.
namespace dalcor {

// The answer to one question, filled in by the thread that asks it.
template <typename T>
class PendingAnswer {
  public:
    bool done() const { return done_.load(); }
    // Only once done() holds.
    const T& answer() const { return *answer_; }

    // Starts `ask` on a thread of its own, which keeps what it needs alive until it ends.
    static std::shared_ptr<PendingAnswer> start(std::function<T()> ask) {
        auto pending = std::make_shared<PendingAnswer>();
        std::thread([pending, ask = std::move(ask)] {
            pending->answer_.emplace(ask());
            pending->done_.store(true);
        }).detach();
        return pending;
    }

  private:
    std::optional<T> answer_;
    std::atomic<bool> done_{false};
};

// How a wait for an answer ended.
enum class WaitEnd { Answered, GaveUp, Cancelled };

// Waits until `answered` holds, at most `give_up_ms` milliseconds; `what` says what is waited
// for. A window shows that it waits and lets the user cancel; without one the thread sleeps.
using Waiter = std::function<WaitEnd(const std::function<bool()>& answered, const QString& what,
                                     int give_up_ms)>;

// Waits by sleeping in short steps: for programs without windows and for tests.
WaitEnd wait_by_sleeping(const std::function<bool()>& answered, const QString& what,
                         int give_up_ms);

// The names of the system's print queues, the default one first: a blocking question to the
// print service.
using PrinterLookup = std::function<QStringList()>;
QStringList system_printer_names();

// A document made ready for a print queue: a PDF file of the printer's page, and how to print it.
struct QueueJob {
    QString printer;
    QString title;
    QString file;  // removed once the job was sent
    int pages = 0;
    std::vector<std::pair<QByteArray, QByteArray>> options;  // CUPS job options
};

// Sends the job to its queue and removes its file: the number the queue gave the job, or why it
// was not sent: the service's answer and the queue's own reason (for a queue that rejects jobs
// the one its administrator gave). Blocks until the print service answers.
Expected<int, QString> submit_queue_job(const QueueJob& job);

}  // namespace dalcor
