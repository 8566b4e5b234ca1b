/*
 * Runs the window on one residue study: a table with a row per tissue, the decision picture, the
 * current tissue's total curve and its sensitivity. The table model holds the study and its
 * analysis; an edit comes back through its study_edited signal to mark_changed, which redraws
 * everything, while a change of row redraws just the curve and the sensitivity. Long sensitivity
 * runs go to the thread pool and are fetched by a timer, matched by a generation number. A tissue
 * can be put into the program's shared record for the Results window and taken back, with opened_
 * remembering what was sent. Whatever replaces or closes the study must first pass may_leave,
 * since show_study itself overwrites without asking.
 */
#include "ui/study/studywindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "analysis/study/picturefigures.h"
#include "analysis/study/sensitivity.h"
#include "data/atomicfile.h"
#include "data/commands/settingcommands.h"
#include "data/filereader.h"
#include "data/messages.h"
#include "data/study/audittrail.h"
#include "data/study/datarules.h"
#include "data/study/studycommands.h"
#include "data/study/studycsv.h"
#include "data/study/studyfile.h"
#include "graphics/decisiondrawing.h"
#include "graphics/influencedrawing.h"
#include "graphics/plotinput.h"
#include "graphics/tissueplot.h"
#include "ui/framework/appcontext.h"
#include "ui/framework/numberentry.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/printcommands.h"
#include "ui/framework/prompts.h"
#include "ui/framework/reasontext.h"
#include "ui/framework/recordchanges.h"
#include "ui/framework/twips.h"
#include "ui/framework/windowmessages.h"
#include "ui/framework/windowregistry.h"
#include "ui/shell/resultsview.h"
#include "ui/study/studyformat.h"
#include "ui/study/studypictureview.h"
#include "ui/study/studyplotwindow.h"
#include "ui/study/studyrecord.h"
#include "ui/study/studysensitivityview.h"
#include "ui/study/studytablemodel.h"
#include "ui/study/studytexts.h"

namespace dalcor {

namespace {

namespace sm = study_messages;
namespace sn = study_names;
using namespace study_format;

// A reason that is a message of its own ends in "!!!" already; the message adds its own.
QString without_exclamations(QString text) {
    // Every trailing mark goes, not just three: "too few times!!!" becomes "too few times". An
    // empty text, or one made of marks alone, ends the loop empty.
    while (text.endsWith('!')) {
        text.chop(1);
    }
    return text;
}

// What "import study CSV..." asks of a file as read without limits: every tissue, the limits its
// LOQ and LOD columns give, the cells that need one, and the file's time unit.
StudyImportQuestion import_question(const study::StudyCsvImport& read) {
    StudyImportQuestion question;
    question.time_unit = read.study.time_unit;
    for (const study::Tissue& tissue : read.study.tissues) {
        ImportTissueQuestion asked{tissue.name, {}, {}, 0, 0};
        // A limit of any other origin stays unset in the question, so that only a figure the file
        // itself states is passed on as the file's.
        if (tissue.loq_origin == study::LimitOrigin::Column) {
            asked.loq = tissue.loq;
        }
        if (tissue.lod_origin == study::LimitOrigin::Column) {
            asked.lod = tissue.lod;
        }
        // The reader reports the tissues lacking a limit by name, so the lookup is by name too,
        // once for each kind of limit.
        const auto lacks = [&](const std::vector<std::string>& names) {
            return std::find(names.begin(), names.end(), tissue.name) != names.end();
        };
        const bool lacks_loq = lacks(read.tissues_without_loq);
        const bool lacks_lod = lacks(read.tissues_without_lod);
        for (const study::Sample& sample : tissue.samples) {
            for (const study::Assay& assay : sample.assays) {
                // A cell without a limit of its own holds the limit 1 until one is given.
                const bool no_limit = assay.censored() && assay.value == 1 &&
                                      (assay.below == study::Below::Lod ? lacks_lod : lacks_loq);
                // The value and the list are both needed. A cell below the LOD holding 1 counts in
                // cells_without_lod if its tissue is listed as lacking an LOD; one holding 0.5
                // carries a limit of its own and is not counted even there.
                if (no_limit) {
                    ++(assay.below == study::Below::Lod ? asked.cells_without_lod
                                                        : asked.cells_without_loq);
                }
            }
        }
        question.unit = tissue.unit;
        question.tissues.push_back(asked);
    }
    return question;
}

// Turns the user's answers into the options of the second read. It starts from fresh options, so
// the count_missing_limits set for the first read is not carried over.
study::StudyCsvOptions answer_options(const StudyImportAnswer& answer) {
    study::StudyCsvOptions options;
    options.time_unit = answer.time_unit;
    for (const ImportTissueAnswer& tissue : answer.tissues) {
        // Every answered tissue hands on an MRL, but a limit only where one was given: an absent
        // limit is left out of the list rather than passed as zero.
        options.mrls.emplace_back(tissue.name, tissue.mrl);
        if (tissue.loq) {
            options.tissue_loqs.emplace_back(tissue.name, *tissue.loq);
        }
        if (tissue.lod) {
            options.tissue_lods.emplace_back(tissue.name, *tissue.lod);
        }
    }
    return options;
}

}  // namespace

// The order of the steps matters. The model must exist before build_controls gives it to the
// table, and the timer, the controls and the menus before show_study, which finds the menu entries
// by name and refreshes every picture.
StudyWindow::StudyWindow(AppContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context) {
    setObjectName(sn::kStudyWindow);
    // An accepted close destroys the window, so work still running on the thread pool must not
    // refer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    model_ = new StudyTableModel(this);
    connect(model_, &StudyTableModel::study_edited, this, &StudyWindow::mark_changed);
    connect(model_, &StudyTableModel::refused, this,
            [this](const QString& text, const QString& title) {
                context_.prompts.message(text, title, MessageIcon::Question);
            });
    // Runs only while a sensitivity job is outstanding: refresh_sensitivity starts it and
    // collect_sensitivity stops it.
    poll_ = new QTimer(this);
    poll_->setInterval(25);
    connect(poll_, &QTimer::timeout, this, &StudyWindow::collect_sensitivity);
    setCentralWidget(build_controls());
    build_menus();
    // An empty study brings the window into its "no study" state by the same path as a real one,
    // so that every label and picture has its text from the start.
    show_study({}, {}, {}, false);
    // Wide enough for the figures and the tests' verdicts of a row, within the screen.
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    // On a screen with 1366 by 768 available this gives 1326 by 708; on a large one the window
    // stays at 1500 by 980.
    resize(std::min(1500, screen.width() - 40), std::min(980, screen.height() - 60));
}

void StudyWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Once the window has its size and the rows their heights.
    QTimer::singleShot(0, this, [this] { fit_splitters(); });
    // Only the first showing centres the window; a later one leaves it where the user has moved
    // it.
    if (!centred_) {
        centred_ = true;
        centre_on_screen(this);
    }
}

