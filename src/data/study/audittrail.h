#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/study/study.h"

// The record a study file keeps of itself: the files it was imported from (its sources) and an
// audit trail that only grows. Every entry carries the SHA-256 of the entry before it and of
// the study's content after its change (study_content_text), so that a trail cut short or
// content changed outside the program after the last entry shows when the file is read.
namespace dalcor::study {

// Now in UTC, ISO 8601 to the second: "2027-01-04T20:51:39Z".
std::string utc_now_text();

// The record of one file read: its name as given, size, SHA-256, how it was read (`options`),
// the program (`program`, "dalcor 1.4.0"), now and the current login name.
SourceRecord source_record(std::string file, std::string_view bytes, std::string options,
                           std::string program);

// Appends the entry of a change just made to `study`: now, the current login name, and the
// hashes of the entry before and of the content as it is now. Call it after the change.
void append_audit_entry(Study& study, std::string action, std::string what, std::string old_value,
                        std::string new_value, std::string reason);

// "1 tissue", "3 tissues": what an import's entry says it brought.
std::string tissue_count(std::size_t count);

// The SHA-256 of the study's content (study_content_text) and of one entry (audit_entry_text).
std::string content_sha256(const Study& study);
std::string entry_sha256(const AuditEntry& entry);

// What is wrong with the study's record, in sentences; none when the trail is whole and the
// content is the one its last entry recorded. An older study with neither sources nor a trail
// has nothing to check.
std::vector<std::string> audit_trail_findings(const Study& study);

// The data rules an import applied (rows left out, assays missing, limits set, MRLs converted),
// as the import entry's new value keeps them after the tissues and the file: ": " and the
// sentences between "; ", or "" when there are none.
std::string import_rules_text(const std::vector<std::string>& sentences);

// Before a change to a study whose record is not whole: an entry that keeps the findings on
// the trail for good, since the change's own entry makes the chain whole again and would hide a
// cut trail or an edit made outside dalcor. Appends nothing when the record is whole.
void note_record_findings(Study& study);

// The sources whose SHA-256 and size are those of `bytes`, by their place in study.sources.
std::vector<std::size_t> matching_sources(const Study& study, std::string_view bytes);

}  // namespace dalcor::study
