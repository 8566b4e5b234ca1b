/*
 * Presents one study::Sensitivity result as a title line and five tabs of read-only tables, below
 * a picture. The constructor builds the tabs through add_tab() and ends in the empty state. From
 * then on show_nothing() empties the view, while show_sensitivity() sets the title and runs one
 * fill method per tab. Each fill method sets the row count from the new data and replaces the
 * cells, so no rows of an earlier tissue remain. show_sensitivity() leaves the picture as it is.
 */
#include "ui/study/studysensitivityview.h"

#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/study/datarules.h"
#include "print/assessment/sensitivitysection.h"
#include "ui/study/studyformat.h"
#include "ui/study/studypictureview.h"
#include "ui/study/studytexts.h"

namespace dalcor {

namespace {

namespace sm = study_messages;
namespace sn = study_names;
using namespace study_format;

QString figure(double value, int digits = 6) {
    return QString::number(value, 'g', digits);
}

// "7 by the program's formula, 6 exact", or the reason there is none; in hours with the days
// that cover each period, "701 (30 days)".
QString periods_sentence(const study::Periods& p, study::TimeUnit unit) {
    // The note stands in only when both periods are missing. If just one is missing, the sentence
    // below says "none" in its place and the note is not used.
    if (!p.withdrawal_period && !p.exact_withdrawal_period) {
        return p.note.empty() ? QStringLiteral("none") : text_of(p.note);
    }
    // A period of 701 hours needs 29.2 days, hence 30 whole days in brackets. Where covering_days
    // gives no value, the number stands alone.
    const auto shown = [unit](const std::optional<int>& period) {
        if (!period) {
            return QStringLiteral("none");
        }
        const auto days = study::covering_days(period, unit);
        return days ? QStringLiteral("%1 (%2)").arg(*period).arg(QString::fromStdString(
                          study::time_point_text(*days, study::TimeUnit::Days)))
                    : QString::number(*period);
    };
    return QStringLiteral("%1 by the program's formula, %2 exact")
        .arg(shown(p.withdrawal_period), shown(p.exact_withdrawal_period));
}

QString rule_caption(const std::string& rule) {
    return QString::fromStdString(assessment::rule_words(rule));
}

// The animal wins if both are given; the time is read only without an animal, and a missing time
// counts as 0.
QString left_out_text(const std::optional<std::string>& animal, const std::optional<double>& time,
                      study::TimeUnit unit) {
    return animal ? QStringLiteral("animal %1").arg(text_of(*animal))
                  : QStringLiteral("time point %1")
                        .arg(text_of(study::time_point_text(time.value_or(0), unit)));
}

// Leaving out the editable flag keeps the cell read-only while it can still be selected. The item
// belongs to no one until set_row() hands it to a table.
QTableWidgetItem* cell(const QString& text, bool number = false, bool bold = false) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (number) {
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (bold) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
    return item;
}

// The table takes ownership of the items and deletes those they replace. The row must exist
// already, so the fill methods set the row count before they call this.
void set_row(QTableWidget* table, int row, const QList<QTableWidgetItem*>& items) {
    for (int column = 0; column < items.size(); ++column) {
        table->setItem(row, column, items[column]);
    }
}

void fit_columns(QTableWidget* table) {
    table->resizeColumnsToContents();
}

}  // namespace

StudySensitivityView::StudySensitivityView(QWidget* parent) : QWidget(parent) {
    setObjectName(sn::kSensitivity);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    title_ = new QLabel(this);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    layout->addWidget(title_);
    // The picture of what moves the period above the tables; the user moves the border.
    auto* split = new QSplitter(Qt::Vertical, this);
    // Neither the picture nor the tables can be dragged shut; both keep at least their minimum
    // height.
    split->setChildrenCollapsible(false);
    picture_ = new StudyPictureView(sn::kInfluencePicture, split);
    picture_->setMinimumHeight(110);
    split->addWidget(picture_);
    tabs_ = new QTabWidget(split);
    tabs_->setMinimumHeight(100);
    split->addWidget(tabs_);
    // The indexes are the places in the splitter, so they depend on the picture having been added
    // first. Equal factors share extra height evenly.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);
    const QString period = QStringLiteral("period");
    const QString exact = QStringLiteral("exact period");
    below_limit_ = add_tab(
        QStringLiteral("&below the limit"), sn::kBelowLimitTable, &below_limit_note_,
        {QStringLiteral("rule for values below the limit"), period, exact, QStringLiteral("note")});
    // This note does not depend on the tissue: it is set once here, and show_nothing() leaves it
    // out of the labels it clears.
    below_limit_note_->setText(QString(sm::kBelowLimitNote));
    influence_ = add_tab(QStringLiteral("&influence"), sn::kInfluenceTable, &influence_note_,
                         {QStringLiteral("left out"), period, exact, QStringLiteral("moves by"),
                          QStringLiteral("note")});
    outliers_ = add_tab(
        QStringLiteral("&outliers"), sn::kOutlierTable, &outliers_note_,
        {QStringLiteral("animal"), QStringLiteral("time"), QStringLiteral("studentised residual"),
         QStringLiteral("p"), QStringLiteral("Bonferroni p"), QStringLiteral("flagged")});
    censored_fit_ =
        add_tab(QStringLiteral("&censored fit"), sn::kCensoredFitTable, &censored_note_,
                {QStringLiteral("figure"), QStringLiteral("maximum likelihood (censored)"),
                 QStringLiteral("least squares (substituted)")});
    exclusions_ =
        add_tab(QStringLiteral("e&xclusions"), sn::kExclusionTable, &exclusions_note_,
                {QStringLiteral("left out"), QStringLiteral("reason"), QStringLiteral("date")});
    // Must come last, because show_nothing() goes through the tables and notes created above.
    show_nothing(QString(sm::kNoStudy));
}

// Returns the table and stores the new label through `note`. The headers fix the number and order
// of the columns, so the fill method for the tab has to list its cells in that same order.
QTableWidget* StudySensitivityView::add_tab(const QString& title, const char* name, QLabel** note,
                                            const QStringList& headers) {
    auto* page = new QWidget(tabs_);
    auto* layout = new QVBoxLayout(page);
    *note = new QLabel(page);
    (*note)->setWordWrap(true);
    layout->addWidget(*note);
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), page);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab then moves on to the next widget instead of walking through the cells.
    table->setTabKeyNavigation(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(table, 1);
    tabs_->addTab(page, title);
    return table;
}