void StudyWindow::build_menus() {
    // The object name is more than a label: the buttons under the table and the table's context
    // menu find the action by it with findChild, so an entry whose name changes drops out of both.
    auto entry = [this](QMenu* menu, const char* name, const QString& caption, auto handler) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    entry(file, sn::kOpenStudy, QStringLiteral("&open study..."), [this] { open_study(); });
    entry(file, sn::kImportStudyCsv, QStringLiteral("&import study CSV..."),
          [this] { import_study_csv(); });
    entry(file, sn::kSaveStudy, QStringLiteral("&save study"), [this] { save_study(); });
    entry(file, sn::kSaveStudyAs, QStringLiteral("save study &as..."), [this] { save_study_as(); });
    file->addSeparator();
    entry(file, sn::kPrintStudyReport, QStringLiteral("&print study report..."),
          [this] { print_study_report(); });
    file->addSeparator();
    entry(file, sn::kCloseStudy, QStringLiteral("&close"), [this] { close(); });

    QMenu* tissue = menuBar()->addMenu(QStringLiteral("&Tissue"));
    entry(tissue, sn::kTissueMrl, QStringLiteral("&MRL..."), [this] { ask_mrl(); });
    entry(tissue, sn::kTissueTmax, QStringLiteral("&tmax..."), [this] { ask_tmax(); });
    tissue->addSeparator();
    entry(tissue, sn::kTotalCurve, QStringLiteral("total &curve"),
          [this] { show_plot(PlotPicture::TotalCurve); });
    entry(tissue, sn::kProbability, QStringLiteral("&probability"),
          [this] { show_plot(PlotPicture::Probability); });
    entry(tissue, sn::kDeviation, QStringLiteral("&deviation"),
          [this] { show_plot(PlotPicture::Deviation); });
    tissue->addSeparator();
    entry(tissue, sn::kOpenInResults, QStringLiteral("open in &Results window"),
          [this] { open_in_results(); });
    entry(tissue, sn::kTakeBack, QStringLiteral("take &back from Results window"),
          [this] { take_back_from_results(); });
    tissue->addSeparator();
    entry(tissue, sn::kLeaveAnimalOut, QStringLiteral("leave &animal out..."),
          [this] { leave_animal_out(); });
    entry(tissue, sn::kLeaveTimeOut, QStringLiteral("leave t&ime point out..."),
          [this] { leave_time_out(); });
    entry(tissue, sn::kUndoExclusion, QStringLiteral("&undo exclusion..."),
          [this] { undo_exclusion(); });
}

// Builds everything but the menus and returns the central widget. It needs model_ and leaves the
// table without a current row; show_study chooses one later.
QWidget* StudyWindow::build_controls() {
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    period_ = new QLabel(client);
    period_->setObjectName(sn::kPeriod);
    deciding_ = new QLabel(client);
    deciding_->setObjectName(sn::kDeciding);
    QFont bold = period_->font();
    bold.setBold(true);
    period_->setFont(bold);
    layout->addWidget(period_);
    layout->addWidget(deciding_);

    auto* settings = new QHBoxLayout;
    time_unit_ = new QLabel(client);
    time_unit_->setObjectName(sn::kTimeUnit);
    settings->addWidget(time_unit_);
    settings->addSpacing(24);
    percentile_ = new QComboBox(client);
    percentile_->setObjectName(sn::kPercentile);
    percentile_->addItems({QStringLiteral("95%"), QStringLiteral("99%")});
    auto* percentile_label = new QLabel(QStringLiteral("&percentile:"), client);
    percentile_label->setBuddy(percentile_);
    settings->addWidget(percentile_label);
    settings->addWidget(percentile_);
    settings->addStretch();
    layout->addLayout(settings);
    // Index 1 is 99%, and everything else counts as 95%, so the order of the two items above must
    // stay. show_study blocks this signal while it fills the box.
    connect(percentile_, &QComboBox::currentIndexChanged, this, [this](int index) {
        model_->set_percentile(index == 1 ? Percentile::P99 : Percentile::P95);
    });

    table_ = new QTableView(client);
    table_->setObjectName(sn::kTable);
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next control; the arrow keys move within it.
    table_->setTabKeyNavigation(false);
    table_->setContextMenuPolicy(Qt::ActionsContextMenu);
    table_->setWordWrap(true);
    table_->setTextElideMode(Qt::ElideNone);
    table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table_->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    // The reasons wrap within the width the other columns leave them.
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (column == StudyTableModel::Reason) {
            table_->resizeRowsToContents();
        }
    });
    // This must come after setModel, which gives the table a new selection model; a connection
    // made earlier would be to the old one. The decision picture is left out because it covers the
    // whole study and not the row.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        refresh_curve();
        refresh_sensitivity();
    });

    // The decision picture above; below it the table with the chosen tissue's total curve
    // beside it; the chosen tissue's sensitivity at the bottom. The user moves the borders.
    splitter_ = new QSplitter(Qt::Vertical, client);
    splitter_->setObjectName(QStringLiteral("study_splitter"));
    splitter_->setChildrenCollapsible(false);
    decision_ = new StudyPictureView(sn::kDecisionPicture, splitter_);
    decision_->setMinimumHeight(90);
    splitter_->addWidget(decision_);
    // The middle pane must stay the second one added: fit_splitters takes widget 1 as this
    // splitter and sets the three heights in the order decision, table, sensitivity.
    auto* middle = new QSplitter(Qt::Horizontal, splitter_);
    middle->setObjectName(QStringLiteral("study_table_splitter"));
    middle->setChildrenCollapsible(false);
    middle->addWidget(table_);
    auto* curve_box = new QWidget(middle);
    auto* curve_layout = new QVBoxLayout(curve_box);
    curve_layout->setContentsMargins(0, 0, 0, 0);
    curve_layout->setSpacing(0);
    curve_ = new StudyPictureView(sn::kTissueCurve, curve_box);
    curve_layout->addWidget(curve_, 1);
    curve_axis_ = new QLabel(curve_box);
    curve_axis_->setAlignment(Qt::AlignCenter);
    curve_layout->addWidget(curve_axis_);
    middle->addWidget(curve_box);
    // Extra width goes to the table until fit_splitters sets both widths itself.
    middle->setStretchFactor(0, 1);
    middle->setStretchFactor(1, 0);
    splitter_->addWidget(middle);
    sensitivity_ = new StudySensitivityView(splitter_);
    sensitivity_->setMinimumHeight(120);
    splitter_->addWidget(sensitivity_);
    splitter_->setStretchFactor(0, 2);
    splitter_->setStretchFactor(1, 2);
    splitter_->setStretchFactor(2, 2);
    layout->addWidget(splitter_, 1);
    // Each picture prints and saves from its context menu, as the plot windows print theirs.
    for (StudyPictureView* view : {decision_, curve_, sensitivity_->influence_picture()}) {
        // The kind goes into the title of the print job, as in "dalcor total", and is passed to
        // save_drawing with the picture.
        const QString kind = view == decision_ ? QStringLiteral("decision")
                             : view == curve_  ? QStringLiteral("total")
                                               : QStringLiteral("influence");
        auto* print = new QAction(QStringLiteral("print picture"), view);
        print->setObjectName(QStringLiteral("%1_print").arg(view->objectName()));
        // A view that has no picture, because it shows a message instead, makes the entry do
        // nothing.
        connect(print, &QAction::triggered, this, [this, view, kind] {
            if (view->has_picture()) {
                PrintCommands(context_).print_plot(view->canvas(),
                                                   QStringLiteral("dalcor %1").arg(kind));
            }
        });
        auto* save = new QAction(QStringLiteral("save picture..."), view);
        save->setObjectName(QStringLiteral("%1_save").arg(view->objectName()));
        // path_ is read when the entry is chosen and not when it is made, so it is the path of the
        // study then open, also after "save study as".
        connect(save, &QAction::triggered, this, [this, view, kind] {
            if (view->has_picture()) {
                PrintCommands(context_).save_drawing(view->canvas(), kind, path_);
            }
        });
        view->addAction(print);
        view->addAction(save);
    }
    // The arrow keys move between tissues, never change the percentile unasked.
    table_->setFocus();

    auto* buttons = new QHBoxLayout;
    const struct {
        const char* caption;
        const char* action;
    } row_buttons[] = {{"total curve", sn::kTotalCurve},
                       {"probability", sn::kProbability},
                       {"deviation", sn::kDeviation},
                       {"open in Results window", sn::kOpenInResults},
                       {"take back from Results window", sn::kTakeBack}};
    // A button holds no handler of its own but triggers the menu entry of the same name, so both
    // ways run the same code.
    for (const auto& b : row_buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), client);
        button->setObjectName(QStringLiteral("%1_button").arg(b.action));
        const QString action = QString::fromLatin1(b.action);
        // The entry is looked up at the click because build_menus runs after this method: here the
        // actions do not exist yet.
        connect(button, &QPushButton::clicked, this, [this, action] {
            if (auto* a = findChild<QAction*>(action)) {
                a->trigger();
            }
        });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    auto* rules_label = new QLabel(QStringLiteral("data &rules"), client);
    rules_ = new QPlainTextEdit(client);
    rules_->setObjectName(sn::kDataRules);
    rules_->setReadOnly(true);
    rules_->setTabChangesFocus(true);
    rules_->setPlaceholderText(QStringLiteral("no data rule applies"));
    // Room for two lines and the frame: with a line spacing of 16 that is 44 pixels. Further rules
    // are reached by scrolling.
    rules_->setFixedHeight(2 * rules_->fontMetrics().lineSpacing() + 12);
    rules_label->setBuddy(rules_);
    layout->addWidget(rules_label);
    layout->addWidget(rules_);
    return client;
}

