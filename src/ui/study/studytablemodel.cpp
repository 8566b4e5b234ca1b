/*
 * Turns a study and its analysis into the rows of a Qt table and carries edits back into the
 * study. An edit method changes study_ through a study function and hands the outcome to
 * applied(), which either reports the refusal or recomputes analysis_ and then signals the views
 * and the window. One row number indexes both study_.tissues and analysis_.tissues, so the two
 * must be renewed together before a signal lets a view read them. Reading runs the other way:
 * data() asks cell_text(), which takes the test columns from test_of() and
 * rejected_at_five_percent().
 */
#include "ui/study/studytablemodel.h"

#include <algorithm>

#include "data/study/studycommands.h"
#include "ui/framework/numberentry.h"
#include "ui/framework/windowmessages.h"
#include "ui/study/studyformat.h"
#include "ui/study/studytexts.h"
#include "ui/summary/summarycontent.h"

namespace dalcor {

namespace {

using namespace study_format;

// "7 × 15", or "7 × 2-4" when the time points hold different numbers of animals.
QString shape_text(const study::PreparedTissue& prepared) {
    // minmax_element gives end iterators for an empty range, and reading through them below would
    // be undefined, so a tissue without groups is answered first.
    if (prepared.groups.empty()) {
        return QStringLiteral("0 × 0");
    }
    // Groups are compared by their number of animals. Three groups of 4, 2 and 3 animals give
    // fewest 2 and most 4, so the text is "3 × 2-4"; three groups of 4 give "3 × 4".
    const auto [fewest, most] = std::minmax_element(
        prepared.groups.begin(), prepared.groups.end(),
        [](const auto& a, const auto& b) { return a.animals.size() < b.animals.size(); });
    const QString animals =
        fewest->animals.size() == most->animals.size()
            ? QString::number(most->animals.size())
            : QStringLiteral("%1-%2").arg(fewest->animals.size()).arg(most->animals.size());
    return QStringLiteral("%1 × %2").arg(prepared.groups.size()).arg(animals);
}

}  // namespace

StudyTableModel::StudyTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// A full reset is used because the new study may have another number of tissues, which dataChanged
// cannot express. The analysis is made before endResetModel, when views start reading again.
// study_edited is not emitted, so whoever sets a study must refresh what depends on that signal.
void StudyTableModel::set_study(study::Study study) {
    beginResetModel();
    study_ = std::move(study);
    analysis_ = study::analyse_tissues(study_);
    // The row number belonged to the former study and could mark an unrelated tissue in the new
    // one.
    opened_.reset();
    endResetModel();
}

// The argument is the outcome of an edit already tried on study_. A message means refused: the old
// analysis stays, which is right only if the study function left the study unchanged. An empty
// optional means applied.
std::optional<UserMessage> StudyTableModel::applied(std::optional<UserMessage> refusal) {
    if (refusal) {
        emit refused(QString::fromStdString(refusal->text), QString::fromStdString(refusal->title));
        return refusal;
    }
    analysis_ = study::analyse_tissues(study_);
    // The whole table is announced, since a study-wide edit such as the percentile has no row of
    // its own. dataChanged says nothing about the number of rows, so an edit sent through here
    // must not add or remove tissues.
    emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    // Emitted after the analysis is renewed, so a slot that reads analysis() gets the figures of
    // the edited study.
    emit study_edited();
    return std::nullopt;
}

// The study function runs while the argument is evaluated, so applied() already sees the edited
// study_. The other edit methods rely on the same order.
std::optional<UserMessage> StudyTableModel::set_mrl(int row, double mrl) {
    return applied(study::set_tissue_mrl(study_, row, mrl));
}

std::optional<UserMessage> StudyTableModel::set_tmax(int row, double tmax) {
    return applied(study::set_tissue_tmax(study_, row, tmax));
}

std::optional<UserMessage> StudyTableModel::set_percentile(Percentile percentile) {
    return applied(study::set_study_percentile(study_, percentile));
}

std::optional<UserMessage> StudyTableModel::take_back(int row, const DataSet& data) {
    return applied(study::take_back_tissue(study_, row, data));
}

std::optional<UserMessage> StudyTableModel::exclude_animal(int row, const QString& animal,
                                                           const QString& reason,
                                                           const QString& date) {
    return applied(study::exclude_animal(study_, row, animal.toStdString(), reason.toStdString(),
                                         date.toStdString()));
}

std::optional<UserMessage> StudyTableModel::exclude_time(int row, double time,
                                                         const QString& reason,
                                                         const QString& date) {
    return applied(
        study::exclude_time(study_, row, time, reason.toStdString(), date.toStdString()));
}

std::optional<UserMessage> StudyTableModel::exclude_assay(int row, const QString& animal, int assay,
                                                          const QString& reason,
                                                          const QString& date) {
    return applied(study::exclude_assay(study_, row, animal.toStdString(), assay,
                                        reason.toStdString(), date.toStdString()));
}

std::optional<UserMessage> StudyTableModel::include_exclusion(int row, std::size_t index,
                                                              const QString& reason) {
    return applied(study::include_exclusion(study_, row, index, reason.toStdString()));
}

// An empty row clears the mark. The study itself is untouched, so there is no new analysis and no
// study_edited; the column is announced for all rows because the mark may leave one row and appear
// in another.
void StudyTableModel::set_opened_in_results(std::optional<int> row) {
    opened_ = row;
    emit dataChanged(index(0, ResultsWindow), index(rowCount() - 1, ResultsWindow));
}

QString StudyTableModel::unit() const {
    return QString::fromLatin1(study::unit_name(study_.time_unit));
}

// "30 days"; in hours "701 hours (30 days)".
QString StudyTableModel::periods_text(const std::optional<int>& period) const {
    return period ? QString::fromStdString(study::period_with_days(*period, study_.time_unit))
                  : QStringLiteral("none");
}

// " (30 days)" after a period in hours; nothing in another unit.
QString StudyTableModel::days_text(const std::optional<int>& period) const {
    // An empty string, not a placeholder, comes back when there are no covering days, so
    // cell_text() can append the result without a test. For 701 hours, 29.2 days, the covering
    // number is 30.
    const auto days = study::covering_days(period, study_.time_unit);
    return days ? QStringLiteral(" (%1)").arg(
                      QString::fromStdString(study::time_point_text(*days, study::TimeUnit::Days)))
                : QString();
}

QString StudyTableModel::product_period_text() const {
    // The three texts go into a single arg call, which fills the markers in one pass; a percent
    // sign inside an inserted text is then not mistaken for a marker.
    return QStringLiteral(
               "withdrawal period of the product (%1): %2 by the program's formula, "
               "%3 by the exact tolerance limit")
        .arg(unit(), periods_text(analysis_.withdrawal_period),
             periods_text(analysis_.exact_withdrawal_period));
}

// deciding_tissue is an index into the tissues of the study that was analysed. It fits study_ only
// while both are in step; at() throws if the index is out of range.
QString StudyTableModel::deciding_tissue_text() const {
    const QString tissue =
        analysis_.deciding_tissue
            ? QString::fromStdString(study_.tissues.at(*analysis_.deciding_tissue).name)
            : QStringLiteral("none");
    QString text = QStringLiteral("deciding tissue: %1").arg(tissue);
    switch (study::product_extrapolation(analysis_)) {
        case study::Extrapolation::BeforeFirstSample:
            text += QStringLiteral(
                "; its withdrawal time lies before the first sampling time: "
                "extrapolated");
            break;
        case study::Extrapolation::AfterLastSample:
            text += QStringLiteral(
                "; its withdrawal time lies after the last sampling time: "
                "extrapolated");
            break;
        case study::Extrapolation::None:
            break;
    }
    return text;
}

// A table has no child rows, so a valid parent must report 0; otherwise a view could take cells
// for branches.
int StudyTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(study_.tissues.size());
}

int StudyTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StudyTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    // Rows are counted from 0 in the model and from 1 for the reader.
    if (orientation == Qt::Vertical) {
        return section + 1;
    }
    const QString u = unit();
    switch (section) {
        case TissueName:
            return QStringLiteral("tissue");
        case Mrl:
            return QStringLiteral("MRL");
        case Tmax:
            return QStringLiteral("tmax (%1)").arg(u);
        case Shape:
            return QStringLiteral("time points × animals");
        case WithdrawalTime:
            return QStringLiteral("withdrawal time (%1)").arg(u);
        case WithdrawalPeriod:
            return QStringLiteral("withdrawal period (%1)").arg(u);
        case ExactTime:
            return QStringLiteral("exact time (%1)").arg(u);
        case ExactPeriod:
            return QStringLiteral("exact period (%1)").arg(u);
        case LackOfFit:
            return QStringLiteral("lack of fit p");
        case Cochran:
            return QStringLiteral("Cochran's C p");
        case Bartlett:
            return QStringLiteral("Bartlett p");
        case ShapiroWilk:
            return QStringLiteral("Shapiro-Wilk p");
        case Reason:
            return QStringLiteral("reason");
        case ResultsWindow:
            return QStringLiteral("Results window");
        default:
            return {};
    }
}

