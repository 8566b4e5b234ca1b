/*
 * Gives the fixed words for the study's enumerations.
 */
#include "data/study/study.h"

namespace dalcor::study {

const char* unit_name(TimeUnit unit) {
    return unit == TimeUnit::Hours ? "hours" : "days";
}

const char* rule_name(BelowLimitRule rule) {
    switch (rule) {
        case BelowLimitRule::Half:
            return "half";
        case BelowLimitRule::Limit:
            return "limit";
        case BelowLimitRule::Drop:
            return "drop";
    }
    // No enumerator gets here; a value cast from outside the enumeration reads as "half".
    return "half";
}

}  // namespace dalcor::study