// Puts a study in the place of the current one, with its path, rules and saved state. Unsaved work
// is dropped without a question, so callers ask may_leave first. The file stamp is not touched
// here; load_study_file sets it afterwards, and save_study uses it only if its path matches.
void StudyWindow::show_study(study::Study study, const QString& path, const QStringList& rules,
                             bool changed) {
    model_->set_study(std::move(study));
    path_ = path;
    changed_ = changed;
    // The tissue in the Results window belonged to the study just replaced, and its row number
    // would now point at another tissue.
    opened_.reset();
    rules_->setPlainText((record_finding_lines(model_->study()) + rules).join('\n'));
    {
        // Filling the box from the study is no choice of the user's; without the blocker it would
        // call set_percentile on the model. The braces end the blocking straight after.
        const QSignalBlocker blocker(percentile_);
        percentile_->setCurrentIndex(model_->study().percentile == Percentile::P99 ? 1 : 0);
    }
    // The row's entries act on the current row; the table's context menu offers them.
    for (const char* name : {sn::kTissueMrl, sn::kTissueTmax, sn::kTotalCurve, sn::kProbability,
                             sn::kDeviation, sn::kOpenInResults, sn::kTakeBack, sn::kLeaveAnimalOut,
                             sn::kLeaveTimeOut, sn::kUndoExclusion}) {
        // Each study shown passes here, but the entries need adding only once, so those the table
        // already has are skipped.
        if (auto* action = findChild<QAction*>(name);
            action && !table_->actions().contains(action)) {
            table_->addAction(action);
        }
    }
    refresh_figures();
    fit_table_columns();
    // With the first tissue chosen, the row's commands work without a click. A study without
    // tissues leaves no current row, and chosen_row then refuses.
    if (model_->rowCount() > 0) {
        table_->setCurrentIndex(model_->index(0, 0));
    }
    // Choosing a row has redrawn the curve and the sensitivity at most. The decision picture still
    // has to be drawn, and without rows this call alone puts up the messages for an empty study.
    refresh_pictures();
}

