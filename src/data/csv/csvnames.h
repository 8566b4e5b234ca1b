#pragma once

#include <optional>
#include <string_view>

// The names a CSV file may give its study rows and its columns, in any case, with or without
// a unit in brackets ("Time (days)", "Concentration [µg/kg]") or a colon after them.
namespace dalcor::csv {

enum class StudyKey { Experiment, Date, Species, Tissue };
enum class ColumnKind { Time, Concentration, Group, Animal };

std::optional<StudyKey> study_key(std::string_view cell);
std::optional<ColumnKind> column_kind(std::string_view cell);

// The names the export writes, which the reader knows.
inline constexpr std::string_view kExperimentName = "experiment";
inline constexpr std::string_view kDateName = "date";
inline constexpr std::string_view kSpeciesName = "species";
inline constexpr std::string_view kTissueName = "tissue";
inline constexpr std::string_view kGroupName = "group";
inline constexpr std::string_view kAnimalName = "animal";
inline constexpr std::string_view kTimeName = "time";
inline constexpr std::string_view kConcentrationName = "concentration";

}  // namespace dalcor::csv
