/*
 * Builds and checks the record a study carries of its imports and changes. append_audit_entry
 * links each new entry to the last by hash and stamps it with the hash of the content as it
 * stands, so a change must be finished before the call. audit_trail_findings recomputes those
 * hashes with the same helpers, and note_record_findings writes what it finds back as an entry of
 * its own.
 */
#include "data/study/audittrail.h"

#include <ctime>

#include "data/messages.h"
#include "data/messagetext.h"
#include "data/sha256.h"
#include "data/signatory.h"
#include "data/study/studyfile.h"

namespace dalcor::study {

std::string utc_now_text() {
    return utc_iso_text(std::time(nullptr));
}

SourceRecord source_record(std::string file, std::string_view bytes, std::string options,
                           std::string program) {
    return SourceRecord{std::move(file),    bytes.size(),   sha256_hex(bytes),   std::move(options),
                        std::move(program), utc_now_text(), current_login_name()};
}

std::string tissue_count(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " tissue" : " tissues");
}

std::string content_sha256(const Study& study) {
    return sha256_hex(study_content_text(study));
}

std::string entry_sha256(const AuditEntry& entry) {
    return sha256_hex(audit_entry_text(entry));
}

namespace {

// The digest an entry carries of itself: of its text with its own "sha256" empty.
std::string own_sha256(AuditEntry entry) {
    // The parameter is a copy, so clearing it leaves the caller's entry as it was.
    entry.sha256.clear();
    return entry_sha256(entry);
}

}  // namespace

void append_audit_entry(Study& study, std::string action, std::string what, std::string old_value,
                        std::string new_value, std::string reason) {
    // The values go in by position and must follow the order of AuditEntry's members. The two
    // empty ones are `previous` and `sha256`, filled in below.
    AuditEntry entry{utc_now_text(),        current_login_name(),
                     std::move(action),     std::move(what),
                     std::move(old_value),  std::move(new_value),
                     std::move(reason),     {},
                     content_sha256(study), {}};
    if (!study.audit_trail.empty()) {
        entry.previous = entry_sha256(study.audit_trail.back());
    }
    // Comes last because the digest covers `previous` too: a member set after this would make the
    // entry read as changed.
    entry.sha256 = own_sha256(entry);
    study.audit_trail.push_back(std::move(entry));
}

std::vector<std::string> audit_trail_findings(const Study& study) {
    std::vector<std::string> findings;
    const auto& trail = study.audit_trail;
    if (trail.empty()) {
        if (!study.sources.empty()) {
            findings.push_back(messages::kTrailMissing);
        }
        return findings;
    }
    if (!trail.front().previous.empty()) {
        findings.push_back(messages::kTrailStartCut);
    }
    for (std::size_t k = 0; k < trail.size(); ++k) {
        if (trail[k].sha256 != own_sha256(trail[k])) {
            findings.push_back(filled(messages::kTrailEntryChanged, {std::to_string(k + 1)}));
        }
    }
    // Links are checked apart from the entries' own digests. With the reason of entry 2 of 3
    // edited and its `sha256` left alone, the loop above names entry 2 and this one names the pair
    // 2 and 3.
    for (std::size_t k = 1; k < trail.size(); ++k) {
        if (trail[k].previous != entry_sha256(trail[k - 1])) {
            findings.push_back(
                filled(messages::kTrailBroken, {std::to_string(k), std::to_string(k + 1)}));
        }
    }
    // Only the last entry's content hash can be compared, since the earlier ones describe states
    // the study no longer has.
    if (trail.back().content != content_sha256(study)) {
        findings.push_back(filled(messages::kTrailContentChanged,
                                  {std::to_string(trail.size()), trail.back().time}));
    }
    return findings;
}

std::vector<std::size_t> matching_sources(const Study& study, std::string_view bytes) {
    const std::string digest = sha256_hex(bytes);
    std::vector<std::size_t> found;
    for (std::size_t k = 0; k < study.sources.size(); ++k) {
        if (study.sources[k].sha256 == digest && study.sources[k].size == bytes.size()) {
            found.push_back(k);
        }
    }
    return found;
}

std::string import_rules_text(const std::vector<std::string>& sentences) {
    std::string text;
    for (const std::string& sentence : sentences) {
        text += (text.empty() ? ": " : "; ") + sentence;
    }
    return text;
}

void note_record_findings(Study& study) {
    const std::vector<std::string> findings = audit_trail_findings(study);
    if (findings.empty()) {
        return;
    }
    std::string text;
    for (const std::string& finding : findings) {
        text += (text.empty() ? "" : "; ") + finding;
    }
    // The new entry takes the hash of the content as found, which settles a content finding. A
    // changed entry or a broken link further back is still found on the next call.
    append_audit_entry(study, "record found not whole", "the study's record", "", "", text);
}

}  // namespace dalcor::study