void StudyWindow::fit_table_columns() {
    table_->resizeColumnsToContents();
    // Long headers wrap within a narrower column, and the reasons within what the other columns
    // leave, so that a row's figures and verdicts fit without scrolling sideways.
    const int widest = table_->fontMetrics().horizontalAdvance(QStringLiteral("withdrawal")) + 10;
    QHeaderView* header = table_->horizontalHeader();
    for (int column = 0; column < model_->columnCount(); ++column) {
        // The tests' columns keep their full width. The check relies on LackOfFit to ShapiroWilk
        // being neighbours in the model's column order, so a new column placed between them counts
        // as a test.
        const bool test =
            column >= StudyTableModel::LackOfFit && column <= StudyTableModel::ShapiroWilk;
        if (column != StudyTableModel::Reason && !test) {
            table_->setColumnWidth(column, std::min(table_->columnWidth(column), widest));
        }
    }
    header->setSectionResizeMode(StudyTableModel::Reason, QHeaderView::Stretch);
    header->setMinimumSectionSize(36);
    // The header does not grow for wrapped texts by itself: room for three lines.
    header->setMinimumHeight(3 * header->fontMetrics().lineSpacing() + 8);
    // Row heights come last, since the wrapped texts depend on the widths set above.
    table_->resizeRowsToContents();
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// The width at which every column shows without scrolling sideways, with the vertical scroll bar
// counted whether or not it is showing.
int StudyWindow::table_width_needed() const {
    int width = table_->verticalHeader()->width() + 2 * table_->frameWidth() + 4;
    // The reasons' column is stretched, so its present width says only how much room was left
    // over. The width of a sample text stands for what it needs.
    const int reason =
        table_->fontMetrics().horizontalAdvance(QStringLiteral("no time up to tmax"));
    for (int column = 0; column < model_->columnCount(); ++column) {
        width += column == StudyTableModel::Reason ? reason : table_->columnWidth(column);
    }
    return width + table_->verticalScrollBar()->sizeHint().width();
}

// The height of the header and the first rows, up to most_rows: with 8 tissues and a limit of 6,
// six rows are added. Rows must have been resized to their contents before, or old heights are
// summed.
int StudyWindow::table_height_needed(int most_rows) const {
    // The larger of the actual and the wanted header height is taken, so that a header not yet
    // laid out is not counted too low.
    int height = std::max(table_->horizontalHeader()->height(),
                          table_->horizontalHeader()->sizeHint().height()) +
                 2 * table_->frameWidth() + 4 + table_->horizontalScrollBar()->sizeHint().height();
    const int rows = std::min(model_->rowCount(), most_rows);
    for (int row = 0; row < rows; ++row) {
        height += table_->rowHeight(row);
    }
    return height;
}

// Shares the window's space out anew. It runs on every resize and whenever the pictures are
// refreshed, so borders the user has moved are set again then.
void StudyWindow::fit_splitters() {
    // The table gets the width of its columns, the total curve the rest; every tissue's row is
    // in view (up to six; more scroll, the deciding tissue kept in view).
    auto* middle = static_cast<QSplitter*>(splitter_->widget(1));
    const int width = middle->width();
    // The table gets what it needs, up to a cap that leaves the curve some room. At a width of
    // 1000 the cap is 820, the larger of 820 and 750; at 600 it is 450, the larger of 420 and 450,
    // which leaves the curve 150.
    const int table = std::min(table_width_needed(), std::max(width - 180, width * 3 / 4));
    middle->setSizes({table, std::max(0, width - table)});
    const int total = splitter_->height() - 2 * splitter_->handleWidth();
    // Room for the rows, and for the total curve beside them to be read.
    const int rows = std::max(table_height_needed(6), std::min(220, total * 22 / 100));
    const int rest = std::max(0, total - rows);
    // The picture takes 45 percent of the rest but leaves 230 for the sensitivity, and does not go
    // below 140. A rest of 624 gives 280 and 344; a rest of 250 gives the two minimums, 140 and
    // 120, and the splitter then squeezes the panes to fit.
    const int picture = std::max(140, std::min(rest * 45 / 100, rest - 230));
    splitter_->setSizes({picture, rows, std::max(120, rest - picture)});
    keep_deciding_in_view();
}

// Only scrolls, and leaves the current row alone. Without a deciding tissue, or with its row
// already in view, the table stays where it is.
void StudyWindow::keep_deciding_in_view() {
    if (const auto deciding = model_->analysis().deciding_tissue) {
        table_->scrollTo(model_->index(static_cast<int>(*deciding), 0),
                         QAbstractItemView::EnsureVisible);
    }
}

void StudyWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    fit_splitters();
}

// Shows the current tissue's sensitivity: worked out on the spot for a small tissue, on the thread
// pool for a large one. It is called on each change of row and after each edit.
void StudyWindow::refresh_sensitivity() {
    // Counted up before any return below, so that a job still running is out of date even if this
    // call ends with a message or a small tissue.
    ++sensitivity_generation_;
    const QModelIndex current = table_->currentIndex();
    if (!model_->has_study()) {
        sensitivity_->show_nothing(QString(sm::kNoStudy));
        return;
    }
    if (!current.isValid()) {
        sensitivity_->show_nothing(QString(sm::kSelectATissue));
        return;
    }
    const int row = current.row();
    const study::Study& study = model_->study();
    const QString name = text_of(study.tissues.at(row).name);
    // Up to this many animals the analysis runs here and the window waits for it; the result then
    // needs no slot and no timer.
    if (model_->analysis().tissues.at(row).prepared.animals() <= kAnimalsAnalysedAtOnce) {
        const study::Sensitivity s = study::analyse_sensitivity(study, row);
        sensitivity_->show_sensitivity(s, name, study.time_unit);
        show_influence(study::influence_figures(study, row, s));
        return;
    }
    // A large tissue's hundreds of analyses run beside the window, which stays at the user's
    // command; a later edit or another row makes the result stale, and it is dropped.
    sensitivity_->show_nothing(QString(sm::kWorkingOut).arg(name));
    sensitivity_->influence_picture()->set_message(QString(sm::kWorkingOut).arg(name));
    // Each job has a slot of its own, shared between the job and the window. When pending_ moves
    // to a newer slot, the older job still has a valid place to write its result, which no one
    // then reads.
    auto slot = std::make_shared<SensitivitySlot>();
    slot->generation = sensitivity_generation_;
    // latest_ moves only when a job is queued. It lets waiting jobs give up early; the final
    // decision on a result is the comparison with sensitivity_generation_ in collect_sensitivity.
    latest_->store(sensitivity_generation_);
    pending_ = slot;
    // The capture copies the whole study, although study is a reference here, so the job does not
    // read the model while the user edits it. The window itself is not captured, so it may be
    // closed and destroyed while the job runs.
    QThreadPool::globalInstance()->start([slot, study, row, latest = latest_] {
        // A job that a later edit made stale before it started does no work.
        if (latest->load() != slot->generation) {
            // done is set for an abandoned job too, with the result left empty. A job of
            // generation 7 that starts once 9 is stored ends here.
            const std::lock_guard lock(slot->mutex);
            slot->done = true;
            return;
        }
        // The long work is done before the lock is taken; holding it meanwhile would make the
        // window's timer wait on the mutex and freeze the window.
        auto s = study::analyse_sensitivity(study, row);
        auto f = study::influence_figures(study, row, s);
        // Both results and done are set under one lock, so whoever sees done set finds the figures
        // complete beside the sensitivity.
        const std::lock_guard lock(slot->mutex);
        slot->sensitivity = std::move(s);
        slot->figures = std::move(f);
        slot->done = true;
    });
    poll_->start();
}

// Called by the timer on the window's own thread, the only place where a job's result may touch
// the widgets.
void StudyWindow::collect_sensitivity() {
    if (!pending_) {
        poll_->stop();
        return;
    }
    const std::lock_guard lock(pending_->mutex);
    // Not finished yet: the timer goes on and looks again at its next tick.
    if (!pending_->done) {
        return;
    }
    poll_->stop();
    const QModelIndex current = table_->currentIndex();
    // An equal generation means that neither the row nor the study has changed since the job was
    // queued, so the current row is the job's row and its name may be taken from the table. The
    // test on the sensitivity leaves out a job that gave up.
    if (pending_->generation == sensitivity_generation_ && pending_->sensitivity &&
        current.isValid()) {
        const study::Study& study = model_->study();
        sensitivity_->show_sensitivity(
            *pending_->sensitivity, text_of(study.tissues.at(current.row()).name), study.time_unit);
        show_influence(*pending_->figures);
    }
    pending_.reset();
}

// True from the queueing of a job until its result is collected or dropped, so also for a short
// while after the job has finished.
bool StudyWindow::sensitivity_pending() const {
    return pending_ != nullptr;
}

// The drawing function holds a shared copy of the figures, so it can still be run after the
// caller's own figures are gone, as they are when collect_sensitivity lets its slot go.
void StudyWindow::show_influence(const study::InfluenceFigures& figures) {
    const auto shared = std::make_shared<const study::InfluenceFigures>(figures);
    sensitivity_->influence_picture()->set_drawing(
        [shared](Canvas& canvas) { draw_influence(canvas, *shared); });
}

