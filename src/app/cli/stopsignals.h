#pragma once

// SIGINT and SIGTERM during a batch: rather than ending the process wherever it is, which can
// cut a line of output in two, the signal is noted, the batch stops between studies with every
// line it wrote whole, and the process then ends by the same signal as it would have. A second
// signal ends it at once.
namespace dalcor::cli {

class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Whether a stop signal came; safe from any thread.
    bool caught() const;

    // Ends the process by the signal that came, once the output is flushed; returns when none
    // came.
    void end_as_caught();
};

}  // namespace dalcor::cli
