#include "ui/summary/summarywindow.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "analysis/regulatory/regulatoryfigures.h"
#include "data/messages.h"
#include "data/records.h"
#include "ui/framework/appcontext.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/prompts.h"
#include "ui/framework/stalelook.h"
#include "ui/framework/twips.h"
#include "ui/framework/windowmessages.h"
#include "ui/framework/windowregistry.h"

namespace dalcor {

namespace {

constexpr int kStudyRows = 6;
constexpr int kSettingsRows = 5;
constexpr int kWithdrawalRows = 2;
constexpr int kTestColumns = 6;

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
    label->setPalette(muted);
    return label;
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
    auto* figures = new QVBoxLayout(figures_);
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setSpacing(12);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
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
    layout->addWidget(figures_);
    layout->addStretch(1);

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

    show_content();
    show_staleness();
    resize(sizeHint());
    centre_on_screen(this);
}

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
    tests_ = new QTableWidget(0, kTestColumns, box);
    tests_->setObjectName(names::kSummaryTests);
    tests_->setHorizontalHeaderLabels(
        {"test", "statistic", "df", "table class", "exact p-value", "verdict"});
    tests_->verticalHeader()->hide();
    tests_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tests_->setSelectionMode(QAbstractItemView::NoSelection);
    tests_->setFocusPolicy(Qt::NoFocus);
    tests_->setShowGrid(false);
    tests_->setAlternatingRowColors(true);
    tests_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tests_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tests_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    tests_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(tests_);
    return box;
}

void SummaryWindow::show_content() {
    content_ =
        summary_content(context_.state, regulatory::compute_regulatory_figures(context_.state));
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

    tests_->setRowCount(int(c.tests.size()));
    for (int row = 0; row < tests_->rowCount(); ++row) {
        const SummaryTestRow& t = c.tests[row];
        const QString cells[kTestColumns] = {t.test,        t.statistic, t.df,
                                             t.table_class, t.p,         t.verdict};
        for (int column = 0; column < kTestColumns; ++column) {
            tests_->setItem(row, column, new QTableWidgetItem(cells[column]));
        }
    }
    tests_->resizeColumnsToContents();
    tests_->resizeRowsToContents();
    // The whole table shows, without scrolling.
    int width = 2 * tests_->frameWidth();
    for (int column = 0; column < kTestColumns; ++column) {
        tests_->setColumnWidth(column, tests_->columnWidth(column) + 16);
        width += tests_->columnWidth(column);
    }
    int height = 2 * tests_->frameWidth() + tests_->horizontalHeader()->height();
    for (int row = 0; row < tests_->rowCount(); ++row) {
        height += tests_->rowHeight(row);
    }
    tests_->setMinimumWidth(width);
    tests_->setFixedHeight(height);

    notes_->setText(QStringLiteral("• ") + c.notes.join(QStringLiteral("\n• ")));
    notes_box_->setVisible(!c.notes.isEmpty());
}

void SummaryWindow::copy_to_clipboard() {
    if (!results_match(context_.state, ResultBasis::Everything)) {
        show_staleness();
        context_.prompts.message(QString(messages::kAnalyseTheDataFile),
                                 QString(messages::kProgramMessageTitle), MessageIcon::Question);
        return;
    }
    auto* mime = new QMimeData;
    mime->setText(summary_plain_text(content_));
    mime->setHtml(summary_html(content_));
    QApplication::clipboard()->setMimeData(mime);
}

void SummaryWindow::show_staleness() {
    const bool stale = !results_match(context_.state, ResultBasis::Everything);
    if (!stale) {
        show_content();
    }
    QPalette colours;
    if (stale) {
        colours = figures_->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            colours.setColor(group, QPalette::WindowText, kStaleText);
            colours.setColor(group, QPalette::Text, kStaleText);
        }
    }
    // An empty palette lets the figures take the window's colours again.
    figures_->setPalette(colours);
    stale_note_->setVisible(stale);
}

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
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void show_summary_staleness(AppContext& context) {
    if (auto* summary = context.windows.find_as<SummaryWindow>(names::kSummaryWindow)) {
        summary->show_staleness();
    }
}

}  // namespace dalcor