void StudyWindow::refresh_decision() {
    if (!model_->has_study()) {
        decision_->set_message(QString(sm::kNoStudy));
        return;
    }
    // Worked out once per refresh and kept by the drawing function, so drawing the picture again
    // does not repeat the work or read the model.
    const auto figures = std::make_shared<const study::DecisionFigures>(
        study::decision_figures(model_->study(), model_->analysis()));
    decision_->set_drawing([figures](Canvas& canvas) { draw_decision(canvas, *figures); });
}

void StudyWindow::refresh_curve() {
    const QModelIndex current = table_->currentIndex();
    // Cleared before the early returns, so that a message is not left with the name of the tissue
    // shown before.
    curve_axis_->clear();
    if (!model_->has_study() || !current.isValid()) {
        curve_->set_message(QString(model_->has_study() ? sm::kSelectATissue : sm::kNoStudy));
        return;
    }
    const study::Study& study = model_->study();
    const study::TissueAnalysis& tissue = model_->analysis().tissues.at(current.row());
    // A tissue that could not be computed has no curve; the reason for it takes the picture's
    // place.
    if (!tissue.computed()) {
        curve_->set_message(text_of(tissue.refusal));
        return;
    }
    curve_->set_picture(draw_tissue_plot(PlotPicture::TotalCurve, study, tissue));
    // The drawing titles its axes itself.
    curve_axis_->setText(text_of(study.tissues.at(current.row()).name));
}

// Rebuilds the text of the rules box from the current analysis. Each rule has its tissue in front,
// as in "liver: " and the rule; tissues without rules add no line, and with none at all the
// placeholder shows.
void StudyWindow::refresh_rules() {
    QStringList rules;
    for (const study::TissueAnalysis& tissue : model_->analysis().tissues) {
        for (const std::string& rule : tissue.prepared.rules) {
            rules << text_of(model_->study().tissues.at(tissue.index).name + ": " + rule);
        }
    }
    rules_->setPlainText(rules.join('\n'));
}

// The heights are shared out last, since an edit can change the rows' heights and which tissue
// decides.
void StudyWindow::refresh_pictures() {
    refresh_decision();
    refresh_curve();
    refresh_sensitivity();
    fit_splitters();
}

// Brings the title, the period and the labels into line with the model. It must follow every
// change of path_ or changed_, as neither shows on screen by itself.
void StudyWindow::refresh_figures() {
    const QString name =
        path_.isEmpty() ? QStringLiteral("new study") : QFileInfo(path_).fileName();
    // Qt shows the [*] as an asterisk while the window is marked as modified. The title comes
    // first, because setWindowModified expects the placeholder to be in it.
    setWindowTitle(QStringLiteral("study - %1[*]").arg(name));
    setWindowModified(changed_);
    // Without a study the old deciding tissue and time unit are cleared, or they would stay beside
    // the "no study" message.
    if (!model_->has_study()) {
        period_->setText(QString(sm::kNoStudy));
        deciding_->clear();
        time_unit_->clear();
        return;
    }
    period_->setText(model_->product_period_text());
    deciding_->setText(model_->deciding_tissue_text());
    time_unit_->setText(QStringLiteral("time unit: %1").arg(model_->unit()));
}

// The single answer to an edit, whichever command made it: the model's study_edited signal leads
// here, so the commands below need no refreshing of their own.
void StudyWindow::mark_changed() {
    changed_ = true;
    refresh_figures();
    // The data rules follow every edit (an exclusion is one of them).
    refresh_rules();
    // Before the pictures, because refresh_pictures ends in fit_splitters, which adds up the rows'
    // heights.
    table_->resizeRowsToContents();
    refresh_pictures();
}

void StudyWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Checked when the user comes back to this window: if the Results window meanwhile holds
    // another tissue or nothing, the link is given up and the row's mark removed. Mere edits of
    // the same tissue keep the link.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && opened_ &&
        !results_hold_opened()) {
        opened_.reset();
        model_->set_opened_in_results(std::nullopt);
    }
}

void StudyWindow::refuse(const QString& text) {
    context_.prompts.message(text, QString(messages::kProgramMessageTitle), MessageIcon::Question);
}

// ---- Files

void StudyWindow::open_study() {
    // Asked before the file is chosen. Answering No does not clear changed_, so a user who then
    // cancels the file choice keeps the study and is asked again next time.
    if (!may_leave()) {
        return;
    }
    const QString path = context_.prompts.choose_file(
        FileChoice::Open, QString(sm::kOpenStudyTitle),
        path_.isEmpty() ? QDir::currentPath() : path_, QString(sm::kStudyFilter));
    if (!path.isEmpty()) {
        load_study_file(path);
    }
}

// Reads, checks and shows a study file. It does not ask about unsaved work; the caller has done
// so. On failure it returns false with the study on screen untouched.
bool StudyWindow::load_study_file(const QString& path) {
    const auto bytes = read_file_bytes(path.toStdString(), study::kMaxStudyFileBytes);
    // A file that cannot be read and a text that cannot be parsed end in the same kind of error,
    // so one message below serves both.
    const Expected<study::Study> read =
        bytes ? study::parse_study_text(*bytes)
              : Expected<study::Study>(unexpected(bytes.error().reason));
    if (!read) {
        context_.prompts.message(with_reason(QString(sm::kNotAValidStudyFile), read.error()),
                                 QString(messages::kProgramMessageBlankTitle),
                                 MessageIcon::Question);
        return false;
    }
    // The rules the analysis applies to each tissue, as the reports state them.
    const study::StudyAnalysis analysis = study::analyse_tissues(*read);
    QStringList rules;
    for (const study::TissueAnalysis& tissue : analysis.tissues) {
        for (const std::string& rule : tissue.prepared.rules) {
            rules << text_of(read->tissues.at(tissue.index).name + ": " + rule);
        }
    }
    // What is wrong with the record stays said, and goes on the trail in memory before any edit:
    // an edit's own entry would make the chain whole again and hide it. The file itself changes
    // only when the study is saved.
    const QString findings = record_findings_message(*read);
    rules = record_finding_lines(*read) + rules;
    study::Study noted = *read;
    study::note_record_findings(noted);
    show_study(std::move(noted), path, rules, false);
    stamped_path_ = path;
    // The stamp is made from the very bytes that were parsed. Reading the file again for it could
    // take in another program's later change, and save_study would then write over that change.
    stamp_ = stamp_of(*bytes);
    // The message comes once the study is on screen. The findings do not stop the opening: the
    // method returns true with or without them.
    if (!findings.isEmpty()) {
        context_.prompts.message(QString(sm::kRecordFindings).arg(findings),
                                 QString(messages::kProgramMessageBlankTitle),
                                 MessageIcon::Information);
    }
    return true;
}

