/*
 * Puts a study's own record into one report section, with the judgement on the record first, then
 * the imported sources and last the audit trail as a table. Part of it may be absent: a study with
 * neither sources nor trail gets a single explaining paragraph, and one with sources alone ends
 * after them. The checking itself is done by audit_trail_findings; here its results are only
 * worded.
 */
#include "print/study/studyrecordsection.h"

#include <string>
#include <utility>
#include <vector>

#include "data/study/audittrail.h"

namespace dalcor::study {

namespace {

using assessment::Block;
using assessment::Field;
using assessment::Section;
using assessment::Table;

Block paragraph(std::string text) {
    return {Block::Kind::Paragraph, std::move(text), {}, {}, {}, {}, {}};
}

std::string or_none(const std::string& text) {
    return text.empty() ? "(none)" : text;
}

}  // namespace

Section study_record_section(const Study& study) {
    Section section{"The study's record", {}};
    const std::vector<std::string> findings = audit_trail_findings(study);
    // Both lists have to be empty for this. The paragraph then stands for the whole section, and
    // the findings are not printed.
    if (study.sources.empty() && study.audit_trail.empty()) {
        section.blocks.push_back(
            paragraph("The study file keeps no record of its sources or changes: it was written "
                      "before dalcor kept one, or by hand."));
        return section;
    }
    // The good verdict is given only when there is no finding at all; a single one replaces it
    // with warnings.
    if (findings.empty()) {
        section.blocks.push_back(
            paragraph("The audit trail is whole, and the study's content is the one its last "
                      "entry recorded."));
    }
    // The full stop is added here, so a finding should come without one.
    for (const std::string& finding : findings) {
        section.blocks.push_back(paragraph("Warning: " + finding + "."));
    }
    // Sources are numbered from 1 in the study's order.
    for (std::size_t k = 0; k < study.sources.size(); ++k) {
        const SourceRecord& s = study.sources[k];
        section.blocks.push_back(paragraph("Source " + std::to_string(k + 1) + ":"));
        section.blocks.push_back({Block::Kind::Fields,
                                  {},
                                  {{"File", s.file},
                                   {"Size", std::to_string(s.size) + " bytes"},
                                   {"SHA-256", s.sha256},
                                   {"Options", or_none(s.options)},
                                   {"Program", s.program},
                                   {"Read", s.time + " by " + s.user}},
                                  {},
                                  {},
                                  {},
                                  {}});
    }
    // Leaving here avoids a heading over an empty table.
    if (study.audit_trail.empty()) {
        return section;
    }
    std::vector<std::vector<std::string>> rows;
    for (std::size_t k = 0; k < study.audit_trail.size(); ++k) {
        const AuditEntry& e = study.audit_trail[k];
        // With both values empty the cell stays blank, and a first value prints alone. A removed
        // value keeps its arrow, so "0.05" changed to nothing reads "0.05 -> ".
        const std::string change = e.old_value.empty() && e.new_value.empty() ? ""
                                   : e.old_value.empty()                      ? e.new_value
                                                         : e.old_value + " -> " + e.new_value;
        // "2027-01-04 21:05:47", which wraps between the day and the time.
        std::string time = e.time;
        // Only the 20-character form "2027-01-04T21:05:47Z" is rewritten: ten characters of date,
        // then eight of time from position 11. The length is tested first so that time[10] exists,
        // and another form prints unchanged.
        if (time.size() == 20 && time[10] == 'T' && time.back() == 'Z') {
            time = time.substr(0, 10) + " " + time.substr(11, 8);
        }
        // The seven cells follow the order of the header and the widths below.
        rows.push_back(
            {std::to_string(k + 1), time, e.user, e.action, e.what, change, or_none(e.reason)});
    }
    section.blocks.push_back(paragraph("Audit trail, oldest first:"));
    section.blocks.push_back(
        {Block::Kind::Table,
         {},
         {},
         Table{{"#", "time (UTC)", "user", "action", "what", "change", "reason"},
               std::move(rows),
               {0.35, 1.25, 0.9, 1.1, 1.6, 2.4, 1.9}},
         {},
         {},
         {}});
    return section;
}

}  // namespace dalcor::study
