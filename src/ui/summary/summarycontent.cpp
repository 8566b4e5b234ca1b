/*
 * Turns a run and its regulatory figures into one SummaryContent of finished texts, and lays that
 * content out as plain text or as an HTML fragment. summary_content does the number formatting,
 * picks the verdicts and collects the notes; the two renderers only arrange the resulting texts,
 * through row builders they share, so both show the same cells in the same order. A missing value
 * is turned into words such as "undefined" early on, which spares the renderers any case for it.
 * Nothing is kept between calls.
 */
#include "ui/summary/summarycontent.h"

#include <algorithm>
#include <optional>

#include "analysis/study/datasetsensitivity.h"
#include "data/numbertext.h"

namespace dalcor {

namespace {

using regulatory::RegulatoryFigures;
using regulatory::TestFigures;

// Compared strictly, so a p of exactly 0.05 does not reject. The "5 %" in the section title is
// written out separately and has to change along with it.
constexpr double kLevel = 0.05;

QString text_of(const std::string& text) {
    return QString::fromStdString(text);
}

// Blanks alone count as nothing entered: "  " gives "not given", " pig " gives "pig".
QString given(const std::string& text) {
    const QString trimmed = text_of(text).trimmed();
    return trimmed.isEmpty() ? QStringLiteral("not given") : trimmed;
}

// Fifteen significant digits bring back a typed decimal without binary noise: 0.1 stays "0.1",
// where 17 digits would give 0.10000000000000001.
QString plain_number(double value) {
    return QString::number(value, 'g', 15);
}

// Accepts both kinds of separator. Without one, both searches give -1, so mid(0) returns the whole
// text.
QString file_name_part(const std::string& path) {
    const QString text = text_of(path);
    const qsizetype cut = std::max(text.lastIndexOf('/'), text.lastIndexOf('\\'));
    return text.mid(cut + 1);
}

// The exact comparison holds only for a coverage set from these same literals; one that is off by
// a rounding error reads "unknown".
QString percentile_text(double coverage) {
    if (coverage == 0.95) {
        return QStringLiteral("95th");
    }
    if (coverage == 0.99) {
        return QStringLiteral("99th");
    }
    return QStringLiteral("unknown");
}

// Grid times lie on 0.01 steps: two decimals give them exactly.
QString time_text(const std::optional<double>& time, const std::string& note) {
    if (time) {
        return QString::number(*time, 'f', 2);
    }
    // The condition groups as (empty or equal) before the "?". An empty note and the no-time note
    // both mean that the search ended at tmax; another note means that the method gave no time at
    // all.
    return note.empty() || note == regulatory::kNoTimeUpToTmax ? QStringLiteral("none up to tmax")
                                                               : QStringLiteral("undefined");
}

// Only 1 takes the singular, so 0 gives "0 days"; an absent period is "none", which is not the
// same as 0.
QString days_text(const std::optional<int>& days) {
    if (!days) {
        return QStringLiteral("none");
    }
    return *days == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(*days);
}

QString statistic_text(const std::optional<double>& value) {
    return value ? text_of(fixed_text(*value, 4)) : QStringLiteral("undefined");
}

// A second degree of freedom above zero marks a ratio test, written as "3/16"; otherwise df1
// stands alone.
QString df_text(const TestFigures& t) {
    return t.df2 > 0 ? QStringLiteral("%1/%2").arg(t.df1).arg(t.df2) : QString::number(t.df1);
}

QString table_class_text(const std::string& text) {
    const QString trimmed = text_of(text).trimmed();
    return trimmed.isEmpty() ? QStringLiteral("none") : trimmed;
}

// The verdict rests on p alone, not on the statistic or the table class. The prefix is put only
// before an existing p, so "undefined" never carries a "≤". Both verdict texts are read as
// Latin-1.
SummaryTestRow test_row(const QString& name, const TestFigures& t, const QString& prefix,
                        const char* rejected, const char* kept) {
    SummaryTestRow row;
    row.test = name;
    row.statistic = statistic_text(t.statistic);
    row.df = df_text(t);
    row.table_class = table_class_text(t.table_class);
    row.p = t.p ? prefix + p_value_text(*t.p) : QStringLiteral("undefined");
    // Decided on the unrounded p: 0.04999 is rejected although four decimals can show it as
    // 0.0500.
    row.verdict =
        !t.p ? QStringLiteral("no verdict") : QString::fromLatin1(*t.p < kLevel ? rejected : kept);
    return row;
}

// Skips empty notes, so that callers can pass each note without testing it first.
void add_note(QStringList& notes, const QString& subject, const std::string& note) {
    if (!note.empty()) {
        notes << subject + QStringLiteral(": ") + text_of(note);
    }
}

}  // namespace

QStringList summary_cells(const std::vector<std::string>& cells) {
    QStringList list;
    for (const std::string& cell : cells) {
        list << text_of(cell);
    }
    return list;
}

// For example 0.0123 stays "0.0123", while 0.00001234 becomes "1.2e-05" instead of a row of zeros.
// A p that underflowed to 0 is written as a bound, since a p-value of exactly zero would mislead.
QString p_value_text(double p) {
    if (p >= 0.0001) {
        return text_of(fixed_text(p, 4));
    }
    return p > 0 ? QString::number(p, 'e', 1) : QStringLiteral("< 1e-300");
}

// The figures must belong to the run in the state, which is not checked here. Study, settings,
// withdrawal and tests are filled even without a completed run; only the notes and the sensitivity
// depend on one. A sensitivity passed in is copied, so the caller keeps its own.
SummaryContent summary_content(const AppState& state, const RegulatoryFigures& f,
                               const assessment::SensitivityContent* sensitivity) {
    SummaryContent c;
    const DataSet& data = state.data;
    const AnalysedInput& input = state.results.input;
    // Only the file the data in memory were read from or last written to names them.
    const std::optional<SourceFile>& source = data.source;
    c.file = source ? file_name_part(source->path) : QString();
    // The window puts these fields into a fixed number of label rows by position, so an added
    // field also needs a higher kStudyRows there. The settings below go with kSettingsRows in the
    // same way.
    c.study = {
        {QStringLiteral("experiment number"), given(data.exp_no)},
        {QStringLiteral("date"), given(data.exp_date)},
        {QStringLiteral("species"), given(data.species)},
        {QStringLiteral("tissue"), given(data.tissue)},
        {QStringLiteral("file"), source ? text_of(source->path) : QString::fromLatin1(kNotSaved)},
        {QStringLiteral("animals / groups"),
         QStringLiteral("%1 / %2").arg(input.ntot).arg(input.gtot)}};
    c.settings = {{QStringLiteral("MRL"), plain_number(input.mrl)},
                  {QStringLiteral("percentile"), percentile_text(f.coverage)},
                  {QStringLiteral("confidence"), QStringLiteral("95 %")},
                  {QStringLiteral("factor"), plain_number(input.factor)},
                  {QStringLiteral("tmax"), plain_number(state.settings.tmax)}};

    // The program's time is passed without a note, so its absence reads "none up to tmax"; the
    // exact time can also read "undefined".
    c.withdrawal = {{QStringLiteral("withdrawal time"), time_text(f.withdrawal_time, {}),
                     time_text(f.exact_withdrawal_time, f.exact_note)},
                    {QStringLiteral("withdrawal period"), days_text(f.withdrawal_period_days),
                     days_text(f.exact_withdrawal_period_days)}};

    // The approximate mark wins when both flags are set. A p of 0.03 that is only an upper bound
    // is shown as "≤ 0.0300".
    const QString cochran_prefix = f.cochran_approximate   ? QStringLiteral("≈ ")
                                   : f.cochran_upper_bound ? QStringLiteral("≤ ")
                                                           : QString();
    // The test has no degrees of freedom; the Results window's "( n )" is the number of animals.
    TestFigures shapiro = f.shapiro_wilk_table;
    // The statistic from the table is preferred; the exact W steps in only where the table gave
    // none. The changes are made to a copy, so the caller's figures stay as they are.
    if (!shapiro.statistic) {
        shapiro.statistic = f.shapiro_wilk_w;
    }
    shapiro.p = f.shapiro_wilk_p;
    SummaryTestRow shapiro_row =
        test_row(QStringLiteral("Shapiro-Wilk"), shapiro, {}, "residuals not normally distributed",
                 "residuals consistent with a normal distribution");
    // Replaces the df text that test_row made from the same df1.
    shapiro_row.df = QStringLiteral("n = %1").arg(shapiro.df1);
    c.tests = {test_row(QStringLiteral("lack of fit (F)"), f.lack_of_fit, {}, "lack of fit",
                        "no evidence of lack of fit"),
               test_row(QStringLiteral("Cochran's C"), f.cochran, cochran_prefix,
                        "largest group variance stands out", "no group variance stands out"),
               test_row(QStringLiteral("Bartlett"), f.bartlett, {}, "group variances differ",
                        "no evidence that group variances differ"),
               shapiro_row};

    // The rows above already say in words what is missing, so one note is enough; the sensitivity
    // stays empty and is not computed.
    if (!f.available) {
        c.notes << text_of(regulatory::kNoCompletedRun);
        return c;
    }
    c.sensitivity =
        sensitivity
            ? *sensitivity
            : assessment::sensitivity_content(study::data_set_sensitivity(data, state.settings));
    if (!f.withdrawal_time) {
        add_note(c.notes, QStringLiteral("program's formula"), regulatory::kNoTimeUpToTmax);
    }
    add_note(c.notes, QStringLiteral("exact tolerance limit"), f.exact_note);
    add_note(c.notes, QStringLiteral("lack of fit"), f.lack_of_fit.note);
    add_note(c.notes, QStringLiteral("Cochran's C"), f.cochran.note);
    add_note(c.notes, QStringLiteral("Bartlett"), f.bartlett.note);
    add_note(c.notes, QStringLiteral("Shapiro-Wilk"), f.shapiro_wilk_table.note);
    // The table and the exact method can give the same reason, which is then listed once.
    if (f.shapiro_wilk_note != f.shapiro_wilk_table.note) {
        add_note(c.notes, QStringLiteral("Shapiro-Wilk"), f.shapiro_wilk_note);
    }
    // With both present, the row shows the table's statistic beside a p that comes from W, so the
    // note names that W. Without the table's statistic the row already shows W.
    if (f.shapiro_wilk_w && f.shapiro_wilk_table.statistic) {
        c.notes << QStringLiteral(
                       "Shapiro-Wilk: exact p-value from Royston's approximation "
                       "(W = %1)")
                       .arg(text_of(fixed_text(*f.shapiro_wilk_w, 4)));
    }
    return c;
}

namespace {

// Columns padded to their widest cell, two blanks apart.
QString aligned_rows(const QList<QStringList>& rows, const QString& indent) {
    // The first pass finds the widths over all rows and lets the list grow, so rows may differ in
    // length; the second pass writes them. Widths count characters, so the columns line up only in
    // a fixed-width font.
    QList<qsizetype> widths;
    for (const QStringList& row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (widths.size() <= i) {
                widths << 0;
            }
            widths[i] = std::max(widths[i], row[i].size());
        }
    }
    QString out;
    for (const QStringList& row : rows) {
        QString line = indent;
        for (qsizetype i = 0; i < row.size(); ++i) {
            // The last cell is not padded, so that lines do not end in blanks. In a column 9 wide,
            // a cell is filled up to 11.
            line += i + 1 < row.size() ? row[i].leftJustified(widths[i] + 2) : row[i];
        }
        out += line + '\n';
    }
    return out;
}

QList<QStringList> field_rows(const QList<SummaryField>& fields) {
    QList<QStringList> rows;
    for (const SummaryField& field : fields) {
        rows << QStringList{field.label, field.value};
    }
    return rows;
}

// Titles for both renderers. The window spells out the same titles itself, so a change here needs
// one there.
const QString kStudy = QStringLiteral("Study");
const QString kSettings = QStringLiteral("Settings");
const QString kWithdrawal = QStringLiteral("Withdrawal time and period");
const QString kTests = QStringLiteral("Tests of the regression at the 5 % level");
const QString kNotes = QStringLiteral("Notes");
const QStringList kWithdrawalHeader{QString(), QStringLiteral("program's formula"),
                                    QStringLiteral("exact tolerance limit")};
// Same order as the cells in test_rows.
const QStringList kTestHeader{
    QStringLiteral("test"),        QStringLiteral("statistic"),     QStringLiteral("df"),
    QStringLiteral("table class"), QStringLiteral("exact p-value"), QStringLiteral("verdict")};

QString html_row(const QStringList& cells, const char* tag) {
    QString row = QStringLiteral("<tr>");
    for (const QString& cell : cells) {
        // Both values are filled in by one call, so a "%1" inside a cell is not taken for a
        // placeholder. Escaping matters for texts such as "< 1e-300".
        row += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), cell.toHtmlEscaped());
    }
    return row + QStringLiteral("</tr>\n");
}