void StudyWindow::import_study_csv() {
    if (!may_leave()) {
        return;
    }
    const QString path =
        context_.prompts.choose_file(FileChoice::Open, QString(sm::kImportStudyTitle),
                                     QDir::currentPath(), QString(sm::kCsvFilter));
    if (!path.isEmpty()) {
        import_study_csv_file(path);
    }
}

// Reads the CSV twice around one question to the user. The current study is replaced only in the
// last step, so an error or a cancelled question leaves it as it was.
void StudyWindow::import_study_csv_file(const QString& path) {
    auto cannot_import = [this](const std::string& reason) {
        context_.prompts.message(with_reason(QString(messages::kFileCannotBeImported), reason),
                                 QString(messages::kProgramMessageBlankTitle),
                                 MessageIcon::Question);
    };
    // The same reader and limit as the command line's import: no FIFO waited on, no file of
    // any size read whole.
    const auto bytes = read_file_bytes(path.toStdString(), study::kMaxStudyFileBytes);
    if (!bytes) {
        cannot_import(bytes.error().reason);
        return;
    }
    // A view into bytes without a copy, so bytes must outlive both reads.
    const std::string_view text(*bytes);
    // Read once for what to ask, then again with the answers, which the reader checks against
    // the file (a limit or a time unit the file contradicts is refused).
    study::StudyCsvOptions options;
    options.count_missing_limits = true;
    Expected<study::StudyCsvImport> read = study::read_study_csv(text, options);
    if (!read) {
        cannot_import(read.error());
        return;
    }
    const auto answer = context_.prompts.ask_tissue_mrls(import_question(*read));
    if (!answer) {
        return;
    }
    options = answer_options(*answer);
    read = study::read_study_csv(text, options);
    if (!read) {
        cannot_import(read.error());
        return;
    }
    // Puts the unit conversions behind the entries about what was left out. The position counts on
    // the summary opening with one entry for each item in left_out: with two of them, the
    // conversions start at the third place.
    read->summary.insert(read->summary.begin() + static_cast<std::ptrdiff_t>(read->left_out.size()),
                         answer->conversions.begin(), answer->conversions.end());
    study::Study& study = read->study;
    std::vector<std::pair<std::string, double>> asked;
    for (const ImportTissueAnswer& tissue : answer->tissues) {
        asked.emplace_back(tissue.name, tissue.mrl);
    }
    // Called before the study is moved away below, and after the conversions are in the summary,
    // so that the record gets the whole account of the import.
    record_window_import(study, path, *bytes, asked, read->summary);
    QStringList rules;
    for (const std::string& sentence : read->summary) {
        rules << text_of(sentence);
    }
    // Not saved yet: the study is a change until it is.
    show_study(std::move(study), {}, rules, true);
}

// Returns true only once the file is written. may_leave passes the result on, so a failed or
// cancelled save keeps the window and the study open.
bool StudyWindow::save_study() {
    if (!model_->has_study()) {
        refuse(QString(sm::kNoStudy));
        return false;
    }
    // save_study_as sets path_ and calls back here, and the second call then goes past this test,
    // so the two do not go round in a circle.
    if (path_.isEmpty()) {
        return save_study_as();
    }
    // Locked for the save, and not written over a change another program made since this window
    // read the file.
    const std::string file = path_.toStdString();
    const std::string text = study::study_file_text(model_->study());
    const auto lock = lock_file(file);
    // Three cases: no lock, so the save fails with the lock's reason; the same file as last read
    // or saved, which is replaced only if it still matches the stamp; another path, written
    // outright. A study opened as A and saved as B takes the third way the first time and the
    // second from then on.
    const Expected<void> written = !lock ? Expected<void>(unexpected(lock.error()))
                                   : stamp_ && stamped_path_ == path_
                                       ? replace_unchanged_file(file, *stamp_, text)
                                       : write_file_atomically(file, text);
    if (!written) {
        refuse(with_reason(QString(messages::kFileCouldNotBeSaved), written.error()));
        return false;
    }
    // The stamp follows the text just written; with the old one, the next save would take this
    // window's own change for another program's.
    stamped_path_ = path_;
    stamp_ = stamp_of(text);
    changed_ = false;
    refresh_figures();
    return true;
}

bool StudyWindow::save_study_as() {
    // save_study makes the refusal for a missing study; it tests for the study before the path, so
    // it does not come back here.
    if (!model_->has_study()) {
        return save_study();
    }
    QString path = context_.prompts.choose_file(FileChoice::Save, QString(sm::kSaveStudyTitle),
                                                path_.isEmpty() ? QDir::currentPath() : path_,
                                                QString(sm::kStudyFilter));
    if (path.isEmpty()) {
        return false;
    }
    // The extension is added before the question about replacing, so that the question is about
    // the file that will really be written. An ending in capitals counts as present.
    if (!path.endsWith(QString(sm::kExtension), Qt::CaseInsensitive)) {
        path += QString(sm::kExtension);
    }
    // Saving over the study's own file is no replacing.
    const bool own_file = !path_.isEmpty() && QFileInfo(path) == QFileInfo(path_);
    if (!own_file && !may_replace(context_.prompts, path)) {
        return false;
    }
    // save_study writes to path_, so the new path has to be in place first. If the save fails, the
    // old path comes back and the title with it, and the study stays tied to its former file.
    const QString previous = path_;
    path_ = path;
    if (!save_study()) {
        path_ = previous;
        refresh_figures();
        return false;
    }
    return true;
}

// Offers to take back measurements edited in the Results window before they are lost from sight.
// True means the caller may go on: nothing was changed, the user said No, or the changes were
// taken back.
bool StudyWindow::settle_results_changes() {
    if (!results_changed_opened()) {
        return true;
    }
    // opened_ is sure to hold a value here, since results_changed_opened is false without one.
    const QString tissue = text_of(model_->study().tissues.at(opened_->row).name);
    const MessageAnswer answer = context_.prompts.message(
        QString(sm::kChangedInResults).arg(tissue), QString(messages::kSaveQuestionTitle),
        MessageIcon::Question, MessageButtons::YesNoCancel);
    if (answer == MessageAnswer::Cancel) {
        return false;
    }
    if (answer == MessageAnswer::Yes) {
        // A result that tests true means the model did not take the record; the caller then stops,
        // and the edits stay in the Results window.
        if (model_->take_back(opened_->row, context_.state.data)) {
            return false;
        }
        // The record now agrees with the study, so it becomes the new basis for comparison and the
        // same edits are not asked about twice. After a No it stays as it was, and the question
        // can come again.
        opened_->sent = context_.state.data;
    }
    return true;
}

