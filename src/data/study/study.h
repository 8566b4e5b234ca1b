#pragma once

#include <optional>
#include <string>
#include <vector>

// A residue depletion study of several tissues of the same animals, as the laboratory delivered
// it: every assay of every animal, values below a limit kept as such with their limit. The rules
// that turn it into the data one analysis takes live in datarules.h; the file form in studyfile.h.
namespace dalcor::study {

// Degree-days: the sum of the daily mean water temperatures in °C, the time of fish studies.
enum class TimeUnit { Days, Hours, DegreeDays };

// What becomes of a value below its limit (of detection or quantification), with that limit.
enum class BelowLimitRule {
    Half,   // half the limit, the European practice
    Limit,  // the limit itself
    Drop,   // the assay is left out; an animal with no assay left is left out
};

// Which limit a censored assay lies below.
enum class Below { None, Lod, Loq };

struct Assay {
    double value = 0;  // the measured concentration; for a censored assay, the limit
    Below below = Below::None;

    bool censored() const { return below != Below::None; }
    bool operator==(const Assay&) const = default;
};

// One animal's samples of one tissue: all taken at its slaughter time.
struct Sample {
    std::string animal;
    double time = 0;
    std::vector<Assay> assays;

    bool operator==(const Sample&) const = default;
};

// The assessor's decision to leave one animal or one time point out of a tissue's analysis,
// with the reason and the day it was taken. Exactly one of `animal` and `time` is set.
struct Exclusion {
    std::optional<std::string> animal;
    std::optional<double> time;
    std::string reason;
    std::string date;  // YYYY-MM-DD

    bool operator==(const Exclusion&) const = default;
};

// Where a tissue's limit of quantification or detection came from: unstated (a file of an older
// dalcor, or typed in), an option of the import, a LOQ or LOD column of the file, or the cells
// themselves ("<0.05").
enum class LimitOrigin { Unstated, Option, Column, Cells };

struct Tissue {
    std::string name;
    double mrl = 0;
    std::string unit;  // of the concentrations and the MRL, "mg/kg"; may be empty
    double factor = 1;
    double tmax = 50;
    std::optional<double> loq;
    std::optional<double> lod;
    BelowLimitRule below_limit = BelowLimitRule::Half;
    // A time point at which every animal lies below its limit is left out.
    bool drop_censored_time_points = false;
    std::vector<Sample> samples;
    std::vector<Exclusion> exclusions;

    // ---- where the limits came from, as the import found them ----
    LimitOrigin loq_origin = LimitOrigin::Unstated;
    LimitOrigin lod_origin = LimitOrigin::Unstated;

    bool operator==(const Tissue&) const = default;
};

struct Study {
    std::string experiment;
    std::string date;
    std::string species;
    std::string product;
    std::string notes;
    TimeUnit time_unit = TimeUnit::Days;
    int percentile = 95;  // 95 or 99
    std::vector<Tissue> tissues;

    bool operator==(const Study&) const = default;
};

// The shape a tissue may have: what the study window, the reports and the engine are built for.
inline constexpr int kMinTimePoints = 3;
inline constexpr int kMaxTimePoints = 20;
inline constexpr int kMinAnimalsPerTime = 2;
inline constexpr int kMaxAnimalsPerTime = 100;
inline constexpr int kMaxAssaysPerAnimal = 20;
inline constexpr int kMaxTissues = 20;

// "days" / "hours" / "degree-days", as files and JSON name the unit.
const char* unit_name(TimeUnit unit);
// "option", "column", "cells"; "" for unstated.
const char* origin_name(LimitOrigin origin);
// "the option", "the file's LOQ column" ... for a sentence; `lod` names the LOD column.
std::string origin_words(LimitOrigin origin, bool lod);
const char* rule_name(BelowLimitRule rule);  // "half", "limit", "drop"

}  // namespace dalcor::study
