#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "analysis/regulatory/regulatoryfigures.h"
#include "data/records.h"
#include "print/assessment/sensitivitysection.h"

// What the summary window shows, as texts: the study, the settings of the run, the withdrawal
// time and period by the program's formula and by the exact tolerance limit, the four tests
// with their exact p-values and verdicts, the notes where a method does not apply, and what the
// period depends on (the sensitivity, in the assessment report's words and tables). The
// window and both forms put on the clipboard are built from this one content, so that they
// never disagree.
namespace dalcor {

struct SummaryField {
    QString label;
    QString value;
};

struct SummaryWithdrawalRow {
    QString label;
    QString program;  // by the program's formula
    QString exact;    // by the exact tolerance limit
};

struct SummaryTestRow {
    QString test;
    QString statistic;
    QString df;
    QString table_class;  // as the Results window shows it
    QString p;
    QString verdict;  // at the 5 % level, in plain words
};

struct SummaryContent {
    QString file;  // the data file's name, for the heading
    QList<SummaryField> study;
    QList<SummaryField> settings;
    QList<SummaryWithdrawalRow> withdrawal;
    QList<SummaryTestRow> tests;
    QStringList notes;
    assessment::SensitivityContent sensitivity;
};

// The texts for the run in `state` and its figures.
// `sensitivity`, when given, is that of the run in `state` made before (a hundred analyses and
// more, which a window showing the same run again need not repeat).
SummaryContent summary_content(const AppState& state, const regulatory::RegulatoryFigures& f,
                               const assessment::SensitivityContent* sensitivity = nullptr);

// The p-value as the summary writes it: four decimals, or two significant digits in exponent
// form below 0.0001.
QString p_value_text(double p);

// The cells of a row of the sensitivity's tables.
QStringList summary_cells(const std::vector<std::string>& cells);

// The summary as aligned plain text and as an HTML fragment with tables (for a report).
QString summary_plain_text(const SummaryContent& content);
QString summary_html(const SummaryContent& content);

}  // namespace dalcor