// The gate before the study is closed or replaced. The Results window comes first because taking
// its changes back edits the study, which the question about saving must then cover.
bool StudyWindow::may_leave() {
    if (!settle_results_changes()) {
        return false;
    }
    if (!changed_ || !model_->has_study()) {
        return true;
    }
    switch (context_.prompts.message(QString(sm::kSaveTheStudy),
                                     QString(messages::kSaveQuestionTitle), MessageIcon::None,
                                     MessageButtons::YesNoCancel)) {
        case MessageAnswer::Yes:
            // A Yes is good only if the save succeeds; otherwise the window stays open.
            return save_study();
        case MessageAnswer::No:
            return true;
        default:
            return false;
    }
}

void StudyWindow::closeEvent(QCloseEvent* event) {
    if (may_leave()) {
        event->accept();
    } else {
        event->ignore();
    }
}

// ---- The row's tissue

std::optional<int> StudyWindow::chosen_row() {
    if (!model_->has_study()) {
        refuse(QString(sm::kNoStudy));
        return std::nullopt;
    }
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid()) {
        refuse(QString(sm::kSelectATissue));
        return std::nullopt;
    }
    return current.row();
}

// The shared course of the MRL and tmax commands: the field gives the number proposed, refusal
// judges what is typed, and set puts it into the model. The pointers to members let both run
// through the same steps.
void StudyWindow::ask_tissue_number(const char* prompt, double study::Tissue::*field,
                                    std::optional<UserMessage> (*refusal)(double),
                                    std::optional<UserMessage> (StudyTableModel::*set)(int,
                                                                                       double)) {
    const std::optional<int> row = chosen_row();
    if (!row) {
        return;
    }
    // An entry that is no number is judged as 0, so the refusal for a zero answers it too.
    const std::optional<double> typed = ask_valid_number(
        context_.prompts,
        {prompt, program_title(), plain_number(model_->study().tissues.at(*row).*field),
         entry_number, [refusal](std::optional<double> v) { return refusal(v.value_or(0)); }});
    // Nothing typed means the question was given up, and the study stays unedited.
    if (typed) {
        (model_->*set)(*row, *typed);
    }
}

void StudyWindow::ask_mrl() {
    ask_tissue_number(messages::kEnterMrl, &study::Tissue::mrl, mrl_refusal,
                      &StudyTableModel::set_mrl);
}

void StudyWindow::ask_tmax() {
    ask_tissue_number(messages::kEnterTmax, &study::Tissue::tmax, tmax_entry_refusal,
                      &StudyTableModel::set_tmax);
}

void StudyWindow::show_plot(PlotPicture kind) {
    const std::optional<int> row = chosen_row();
    if (!row) {
        return;
    }
    const study::TissueAnalysis& tissue = model_->analysis().tissues.at(*row);
    const QString name = text_of(model_->study().tissues.at(*row).name);
    // The tissue's reason is set inside a longer message with its own ending, hence its
    // exclamation marks are taken off first.
    if (!tissue.computed()) {
        refuse(QString(sm::kNoPlots).arg(name, without_exclamations(text_of(tissue.reason))));
        return;
    }
    const QString title =
        QStringLiteral("%1: %2 (%3)").arg(name, plot_picture_name(kind), model_->unit());
    const study::Study& study = model_->study();
    // The drawings title their time axes themselves: nothing is named beside them.
    auto* plot = new StudyPlotWindow(context_, draw_tissue_plot(kind, study, tissue), kind, title,
                                     QString(), path_, this);
    plot->show();
}

// Compares the tissue's name and not its measurements, so a record edited in the Results window
// still counts as the one sent. An empty record does not.
bool StudyWindow::results_hold_opened() const {
    return opened_ && context_.state.data.ntot > 0 &&
           context_.state.data.tissue == opened_->sent.tissue;
}

// sent is a copy of the record as it was when last in step with the study; a difference in the
// measurements is an edit not yet taken back.
bool StudyWindow::results_changed_opened() const {
    return results_hold_opened() && !study::same_measurements(context_.state.data, opened_->sent);
}

void StudyWindow::open_in_results() {
    const std::optional<int> row = chosen_row();
    if (!row) {
        return;
    }
    // The shared record is about to be overwritten, so edits to the tissue opened before are
    // settled first.
    if (!settle_results_changes()) {
        return;
    }
    const CommandOutcome outcome =
        study::open_tissue_in_records(context_.state, model_->study(), *row);
    if (!outcome) {
        show_refusal(context_.prompts, outcome.error());
        return;
    }
    // Copied from the shared record after the command has filled it, and not from the study, so
    // that later comparisons are between two records of the same form.
    opened_ = Opened{*row, context_.state.data};
    model_->set_opened_in_results(*row);
    context_.windows.open(names::kResultsWindow);
    // The old graph and results belong to the record just replaced, so they are cleared before the
    // new data are shown and drawn.
    if (ResultsView* results = context_.windows.results()) {
        results->hide_file_lists();
        results->clear_graph();
        results->show_data_fields();
        results->refresh_dataset_field();
        results->empty_result_fields();
        show_record_change(context_, *outcome, false);
        results->draw_graph();
        results->bring_to_front();
    }
}

void StudyWindow::take_back_from_results() {
    // With nothing opened, the message names the current row's tissue; without a study or a row,
    // chosen_row has already given its own.
    if (!opened_) {
        if (const std::optional<int> row = chosen_row()) {
            refuse(QString(sm::kNotOpenedInResults)
                       .arg(text_of(model_->study().tissues.at(*row).name)));
        }
        return;
    }
    const QString tissue = text_of(model_->study().tissues.at(opened_->row).name);
    // The Results window has since taken in another record; taking that back would put a different
    // tissue's measurements into this row.
    if (!results_hold_opened()) {
        refuse(QString(sm::kNotInResults).arg(tissue));
        return;
    }
    if (context_.prompts.message(QString(sm::kTakeBackQuestion).arg(tissue),
                                 QString(messages::kProgramMessageTitle), MessageIcon::Question,
                                 MessageButtons::YesNo) != MessageAnswer::Yes) {
        return;
    }
    // opened_ is kept after a successful return, so the user may go on editing and take the tissue
    // back again; only the basis for comparison moves.
    if (!model_->take_back(opened_->row, context_.state.data)) {
        opened_->sent = context_.state.data;
    }
}

// ---- The assessor's exclusions

std::optional<QString> StudyWindow::ask_reason(const QString& what) {
    const QString reason =
        context_.prompts.ask(QString(sm::kReasonFor).arg(what), program_title(), QString());
    if (reason.trimmed().isEmpty()) {
        // The input box gives no reason for OK on an empty text and for Cancel alike.
        refuse(QStringLiteral("give a reason for leaving %1 out!!!").arg(what));
        return std::nullopt;
    }
    return reason;
}