// Takes the name from column 0 of the outliers table, so that column has to stay the animal's.
// Empty when no row is chosen, as after show_nothing().
QString StudySensitivityView::chosen_animal() const {
    const int row = outliers_->currentRow();
    if (row < 0 || !outliers_->item(row, 0)) {
        return {};
    }
    return outliers_->item(row, 0)->text();
}

void StudySensitivityView::show_nothing(const QString& why) {
    title_->setText(QStringLiteral("sensitivity: %1").arg(why));
    // Setting the row count to 0 removes the cells but keeps the column headings.
    for (QTableWidget* table : {below_limit_, influence_, outliers_, censored_fit_, exclusions_}) {
        table->setRowCount(0);
    }
    for (QLabel* note : {influence_note_, outliers_note_, censored_note_, exclusions_note_}) {
        note->clear();
    }
    picture_->set_message(why);
}

void StudySensitivityView::show_sensitivity(const study::Sensitivity& s, const QString& tissue,
                                            study::TimeUnit unit) {
    // The three texts go in with a single arg() call, so a tissue name that happens to hold "%2"
    // is shown as it is and not taken for a place to fill.
    title_->setText(QStringLiteral("sensitivity of %1 (periods in %2): %3")
                        .arg(tissue, QString::fromLatin1(study::unit_name(unit)),
                             periods_sentence(s.periods, unit)));
    fill_below_limit(s);
    fill_influence(s, unit);
    fill_outliers(s);
    fill_censored_fit(s);
    fill_exclusions(s, unit);
}

void StudySensitivityView::fill_below_limit(const study::Sensitivity& s) {
    below_limit_->setRowCount(static_cast<int>(s.below_limit.size()));
    int row = 0;
    for (const study::RulePeriods& r : s.below_limit) {
        // The study's own rule is marked twice, by the added words and by bold type.
        const QString rule = rule_caption(r.rule) + (r.own ? QStringLiteral(" (own rule)") : "");
        set_row(below_limit_, row++,
                {cell(rule, false, r.own), cell(period_text(r.periods.withdrawal_period), true),
                 cell(period_text(r.periods.exact_withdrawal_period), true),
                 cell(text_of(r.periods.note))});
    }
    fit_columns(below_limit_);
}

void StudySensitivityView::fill_influence(const study::Sensitivity& s, study::TimeUnit unit) {
    // The table lists only the entries of s.deciding, while the note also gives the size of
    // s.influence: with 2 deciding cases among 14 tried, it receives 2 and 14.
    influence_note_->setText(
        s.deciding.empty()
            ? QString(sm::kNothingMovesThePeriod)
            : QString(sm::kInfluenceNote).arg(s.deciding.size()).arg(s.influence.size()));
    influence_->setRowCount(static_cast<int>(s.deciding.size()));
    int row = 0;
    for (const study::LeftOut& d : s.deciding) {
        // A period that appears or vanishes has no size of move.
        const bool sized = !d.shift.appears_or_vanishes;
        set_row(influence_, row++,
                {cell(left_out_text(d.animal, d.time, unit)),
                 cell(period_text(d.periods.withdrawal_period), true),
                 cell(period_text(d.periods.exact_withdrawal_period), true),
                 cell(sized ? QString::number(d.shift.units) : QStringLiteral("no period"), true),
                 cell(text_of(d.periods.note))});
    }
    fit_columns(influence_);
}

