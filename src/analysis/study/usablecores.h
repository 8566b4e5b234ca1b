#pragma once

#include <cstddef>

namespace dalcor::study {

// The number of cores this process may run on: its CPU affinity (taskset, a container's cpuset),
// not the machine's count, so that a process pinned to one core starts no threads that could
// only take turns on it. At least 1.
std::size_t usable_cores();

}  // namespace dalcor::study