void StudyWindow::leave_animal_out() {
    const std::optional<int> row = chosen_row();
    if (!row) {
        return;
    }
    const study::Tissue& tissue = model_->study().tissues.at(*row);
    // The animal chosen in the outlier table, which lists every animal, is proposed.
    QString proposed = sensitivity_->chosen_animal();
    // With no animal chosen, the tissue's first sample is proposed; a tissue without samples
    // proposes nothing.
    if (proposed.isEmpty() && !tissue.samples.empty()) {
        proposed = text_of(tissue.samples.front().animal);
    }
    const QString animal = context_.prompts
                               .ask(QString(sm::kAnimalToLeaveOut).arg(text_of(tissue.name)),
                                    program_title(), proposed)
                               .trimmed();
    if (animal.isEmpty()) {
        return;
    }
    // Tested before a reason is asked, so the user does not write one for an exclusion that cannot
    // be made.
    if (const auto why =
            study::animal_exclusion_refusal(model_->study(), *row, animal.toStdString())) {
        show_refusal(context_.prompts, *why);
        return;
    }
    // An animal assayed more than once may keep its other assays.
    const auto sample =
        std::find_if(tissue.samples.begin(), tissue.samples.end(),
                     [&](const study::Sample& s) { return s.animal == animal.toStdString(); });
    if (sample != tissue.samples.end() && sample->assays.size() > 1) {
        const QString typed =
            context_.prompts
                .ask(QString(sm::kAssayToLeaveOut).arg(animal).arg(sample->assays.size()),
                     program_title(), QString())
                .trimmed();
        // An empty answer falls through to leaving out the whole animal, which still needs a
        // reason below.
        if (!typed.isEmpty()) {
            const double number = entry_number(typed).value_or(0);
            // "2" gives 2, while "2.5", "0" and a word give 0, which stands for no valid assay.
            // The range is tested before the cast because converting a double too large for an int
            // is undefined.
            const int assay =
                number >= 1 && number <= study::kMaxAssaysPerAnimal && number == std::floor(number)
                    ? static_cast<int>(number)
                    : 0;
            const QString what = QStringLiteral("animal %1, assay %2").arg(animal, typed);
            if (assay == 0) {
                refuse(QStringLiteral("%1 has no %2!!!").arg(text_of(tissue.name), what));
                return;
            }
            if (const auto reason = ask_reason(what)) {
                model_->exclude_assay(*row, animal, assay, *reason,
                                      QDate::currentDate().toString(Qt::ISODate));
            }
            return;
        }
    }
    if (const auto reason = ask_reason(QStringLiteral("animal %1").arg(animal))) {
        model_->exclude_animal(*row, animal, *reason, QDate::currentDate().toString(Qt::ISODate));
    }
}

void StudyWindow::leave_time_out() {
    const std::optional<int> row = chosen_row();
    if (!row) {
        return;
    }
    const study::Study& study = model_->study();
    const study::Tissue& tissue = study.tissues.at(*row);
    std::vector<double> times;
    for (const study::Sample& sample : tissue.samples) {
        // Each time is listed once, however many animals share it: samples at 24, 6 and 24 give
        // the choices 6 and 24 after the sort.
        if (std::find(times.begin(), times.end(), sample.time) == times.end()) {
            times.push_back(sample.time);
        }
    }
    std::sort(times.begin(), times.end());
    QStringList choices;
    for (double time : times) {
        choices << plain_number(time);
    }
    const QString typed =
        context_.prompts
            .ask(QString(sm::kTimeToLeaveOut)
                     .arg(text_of(tissue.name),
                          choices.join(QStringLiteral(", ")) + QLatin1Char(' ') +
                              QString::fromLatin1(study::unit_name(study.time_unit))),
                 program_title(), choices.isEmpty() ? QString() : choices.front())
            .trimmed();
    if (typed.isEmpty()) {
        return;
    }
    const std::optional<double> time = entry_number(typed);
    // A text that is no number is refused here, with the text as typed; a number that cannot be
    // left out gets its refusal from the next test.
    if (!time) {
        refuse(QStringLiteral("%1 holds no time point %2!!!").arg(text_of(tissue.name), typed));
        return;
    }
    if (const auto why = study::time_exclusion_refusal(study, *row, *time)) {
        show_refusal(context_.prompts, *why);
        return;
    }
    const QString what = QStringLiteral("time point %1")
                             .arg(text_of(study::time_point_text(*time, study.time_unit)));
    if (const auto reason = ask_reason(what)) {
        model_->exclude_time(*row, *time, *reason, QDate::currentDate().toString(Qt::ISODate));
    }
}

// Lists the tissue's exclusions by number and takes one of them back. Like an exclusion, this
// needs a reason.
void StudyWindow::undo_exclusion() {
    const std::optional<int> row = chosen_row();
    if (!row) {
        return;
    }
    const study::Study& study = model_->study();
    const study::Tissue& tissue = study.tissues.at(*row);
    if (tissue.exclusions.empty()) {
        refuse(QString(sm::kNoExclusionsToUndo).arg(text_of(tissue.name)));
        return;
    }
    QStringList list;
    for (std::size_t i = 0; i < tissue.exclusions.size(); ++i) {
        const study::Exclusion& e = tissue.exclusions[i];
        const std::string what = study::exclusion_text(e, study.time_unit);
        // The three texts go in with a single arg call, so a reason that happens to contain "%3"
        // is not itself filled in. The list counts from 1, the index in the study from 0.
        list << QStringLiteral("%1: %2: %3 (%4)")
                    .arg(i + 1)
                    .arg(text_of(what), text_of(e.reason), text_of(e.date));
    }
    const QString typed =
        context_.prompts
            .ask(QString(sm::kExclusionToUndo).arg(text_of(tissue.name), list.join('\n')),
                 program_title(), QStringLiteral("1"))
            .trimmed();
    if (typed.isEmpty()) {
        return;
    }
    // A text that is no exclusion's number asks for one that is none: the command refuses it.
    const double number = entry_number(typed).value_or(0);
    const auto count = static_cast<double>(tissue.exclusions.size());
    // With three exclusions, "2" gives index 1, while "0", "4", "1.5" and a word give 3, one past
    // the end. The range is tested before the cast, so a negative number cannot become a huge
    // index.
    const std::size_t index = number >= 1 && number <= count && number == std::floor(number)
                                  ? static_cast<std::size_t>(number) - 1
                                  : tissue.exclusions.size();
    if (index >= tissue.exclusions.size()) {
        model_->include_exclusion(*row, index, QString());
        return;
    }
    const study::Exclusion& e = tissue.exclusions[index];
    // The wording is copied into a text of its own here, as the exclusion it describes is in the
    // list the last step edits.
    const QString what = text_of(study::exclusion_text(e, study.time_unit));
    const QString reason = context_.prompts.ask(QString(sm::kReasonForTakingBack).arg(what),
                                                program_title(), QString());
    if (reason.trimmed().isEmpty()) {
        refuse(QString(sm::kNoReasonForTakingBack).arg(what));
        return;
    }
    model_->include_exclusion(*row, index, reason);
}

// ---- The study report

void StudyWindow::print_study_report() {
    if (!model_->has_study()) {
        return;
    }
    if (changed_ || path_.isEmpty()) {
        refuse(QString(sm::kSaveBeforeReport));
        return;
    }
    PrintCommands(context_).print_study_report(path_);
}

}  // namespace dalcor