void StudySensitivityView::fill_outliers(const study::Sensitivity& s) {
    // Counted in a pass of its own, because the note above the table needs the total before the
    // rows are filled.
    int flagged = 0;
    for (const study::OutlierRow& o : s.outliers) {
        flagged += o.figure.flagged ? 1 : 0;
    }
    outliers_note_->setText(s.outliers.empty()
                                ? QString(sm::kNoOutlierFigures)
                                : QString(sm::kOutliersNote).arg(s.outliers.size()).arg(flagged));
    outliers_->setRowCount(static_cast<int>(s.outliers.size()));
    int row = 0;
    for (const study::OutlierRow& o : s.outliers) {
        // A flagged value gets its whole row in bold as well as the text in the last column.
        const bool f = o.figure.flagged;
        set_row(
            outliers_, row++,
            {cell(text_of(o.animal), false, f), cell(figure(o.time), true, f),
             cell(QString::number(o.figure.studentised_residual, 'f', 3), true, f),
             cell(figure(o.figure.p, 4), true, f), cell(figure(o.figure.p_bonferroni, 4), true, f),
             cell(f ? QString(sm::kFlagged) : QString(), false, f)});
    }
    fit_columns(outliers_);
}

void StudySensitivityView::fill_censored_fit(const study::Sensitivity& s) {
    // Without a comparison the old rows must go as well, or the figures of the tissue shown before
    // would stay under the new note.
    if (!s.censored_fit) {
        censored_note_->setText(QString(sm::kNoCensoredValues));
        censored_fit_->setRowCount(0);
        fit_columns(censored_fit_);
        return;
    }
    const study::CensoredComparison& c = *s.censored_fit;
    // The comparison can be there without a maximum likelihood fit. The note then gives the reason
    // and the fit's own figures stay blank, while the least squares column is still filled.
    const std::optional<CensoredFit>& ml = c.maximum_likelihood.fit;
    censored_note_->setText(ml ? QString(sm::kCensoredNote)
                               : QString::fromStdString(c.maximum_likelihood.reason));
    // Takes a pointer to a member, so that the test for a missing fit stands once and not in each
    // row below.
    const auto ml_figure = [&ml](double CensoredFit::*field) {
        return ml ? figure((*ml).*field) : QString();
    };
    // An empty third text leaves the least squares cell blank, as for the standard errors.
    // "converged" reads "no" when there is no fit, and a percentile time that is not set gives an
    // empty cell.
    const QList<QList<QString>> rows = {
        {QStringLiteral("intercept"), ml_figure(&CensoredFit::intercept),
         figure(c.substituted.intercept)},
        {QStringLiteral("slope"), ml_figure(&CensoredFit::slope), figure(c.substituted.slope)},
        {QStringLiteral("sigma"), ml_figure(&CensoredFit::sigma), figure(c.substituted.sigma)},
        {QStringLiteral("SE of the intercept"), ml_figure(&CensoredFit::se_intercept), {}},
        {QStringLiteral("SE of the slope"), ml_figure(&CensoredFit::se_slope), {}},
        {QStringLiteral("log-likelihood"), ml_figure(&CensoredFit::log_likelihood), {}},
        {QStringLiteral("converged"), ml ? QStringLiteral("yes") : QStringLiteral("no"), {}},
        {QStringLiteral("percentile line reaches the MRL"), time_text(c.ml_percentile_time),
         time_text(c.substituted.percentile_time)},
    };
    censored_fit_->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        set_row(censored_fit_, row,
                {cell(rows[row][0]), cell(rows[row][1], true), cell(rows[row][2], true)});
    }
    fit_columns(censored_fit_);
}

void StudySensitivityView::fill_exclusions(const study::Sensitivity& s, study::TimeUnit unit) {
    // s.periods also stands in the title; here it is set beside the periods worked out without the
    // exclusions, so the user sees what leaving data out has changed.
    exclusions_note_->setText(s.exclusions.empty()
                                  ? QString(sm::kNoExclusions)
                                  : QString(sm::kWithAndWithout)
                                        .arg(periods_sentence(s.periods, unit),
                                             periods_sentence(s.without_exclusions, unit)));
    exclusions_->setRowCount(static_cast<int>(s.exclusions.size()));
    int row = 0;
    for (const study::Exclusion& e : s.exclusions) {
        set_row(exclusions_, row++,
                {cell(text_of(study::exclusion_text(e, unit))), cell(text_of(e.reason)),
                 cell(text_of(e.date))});
    }
    fit_columns(exclusions_);
}

}  // namespace dalcor
