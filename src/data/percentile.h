#pragma once

// The percentile of the population that the one-sided tolerance limit covers: the program offers
// the 95th and the 99th. The records, the settings and the study hold which one; its normal
// quantile z is taken only where a formula needs it.
namespace dalcor {

enum class Percentile { P95, P99 };

inline constexpr double kZ95 = 1.6449;
inline constexpr double kZ99 = 2.32635;

// The normal quantile of the percentile, as the Results window's "95%" and "99%" have always set
// it.
constexpr double z_of(Percentile p) {
    return p == Percentile::P99 ? kZ99 : kZ95;
}

// 95 or 99: the number the ".dalcor" file, the JSON output and the texts write.
constexpr int percent_of(Percentile p) {
    return p == Percentile::P99 ? 99 : 95;
}

}  // namespace dalcor