// An empty header leaves out the header row, as for study and settings, whose first column already
// names the values.
QString html_table(const QStringList& header, const QList<QStringList>& rows) {
    QString out = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n");
    if (!header.isEmpty()) {
        out += html_row(header, "th");
    }
    for (const QStringList& row : rows) {
        out += html_row(row, "td");
    }
    return out + QStringLiteral("</table>\n");
}

QList<QStringList> withdrawal_rows(const SummaryContent& c) {
    QList<QStringList> rows;
    for (const SummaryWithdrawalRow& row : c.withdrawal) {
        rows << QStringList{row.label, row.program, row.exact};
    }
    return rows;
}

QList<QStringList> test_rows(const SummaryContent& c) {
    QList<QStringList> rows;
    for (const SummaryTestRow& row : c.tests) {
        rows << QStringList{row.test, row.statistic, row.df, row.table_class, row.p, row.verdict};
    }
    return rows;
}

const QString kSensitivity = QString::fromLatin1(assessment::kSensitivityTitle);

QList<QStringList> table_rows(const assessment::Table& table) {
    QList<QStringList> rows;
    for (const auto& row : table.rows) {
        rows << summary_cells(row);
    }
    return rows;
}

// The sensitivity's sentences, each with the table it introduces (none for the last).
QList<std::pair<QString, const assessment::Table*>> sensitivity_parts(
    const assessment::SensitivityContent& s) {
    // A refusal replaces all the sentences and tables. Otherwise the returned pointers reach into
    // `s`, which must therefore outlive the list.
    if (!s.refusal.empty()) {
        return {{text_of(s.refusal), nullptr}};
    }
    return {{text_of(s.below_limit_text), &s.below_limit},
            {text_of(s.influence_text), &s.influence},
            {text_of(s.outliers_text), &s.outliers},
            {text_of(s.censored_fit_text), nullptr}};
}

