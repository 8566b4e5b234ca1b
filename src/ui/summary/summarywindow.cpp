/*
 * Shows the figures of the last analysis in a window of its own and keeps them in step with the
 * program's state. The constructor builds empty labels and tables once; show_content then works
 * out one SummaryContent, keeps it in content_ and writes its texts into those widgets by
 * position, so the order of the rows in the content has to match the order in which the boxes were
 * built. show_staleness decides between refilling and greying, and runs at construction, on
 * activation, on a refused copy and when show_summary_staleness is called from elsewhere. The
 * clipboard gets its text from the same content_ that the labels were filled from.
 */
#include "ui/summary/summarywindow.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <algorithm>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "analysis/regulatory/regulatoryfigures.h"
#include "data/commands/showcommands.h"
#include "data/messages.h"
#include "data/records.h"
#include "ui/framework/appcontext.h"
#include "ui/framework/numberentry.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/prompts.h"
#include "ui/framework/stalelook.h"
#include "ui/framework/twips.h"
#include "ui/framework/windowmessages.h"
#include "ui/framework/windowregistry.h"

namespace dalcor {

namespace {

// The number of label pairs built for the study box. The filling stops at the shorter of labels
// and fields, so a field added to the content beyond this count would not appear until the count
// is raised too.
constexpr int kStudyRows = 6;
constexpr int kSettingsRows = 5;
// Goes with the two rows of object names in withdrawal_box; a third row needs names there as well.
constexpr int kWithdrawalRows = 2;
constexpr const char* kSummaryScroll = "summary_scroll";

// Rows a sensitivity table shows before it scrolls.
constexpr int kShownRows = 8;
// In the order in which show_content lists the cells of a test; fill_table takes the number of
// columns from this header.
const QStringList kTestHeader{"test", "statistic", "df", "table class", "exact p-value", "verdict"};

// Expects a base font sized in points: a base of 10 points with the factor 1.4 gives 14.
QFont scaled_font(const QFont& base, double factor, bool bold) {
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * factor);
    font.setBold(bold);
    return font;
}

QLabel* selectable_label(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Labels in the palette's placeholder colour, so that the values stand out.
QLabel* caption_label(QWidget* parent) {
    auto* label = new QLabel(parent);
    QPalette muted = label->palette();
    muted.setColor(QPalette::WindowText, muted.color(QPalette::PlaceholderText));
    // The text colour is now the label's own, so the stale colours set on the parent's palette do
    // not replace it: captions stay muted while the values grey.
    label->setPalette(muted);
    return label;
}

// A table of figures to read, not to edit, sized by fill_table.
QTableWidget* figures_table(QWidget* parent, const char* name) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(name);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setShowGrid(false);
    table->setAlternatingRowColors(true);
    // No sideways scrolling is needed because fill_table sets a minimum width that holds the
    // columns at their full width.
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// Every row, with every column at its width; up to `shown` rows without scrolling, the rest by
// scrolling. A table without rows is hidden.
void fill_table(QTableWidget* table, const QStringList& header, const QList<QStringList>& rows,
                int shown) {
    // The column count comes before the header labels, which are only given to columns that exist
    // already.
    table->clear();
    table->setColumnCount(int(header.size()));
    table->setHorizontalHeaderLabels(header);
    table->setRowCount(int(rows.size()));
    for (int row = 0; row < table->rowCount(); ++row) {
        // A row shorter than the header leaves its last cells without an item, and cells beyond
        // the header are dropped.
        for (int column = 0; column < table->columnCount() && column < rows[row].size(); ++column) {
            table->setItem(row, column, new QTableWidgetItem(rows[row][column]));
        }
    }
    // Before the height is added up below, which reads the row heights set here.
    table->resizeRowsToContents();
    // The bar is either always on or always off, so that the width reserved for it is right. With
    // 8 rows shown, a table of 8 rows has no bar; one of 9 has it and is wider by its width.
    const bool scrolls = table->rowCount() > shown;
    table->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    int width =
        2 * table->frameWidth() + (scrolls ? table->verticalScrollBar()->sizeHint().width() : 0);
    // A column's width from its cells and its header, never from the width it has now: the last
    // column is stretched to the table, and a width taken from it grew with every refill.
    for (int column = 0; column < table->columnCount(); ++column) {
        // The cast is needed because QTableView makes sizeHintForColumn protected while its base
        // class has it public; the call is virtual and still reaches the table's own version.
        const int content =
            std::max(static_cast<QAbstractItemView*>(table)->sizeHintForColumn(column),
                     table->horizontalHeader()->sectionSizeHint(column));
        // The 16 pixels of air count both in the column and in the sum: cells of 70 under a header
        // of 90 make a column of 106 and add 106 to the width.
        table->setColumnWidth(column, content + 16);
        width += content + 16;
    }
    int height = 2 * table->frameWidth() + table->horizontalHeader()->height();
    for (int row = 0; row < table->rowCount() && row < shown; ++row) {
        height += table->rowHeight(row);
    }
    // The width is only a minimum, so the stretched last column can take up spare room; the height
    // is fixed, so that a taller window does not open a gap below the last row.
    table->setMinimumWidth(width);
    table->setFixedHeight(height);
    table->setVisible(!rows.isEmpty());
}

// The sensitivity's tables hold standard strings; their header and rows are turned into Qt's and
// go through the function above, so both kinds of table are sized alike.
void fill_table(QTableWidget* table, const assessment::Table& content, int shown) {
    QList<QStringList> rows;
    for (const auto& row : content.rows) {
        rows << summary_cells(row);
    }
    fill_table(table, summary_cells(content.header), rows, shown);
}

}  // namespace

SummaryWindow::SummaryWindow(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(names::kSummaryWindow);
    setWindowTitle("summary");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(12);

    heading_ = new QLabel(this);
    heading_->setObjectName(names::kSummaryHeading);
    heading_->setFont(scaled_font(font(), 1.4, true));
    layout->addWidget(heading_);

    stale_note_ = new QLabel(QString(messages::kStaleResultsTip), this);
    stale_note_->setObjectName(kSummaryStaleNote);
    stale_note_->setWordWrap(true);
    stale_note_->hide();
    layout->addWidget(stale_note_);

    // Everything the run gave, so that a stale run greys as one.
    figures_ = new QWidget(this);
    auto* columns = new QVBoxLayout(figures_);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(12);
    // This nested layout has to stay the first item of `columns`: the width of the window is
    // worked out from item 0 at the end of the constructor.
    auto* figures = new QVBoxLayout;
    figures->setSpacing(12);
    columns->addLayout(figures);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    // field_box and the other box builders make their boxes children of figures_, so figures_ must
    // exist before they are called.
    top->addWidget(field_box("Study", kStudyRows, study_labels_, study_values_), 3);
    top->addWidget(field_box("Settings", kSettingsRows, settings_labels_, settings_values_), 2);
    figures->addLayout(top);
    figures->addWidget(withdrawal_box());
    figures->addWidget(tests_box());

    notes_box_ = new QGroupBox("Notes", figures_);
    auto* notes_layout = new QVBoxLayout(notes_box_);
    notes_ = selectable_label(notes_box_);
    notes_->setObjectName(names::kSummaryNotes);
    notes_->setWordWrap(true);
    notes_layout->addWidget(notes_);
    figures->addWidget(notes_box_);
    figures->addStretch(1);
    columns->addWidget(sensitivity_box(), 1);
    // With the sensitivity below the figures the window is taller than many screens: it scrolls
    // where the screen is too small to show it whole.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(kSummaryScroll);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the figures grow with the window and be scrolled only when it is smaller than their
    // minimum size.
    scroll->setWidgetResizable(true);
    scroll->setWidget(figures_);
    layout->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* copy = new QPushButton("copy", this);
    copy->setObjectName(names::kSummaryCopy);
    copy->setToolTip("Put the summary on the clipboard as text and as a table for reports");
    connect(copy, &QPushButton::clicked, this, &SummaryWindow::copy_to_clipboard);
    // Enter presses the button that has the focus, as in the program's dialogs.
    copy->setAutoDefault(true);
    auto* close_button = new QPushButton("close", this);
    close_button->setObjectName(names::kSummaryClose);
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
    close_button->setAutoDefault(true);
    buttons->addWidget(copy);
    buttons->addWidget(close_button);
    layout->addLayout(buttons);

    // Fills the widgets whatever the state of the run, because show_staleness leaves the texts
    // alone when the run is stale and the window would open empty. For a run that is not stale the
    // second filling reuses the sensitivity of the first.
    show_content();
    show_staleness();
    const QMargins margins = layout->contentsMargins();
    const int content =
        std::max(figures_->layout()->itemAt(0)->sizeHint().width(),
                 figures_->findChild<QGroupBox*>(kSummarySensitivity)->minimumSizeHint().width());
    // A scroll area asks for less height than its contents may have, so its own hint is taken out
    // and the full height of the figures put in. With a window hint of 700, a scroll area of 500
    // and figures of 900 the height is 1100, then cut to 95 % of the screen's free height.
    const QSize whole(
        content + margins.left() + margins.right() +
            scroll->verticalScrollBar()->sizeHint().width(),
        sizeHint().height() - scroll->sizeHint().height() + figures_->sizeHint().height());
    resize(screen() ? whole.boundedTo(screen()->availableGeometry().size() * 0.95) : whole);
    centre_on_screen(this);
}

// Appends one caption and one value per row, so that the same index in both lists means the same
// row. Call it once for each pair of lists; the texts come later from show_content.
QGroupBox* SummaryWindow::field_box(const QString& title, int rows, QList<QLabel*>& labels,
                                    QList<QLabel*>& values) {
    auto* box = new QGroupBox(title, figures_);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(14);
    grid->setColumnStretch(1, 1);
    for (int row = 0; row < rows; ++row) {
        labels << caption_label(box);
        values << selectable_label(box);
        grid->addWidget(labels.back(), row, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(values.back(), row, 1, Qt::AlignLeft | Qt::AlignTop);
    }
    return box;
}

// withdrawal_cells_ is one flat list with three labels to a row: caption, program's formula, exact
// limit. show_content finds them by that step of three, so row 1 is at 3, 4 and 5; a further
// column would change the step there too.
QGroupBox* SummaryWindow::withdrawal_box() {
    auto* box = new QGroupBox("Withdrawal time and period", figures_);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(24);
    const char* headers[] = {"program's formula", "exact tolerance limit"};
    for (int column = 1; column <= 2; ++column) {
        auto* header = caption_label(box);
        header->setText(headers[column - 1]);
        grid->addWidget(header, 0, column);
        grid->setColumnStretch(column, 1);
    }
    const char* value_names[][2] = {{names::kSummaryProgramTime, names::kSummaryExactTime},
                                    {names::kSummaryProgramPeriod, names::kSummaryExactPeriod}};
    // Grid row 0 holds the column headings, so each row of figures sits one lower than its index.
    for (int row = 0; row < kWithdrawalRows; ++row) {
        withdrawal_cells_ << caption_label(box);
        grid->addWidget(withdrawal_cells_.back(), row + 1, 0);
        for (int column = 1; column <= 2; ++column) {
            QLabel* value = selectable_label(box);
            value->setObjectName(value_names[row][column - 1]);
            value->setFont(scaled_font(font(), 1.25, true));
            withdrawal_cells_ << value;
            grid->addWidget(value, row + 1, column);
        }
    }
    return box;
}

QGroupBox* SummaryWindow::tests_box() {
    auto* box = new QGroupBox("Tests of the regression at the 5 % level", figures_);
    auto* layout = new QVBoxLayout(box);
    tests_ = figures_table(box, names::kSummaryTests);
    layout->addWidget(tests_);
    return box;
}

QGroupBox* SummaryWindow::sensitivity_box() {
    auto* box = new QGroupBox(assessment::kSensitivityTitle, figures_);
    box->setObjectName(kSummarySensitivity);
    auto* layout = new QVBoxLayout(box);
    // Each call adds its label to the layout at once, so the order of the calls below is the order
    // on the screen, with each sentence above the table it introduces.
    const auto sentence = [box, layout](const char* name) {
        QLabel* label = selectable_label(box);
        label->setObjectName(name);
        label->setWordWrap(true);
        layout->addWidget(label);
        return label;
    };
    below_limit_text_ = sentence(kSummaryBelowLimitText);
    below_limit_ = figures_table(box, kSummaryBelowLimit);
    layout->addWidget(below_limit_);
    influence_text_ = sentence(kSummaryInfluenceText);
    influence_ = figures_table(box, kSummaryInfluence);
    layout->addWidget(influence_);
    outliers_text_ = sentence(kSummaryOutliersText);
    outliers_ = figures_table(box, kSummaryOutliers);
    layout->addWidget(outliers_);
    censored_fit_ = sentence(kSummaryCensoredFit);
    layout->addStretch(1);
    return box;
}

// A refusal takes the place of the first sentence and the other sentences are hidden. The tables
// need no such case, since fill_table hides those without rows.
void SummaryWindow::show_sensitivity() {
    const assessment::SensitivityContent& s = content_.sensitivity;
    const bool refused = !s.refusal.empty();
    below_limit_text_->setText(QString::fromStdString(refused ? s.refusal : s.below_limit_text));
    influence_text_->setText(QString::fromStdString(s.influence_text));
    outliers_text_->setText(QString::fromStdString(s.outliers_text));
    censored_fit_->setText(QString::fromStdString(s.censored_fit_text));
    for (QLabel* label : {influence_text_, outliers_text_, censored_fit_}) {
        label->setVisible(!refused);
    }
    fill_table(below_limit_, s.below_limit, kShownRows);
    fill_table(influence_, s.influence, kShownRows);
    fill_table(outliers_, s.outliers, kShownRows);
    // The flagged animals stand out; a colour of their own would not grey with a stale run.
    for (int row = 0; row < outliers_->rowCount(); ++row) {
        // The last column carries the flag. The loop reads items without asking whether they
        // exist, so the rows of this table must have a cell for each column. It has to follow
        // fill_table, which makes new items in the plain font at every refill.
        const int last = outliers_->columnCount() - 1;
        if (outliers_->item(row, last)->text() == assessment::kFlagged) {
            for (int column = 0; column <= last; ++column) {
                QFont bold = outliers_->item(row, column)->font();
                bold.setBold(true);
                outliers_->item(row, column)->setFont(bold);
            }
        }
    }
}

namespace {

// Tells whether the sensitivity worked out before still belongs to the run. An input added to
// AnalysedInput that the sensitivity depends on must be compared here too, or the window would
// show the old sensitivity beside new figures.
bool same_input(const AnalysedInput& a, const AnalysedInput& b) {
    return a.present == b.present && a.ntot == b.ntot && a.gtot == b.gtot &&
           a.group_size == b.group_size && a.group_time == b.group_time && a.conc == b.conc &&
           a.factor == b.factor && a.mrl == b.mrl && a.percentile == b.percentile &&
           a.tmax == b.tmax;
}

}  // namespace

// Works out the content afresh at each call, except for the sensitivity, which is handed back to
// summary_content while the run's input is the same. On the first call content_input_ is empty, so
// nothing is reused.
void SummaryWindow::show_content() {
    const AnalysedInput& run = context_.state.results.input;
    const bool same_run = content_input_ && same_input(*content_input_, run);
    // A copy, so that the pointer passed below does not point into content_, which the result
    // replaces.
    const assessment::SensitivityContent sensitivity = content_.sensitivity;
    content_ =
        summary_content(context_.state, regulatory::compute_regulatory_figures(context_.state),
                        same_run ? &sensitivity : nullptr);
    // Set together with content_, after the comparison above: the two must describe the same run
    // for the next call to judge rightly.
    content_input_ = run;
    const SummaryContent& c = content_;
    heading_->setText(c.file.isEmpty()
                          ? QStringLiteral("Summary of the analysis")
                          : QStringLiteral("Summary of the analysis of %1").arg(c.file));

    const auto fill = [](const QList<SummaryField>& fields, QList<QLabel*>& labels,
                         QList<QLabel*>& values) {
        for (qsizetype i = 0; i < labels.size() && i < fields.size(); ++i) {
            labels[i]->setText(fields[i].label);
            values[i]->setText(fields[i].value);
        }
    };
    fill(c.study, study_labels_, study_values_);
    fill(c.settings, settings_labels_, settings_values_);
    for (qsizetype row = 0; row < c.withdrawal.size() && row < kWithdrawalRows; ++row) {
        withdrawal_cells_[3 * row]->setText(c.withdrawal[row].label);
        withdrawal_cells_[3 * row + 1]->setText(c.withdrawal[row].program);
        withdrawal_cells_[3 * row + 2]->setText(c.withdrawal[row].exact);
    }

    QList<QStringList> tests;
    for (const SummaryTestRow& t : c.tests) {
        tests << QStringList{t.test, t.statistic, t.df, t.table_class, t.p, t.verdict};
    }
    // The number of tests is also the number of rows shown, so this table does not scroll.
    fill_table(tests_, kTestHeader, tests, int(tests.size()));
    show_sensitivity();

    // The join puts a bullet only between notes, so the first one is written in front. Without
    // notes a lone bullet is left, in a box that the next line hides.
    notes_->setText(QStringLiteral("• ") + c.notes.join(QStringLiteral("\n• ")));
    notes_box_->setVisible(!c.notes.isEmpty());
    // New texts may need more width than the old. Before the window is shown the layout cannot
    // tell its width yet; showEvent does the fitting then.
    if (isVisible()) {
        fit_width_to_content();
    }
}

// A refused copy leaves the clipboard as it was. The window's look is brought up to date before
// the prompt, so that the user sees the figures in the state the refusal speaks of.
void SummaryWindow::copy_to_clipboard() {
    if (const auto refusal = copy_summary_refusal(context_.state)) {
        show_staleness();
        show_refusal(context_.prompts, *refusal);
        return;
    }
    // One object carries both forms, and the program pasted into picks the one it can use. The
    // clipboard takes ownership of it, so it is not deleted here.
    auto* mime = new QMimeData;
    mime->setText(summary_plain_text(content_));
    mime->setHtml(summary_html(content_));
    QApplication::clipboard()->setMimeData(mime);
}

// A stale run keeps its old texts and is greyed; a run that matches is filled in again, since it
// may be a newer one than the window last showed.
void SummaryWindow::show_staleness() {
    const bool stale = !results_match(context_.state, ResultBasis::Everything);
    if (!stale) {
        show_content();
    }
    QPalette colours;
    if (stale) {
        colours = figures_->palette();
        // The colours are set for the inactive group too, so that the figures stay grey when
        // another window is in front. Labels draw with WindowText, table cells with Text.
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            colours.setColor(group, QPalette::WindowText, kStaleText);
            colours.setColor(group, QPalette::Text, kStaleText);
        }
    }
    // An empty palette lets the figures take the window's colours again.
    figures_->setPalette(colours);
    stale_note_->setVisible(stale);
}

void SummaryWindow::fit_width_to_content() {
    // The widest table and the two columns of study and settings set the figures' minimum width;
    // the window is as wide as that with the vertical scroll bar beside it, so that no column is
    // cut off and no horizontal scroll bar is needed, where the screen is wide enough.
    const auto* scroll = findChild<QScrollArea*>(kSummaryScroll);
    const QMargins margins = layout()->contentsMargins();
    int needed = figures_->minimumSizeHint().width() + margins.left() + margins.right() +
                 scroll->verticalScrollBar()->sizeHint().width() + 2 * scroll->frameWidth();
    if (screen()) {
        // On a screen 1920 pixels wide the window is widened to 1824 at most.
        needed = std::min(needed, int(screen()->availableGeometry().width() * 0.95));
    }
    // Only widens: a window the user has made wider keeps its width.
    if (width() < needed) {
        resize(needed, height());
    }
}

void SummaryWindow::showEvent(QShowEvent* event) {
    // The figures' layout gives its minimum width only once the window is shown.
    if (!shown_once_) {
        // Later shows, such as after minimising, skip this block and leave the size and place the
        // user chose.
        shown_once_ = true;
        fit_width_to_content();
        centre_on_screen(this);
    }
    QWidget::showEvent(event);
}

// Coming back to the window is when changes made elsewhere are noticed. Results that no longer
// match the data close it; otherwise show_staleness greys or refills it. The event goes on to
// QWidget in both cases.
bool SummaryWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // Like the plots, the summary never outlives the data its run analysed.
        if (!results_match_data(context_.state)) {
            close();
        } else {
            show_staleness();
        }
    }
    return QWidget::event(event);
}

void SummaryWindow::keyPressEvent(QKeyEvent* event) {
    // Only a plain Escape closes; with a modifier held the key is passed on like any other.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// For code that changes the state while the summary is open beside it; does nothing when no
// summary window is found.
void show_summary_staleness(AppContext& context) {
    if (auto* summary = context.windows.find_as<SummaryWindow>(names::kSummaryWindow)) {
        summary->show_staleness();
    }
}

}  // namespace dalcor
