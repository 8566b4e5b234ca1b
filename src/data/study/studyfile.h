#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "data/expected.h"
#include "data/study/study.h"

// The study file (".dalcor"): JSON with a "format" name and a "version", the study texts, the
// time unit and percentile, and one entry per tissue with its settings, limits, rule, samples
// and exclusions. The program writes one form only, so a file it wrote reads back and writes
// again to the same bytes. Reading refuses anything it cannot hold, naming the place
// ("tissues[2].samples[5].time: ...").
namespace dalcor::study {

inline constexpr std::string_view kFormatName = "dalcor-study";
inline constexpr int kFormatVersion = 1;
// A 20-tissue study of 20 x 100 animals with a few assays each stays well within this.
inline constexpr std::uintmax_t kMaxStudyFileBytes = 64u << 20;

Expected<Study> parse_study_text(std::string_view text);
std::string study_file_text(const Study& study);

// What the audit trail's content hash covers: the study's canonical content, which is the text
// the program writes for it with every member but "audit_trail" (format, version, texts, time
// unit, percentile, tissues with their samples, assays and exclusions, and the sources), in the
// writer's order and form.
std::string study_content_text(const Study& study);
// One entry of the trail as its successor's "previous" hashes it: its members in the writer's
// order, as compact JSON.
std::string audit_entry_text(const AuditEntry& entry);

Expected<Study> read_study_file(const std::filesystem::path& path);
Expected<void> write_study_file(const std::filesystem::path& path, const Study& study);

}  // namespace dalcor::study
