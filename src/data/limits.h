#pragma once

#include <cstdint>

// The shape limits of a data set: the raw data grid has 7 columns of 15 cells, and the
// per-group statistics hold 7 groups. Every array is 1-based; index 0 is never used.
namespace dalcor {

inline constexpr int kMaxGroups = 7;
inline constexpr int kMaxAnimals = 15;
inline constexpr int kMaxObservations = kMaxGroups * kMaxAnimals;  // 105

// The largest tmax a setting accepts: the withdrawal-time scan walks a grid of 0.01 up to tmax,
// so this bounds it to 10^7 points and keeps t + 0.01 > t everywhere on it.
inline constexpr double kMaxTmax = 100000;

// The largest log Cmax a setting accepts: the top of the concentration axis stays within the
// range of a double (about 1E+308).
inline constexpr int kMaxLogCmax = 308;

// The longest data file read. A study holds at most 105 concentrations, so this keeps a file
// picked by mistake (a picture, a log) from being read into memory or scanned at length.
inline constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

}  // namespace dalcor
