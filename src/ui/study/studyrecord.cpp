/*
 * Adds a CSV import to a study's record and puts the findings on that record into text. The
 * findings are worked out afresh at each call, so the texts match the study as it is passed in.
 */
#include "ui/study/studyrecord.h"

#include <QFileInfo>

#include "data/csv/csvcell.h"
#include "data/study/audittrail.h"

namespace dalcor {

void record_window_import(study::Study& study, const QString& path, std::string_view bytes,
                          const std::vector<std::pair<std::string, double>>& mrls,
                          const std::vector<std::string>& rules) {
    std::string options = "study window import";
    for (const auto& [tissue, mrl] : mrls) {
        // Comparing addresses finds the first pair, giving "study window import, MRLs asked:
        // muscle=100, liver=500". It works because the loop binds by reference; copies would never
        // match.
        options += (&tissue == &mrls.front().first ? ", MRLs asked: " : ", ") + tissue + "=" +
                   csv::message_number(mrl);
    }
    const std::string file = QFileInfo(path).absoluteFilePath().toStdString();
    study.sources.push_back(
        study::source_record(file, bytes, options, std::string("dalcor ") + DALCOR_VERSION));
    // The count is read from the study, so its tissues must be in place before this call.
    study::append_audit_entry(study, "import", "the study", "",
                              study::tissue_count(study.tissues.size()) + " from " + file +
                                  study::import_rules_text(rules),
                              "");
}

QStringList record_finding_lines(const study::Study& study) {
    QStringList lines;
    for (const std::string& finding : study::audit_trail_findings(study)) {
        lines << QStringLiteral("record: %1").arg(QString::fromStdString(finding));
    }
    return lines;
}

QString record_findings_message(const study::Study& study) {
    QStringList lines;
    for (const std::string& finding : study::audit_trail_findings(study)) {
        lines << QString::fromStdString(finding);
    }
    return lines.join('\n');
}

}  // namespace dalcor