// The switch answers the plain columns. The four test columns have no case and leave through
// default to the code below it. The row must exist, as at() throws otherwise.
QString StudyTableModel::cell_text(int row, int column) const {
    const study::Tissue& tissue = study_.tissues.at(row);
    const study::TissueAnalysis& a = analysis_.tissues.at(row);
    switch (column) {
        case TissueName:
            return QString::fromStdString(tissue.name);
        case Mrl:
            return tissue.unit.empty() ? plain_number(tissue.mrl)
                                       : plain_number(tissue.mrl) + QLatin1Char(' ') +
                                             QString::fromStdString(tissue.unit);
        case Tmax:
            return plain_number(tissue.tmax);
        case Shape:
            return shape_text(a.prepared);
        case WithdrawalTime:
            return time_text(a.figures.withdrawal_time);
        case WithdrawalPeriod:
            return period_text(a.figures.withdrawal_period_days) +
                   days_text(a.figures.withdrawal_period_days);
        case ExactTime:
            return time_text(a.figures.exact_withdrawal_time);
        case ExactPeriod:
            return period_text(a.figures.exact_withdrawal_period_days) +
                   days_text(a.figures.exact_withdrawal_period_days);
        case Reason:
            return QString::fromStdString(study::reason_text(a, study_.time_unit));
        case ResultsWindow:
            // An empty opened_ compares unequal to any row number, so no separate test is needed.
            return opened_ == row ? QString(study_messages::kOpenedInResults) : QString();
        default:
            break;
    }
    if (!a.figures.available) {
        return {};
    }
    const std::optional<SummaryTestRow> t = test_of(row, column);
    if (!t) {
        return {};
    }
    // The mark follows the verdict: "kept" and "rejected" each have a word of their own.
    const QString mark = t->verdict == QLatin1String("no verdict") ? QString()
                         : rejected_at_five_percent(row, column)   ? QStringLiteral(" ✗")
                                                                   : QStringLiteral(" ✓");
    // The mark is decided on the numeric p-value and not on this text, so rounding in the text
    // cannot turn it.
    return t->p + mark;
}

// The column's distance from LackOfFit is the test's position: LackOfFit is column 8, so Cochran
// gives 1 and ShapiroWilk 3, while Reason gives 4 and is turned away. The four columns must
// therefore stay adjacent and in the order of the summary's tests.
std::optional<SummaryTestRow> StudyTableModel::test_of(int row, int column) const {
    const study::TissueAnalysis& a = analysis_.tissues.at(row);
    const int test = column - LackOfFit;
    if (!a.figures.available || test < 0 || test >= 4) {
        return std::nullopt;
    }
    // The tests in the summary window's words, which come from the figures alone.
    static const AppState no_records;
    const SummaryContent summary = summary_content(no_records, a.figures);
    // Guards against a summary that lists fewer tests than the table has columns for.
    if (test >= summary.tests.size()) {
        return std::nullopt;
    }
    return summary.tests[test];
}

// The array must keep the order of the test columns. A missing p-value yields false, the same
// answer as a kept test, so both callers look for "no verdict" first. The comparison is strict: a
// p of exactly 0.05 is kept, 0.049 is rejected.
bool StudyTableModel::rejected_at_five_percent(int row, int column) const {
    const regulatory::RegulatoryFigures& f = analysis_.tissues.at(row).figures;
    const std::optional<double> p[] = {f.lack_of_fit.p, f.cochran.p, f.bartlett.p,
                                       f.shapiro_wilk_p};
    const int test = column - LackOfFit;
    return test >= 0 && test < 4 && p[test] && *p[test] < 0.05;
}

QVariant StudyTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return cell_text(index.row(), index.column());
    }
    if (role == Qt::EditRole) {
        const study::Tissue& tissue = study_.tissues.at(index.row());
        // The editor gets the bare number, because the displayed text may carry the tissue's unit
        // after it.
        if (index.column() == Mrl) {
            return plain_number(tissue.mrl);
        }
        if (index.column() == Tmax) {
            return plain_number(tissue.tmax);
        }
        return cell_text(index.row(), index.column());
    }
    const int c = index.column();
    if (role == Qt::ToolTipRole) {
        if (const auto t = test_of(index.row(), c)) {
            return QStringLiteral("%1: p %2, %3 (%4 at the 5 % level)")
                .arg(t->test, t->p, t->verdict,
                     t->verdict == QLatin1String("no verdict")  ? QStringLiteral("no verdict")
                     : rejected_at_five_percent(index.row(), c) ? QStringLiteral("rejected")
                                                                : QStringLiteral("kept"));
        }
        // The tooltip shows the reason in full even where the column is too narrow for it.
        if (c == Reason) {
            return cell_text(index.row(), c);
        }
        return {};
    }
    // Right alignment is for the numeric columns: 1 to 7 without Shape, whose text is a product of
    // counts, and the tests, 8 to 11.
    const bool number =
        (c >= Mrl && c <= ExactPeriod && c != Shape) || (c >= LackOfFit && c <= ShapiroWilk);
    if (role == Qt::TextAlignmentRole && number) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

Qt::ItemFlags StudyTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // These two columns must match those that setData() accepts, or a cell would open an editor
    // whose entry is dropped.
    if (index.column() == Mrl || index.column() == Tmax) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

// The setters return a message on refusal, so the negation gives Qt true for an applied edit.
// dataChanged, which Qt expects from a successful setData, has by then been emitted in applied().
bool StudyTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid()) {
        return false;
    }
    // The program's number entry: a text that is no number reads as 0, which both refuse.
    const double typed = entry_number(value.toString()).value_or(0);
    if (index.column() == Mrl) {
        return !set_mrl(index.row(), typed);
    }
    if (index.column() == Tmax) {
        return !set_tmax(index.row(), typed);
    }
    return false;
}

}  // namespace dalcor
