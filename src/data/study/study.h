#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/percentile.h"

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

// Where an assay stands in the file it was imported from: the cell's text as written ("ND",
// "<5", "0.123") and its row and column, both counted from 1.
struct AssayOrigin {
    AssayOrigin() = default;
    AssayOrigin(std::string text_, int row_, int column_, std::string sample_ = {})
        : text(std::move(text_)), row(row_), column(column_), sample(std::move(sample_)) {}

    std::string text;
    int row = 0;
    int column = 0;
    std::string sample;  // the sample ID of the file's sample column; "" where it has none

    bool operator==(const AssayOrigin&) const = default;
};

struct Assay {
    Assay() = default;
    Assay(double value_, Below below_, std::optional<AssayOrigin> origin_ = std::nullopt)
        : value(value_), below(below_), origin(std::move(origin_)) {}

    double value = 0;  // the measured concentration; for a censored assay, the limit
    Below below = Below::None;
    std::optional<AssayOrigin> origin;  // none for an assay typed or joined from a ".qv" file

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
    // With `animal`: only this assay of the animal (1 for its first), the others kept.
    std::optional<int> assay = std::nullopt;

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

// ---- the record of a study: its sources and its audit trail ----------------------------------

// One file an import read: what identifies it (name, size, SHA-256 of its bytes), how it was
// read (the options) and by what, when (UTC, ISO 8601) and by whom (the login name).
struct SourceRecord {
    std::string file;  // the name as given to the import
    std::uint64_t size = 0;
    std::string sha256;
    std::string options;
    std::string program;  // "dalcor 1.4.0"
    std::string time;     // "2027-01-04T20:51:39Z"
    std::string user;

    bool operator==(const SourceRecord&) const = default;
};

// One change to a study file. `previous` is the SHA-256 of the entry before it (empty for the
// first), `content` the SHA-256 of the study's content after the change (see audittrail.h),
// `sha256` that of the entry itself.
struct AuditEntry {
    std::string time;  // UTC, ISO 8601
    std::string user;
    std::string action;  // "import", "exclude", "include", "set MRL", ...
    std::string what;    // "liver: animal \"A3\""
    std::string old_value;
    std::string new_value;
    std::string reason;
    std::string previous;
    std::string content;
    std::string sha256;  // of the entry itself, this member empty: an entry edited shows

    bool operator==(const AuditEntry&) const = default;
};

struct Study {
    std::string experiment;
    std::string date;
    std::string species;
    std::string product;
    std::string notes;
    TimeUnit time_unit = TimeUnit::Days;
    Percentile percentile = Percentile::P95;
    std::vector<Tissue> tissues;
    // The record: the files imported and every change since, in order. Entries only ever grow.
    std::vector<SourceRecord> sources;
    std::vector<AuditEntry> audit_trail;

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