QString heading(const SummaryContent& c) {
    return c.file.isEmpty() ? QStringLiteral("Summary of the analysis")
                            : QStringLiteral("Summary of the analysis of %1").arg(c.file);
}

}  // namespace

QString summary_plain_text(const SummaryContent& c) {
    const QString indent = QStringLiteral("  ");
    QString out = heading(c) + QStringLiteral("\n\n");
    out += kStudy + '\n' + aligned_rows(field_rows(c.study), indent) + '\n';
    out += kSettings + '\n' + aligned_rows(field_rows(c.settings), indent) + '\n';
    // The header goes in as the first row, so its cells count towards the column widths.
    out += kWithdrawal + '\n' +
           aligned_rows(QList<QStringList>{kWithdrawalHeader} + withdrawal_rows(c), indent) + '\n';
    // No blank line follows here: the notes and the sensitivity each begin with their own, so
    // leaving out the notes leaves no gap.
    out += kTests + '\n' + aligned_rows(QList<QStringList>{kTestHeader} + test_rows(c), indent);
    if (!c.notes.isEmpty()) {
        out += '\n' + kNotes + '\n';
        for (const QString& note : c.notes) {
            out += indent + QStringLiteral("- ") + note + '\n';
        }
    }
    out += '\n' + kSensitivity + '\n';
    for (const auto& [text, table] : sensitivity_parts(c.sensitivity)) {
        out += indent + text + '\n';
        // A table without rows is dropped together with its header; its sentence stays.
        if (table && !table->rows.empty()) {
            out +=
                aligned_rows(QList<QStringList>{summary_cells(table->header)} + table_rows(*table),
                             indent + indent);
        }
    }
    return out;
}

