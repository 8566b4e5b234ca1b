/*
 * Gives the fixed words for a study's enumerations: short names for units, limit origins and
 * rules, and a phrase for sentences about where a limit came from. Each switch names every
 * enumerator and has no default label.
 */
#include "data/study/study.h"

namespace dalcor::study {

const char* unit_name(TimeUnit unit) {
    switch (unit) {
        case TimeUnit::Hours:
            return "hours";
        case TimeUnit::DegreeDays:
            return "degree-days";
        case TimeUnit::Days:
            break;
    }
    return "days";
}

const char* origin_name(LimitOrigin origin) {
    switch (origin) {
        case LimitOrigin::Option:
            return "option";
        case LimitOrigin::Column:
            return "column";
        case LimitOrigin::Cells:
            return "cells";
        case LimitOrigin::Unstated:
            break;
    }
    return "";
}

std::string origin_words(LimitOrigin origin, bool lod) {
    switch (origin) {
        case LimitOrigin::Option:
            return "the import's option";
        case LimitOrigin::Column:
            // `lod` matters only here; the other origins read the same for both limits.
            return lod ? "the file's LOD column" : "the file's LOQ column";
        case LimitOrigin::Cells:
            return "the file's cells";
        case LimitOrigin::Unstated:
            break;
    }
    return "not stated";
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
    // Reached only by a value outside the enumeration, which then reads as "half", the rule a new
    // Tissue starts with.
    return "half";
}

}  // namespace dalcor::study
