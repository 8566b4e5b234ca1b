#pragma once

#include <QString>
#include <QStringList>
#include <string_view>
#include <utility>
#include <vector>

#include "data/study/study.h"

// The study window's part in a study's record: the source of a CSV imported in the window, and
// what is wrong with a study's record, in the words the command line uses.
namespace dalcor {

// Records `bytes`, read from `path`, as the study's source with the MRLs asked for its tissues,
// and appends the import, with the data rules it applied, to the audit trail.
void record_window_import(study::Study& study, const QString& path, std::string_view bytes,
                          const std::vector<std::pair<std::string, double>>& mrls,
                          const std::vector<std::string>& rules);

// "record: ..." lines, one per finding of audit_trail_findings; none for a whole record.
QStringList record_finding_lines(const study::Study& study);
// The findings as one message, a line each; empty for a whole record.
QString record_findings_message(const study::Study& study);

}  // namespace dalcor