// Gives a fragment without html or body tags. Titles, notes and sentences are escaped here, cells
// in html_row.
QString summary_html(const SummaryContent& c) {
    QString out = QStringLiteral("<h2>%1</h2>\n").arg(heading(c).toHtmlEscaped());
    const auto section = [&out](const QString& title) {
        out += QStringLiteral("<h3>%1</h3>\n").arg(title.toHtmlEscaped());
    };
    section(kStudy);
    out += html_table({}, field_rows(c.study));
    section(kSettings);
    out += html_table({}, field_rows(c.settings));
    section(kWithdrawal);
    out += html_table(kWithdrawalHeader, withdrawal_rows(c));
    section(kTests);
    out += html_table(kTestHeader, test_rows(c));
    if (!c.notes.isEmpty()) {
        section(kNotes);
        out += QStringLiteral("<ul>\n");
        for (const QString& note : c.notes) {
            out += QStringLiteral("<li>%1</li>\n").arg(note.toHtmlEscaped());
        }
        out += QStringLiteral("</ul>\n");
    }
    section(kSensitivity);
    for (const auto& [text, table] : sensitivity_parts(c.sensitivity)) {
        out += QStringLiteral("<p>%1</p>\n").arg(text.toHtmlEscaped());
        if (table && !table->rows.empty()) {
            out += html_table(summary_cells(table->header), table_rows(*table));
        }
    }
    return out;
}

}  // namespace dalcor
