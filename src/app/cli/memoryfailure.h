#pragma once

#include <functional>
#include <string_view>

// Too little memory (a tight `ulimit -v`) ends a command with a message and exit status 2, never
// with an abort: the commands catch std::bad_alloc where they can go on, run_guarded around the
// whole command, and a handler of std::terminate the rest, in any thread.
namespace dalcor::cli {

// Installs the handler for an exception that no code catches: for a failed allocation it removes
// the temporary files of writes in progress, says "PREFIXthere is not enough memory for the
// command" and ends the process with exit status 2; any other ends it as before, after removing
// those files. `prefix` must live as long as the process.
void end_cleanly_on_memory_failure(std::string_view prefix);

// `command()`, or that message and exit status 2 when it runs out of memory.
int run_guarded(std::string_view prefix, const std::function<int()>& command);

}  // namespace dalcor::cli
