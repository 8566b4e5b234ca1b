/*
 * Builds the Results window, shows the application's shared records in it and turns menu choices
 * into commands on those records. The constructor makes the controls first, then the menus, then
 * fixes the size and attaches the activation watcher that redraws the graph. The text boxes sit in
 * one table keyed by box name, through which they are written, emptied and greyed. A change of
 * setting goes to a command on the shared state, and its outcome goes on to show_record_change.
 * "Analyse" works on the same state, so texts and graph can be made again from the records.
 */
#include "ui/shell/resultswindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QShowEvent>
#include <cmath>
#include <limits>

#include "analysis/run.h"
#include "data/commands/settingcommands.h"
#include "data/limits.h"
#include "data/messages.h"
#include "data/numbertext.h"
#include "graphics/resultsgraph.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/windowmessages.h"

#include "graphics/colours.h"
#include "ui/datasets/csvcommands.h"
#include "ui/datasets/filecommands.h"
#include "ui/framework/activationwatcher.h"
#include "ui/framework/boxtext.h"
#include "ui/framework/fonts.h"
#include "ui/framework/numberentry.h"
#include "ui/framework/printcommands.h"
#include "ui/framework/prompts.h"
#include "ui/framework/recordchanges.h"
#include "ui/framework/stalelook.h"
#include "ui/framework/twips.h"
#include "ui/framework/windowregistry.h"
#include "ui/plots/drawingsurface.h"
#include "ui/plots/plotwindow.h"
#include "ui/shell/helpmenu.h"
#include "ui/study/studyentry.h"
#include "ui/study/studytexts.h"
#include "ui/summary/summarywindow.h"

namespace dalcor {

namespace {

// Lengths in the layout are twips, 1440 to the inch, and go through the twips helpers before they
// reach Qt. At 15 twips to a pixel the client area is 629 by 429.
constexpr double kClientWidth = 9435;
constexpr double kClientHeight = 6435;
constexpr double kFieldHeight = 225;
constexpr double kLabelGap = 60;
// Left edges of the two columns of boxes. The left column ends at 960 + 1320 = 2280, which leaves
// 840 twips before 3120 for the middle labels.
constexpr double kLeftBox = 960, kMiddleBox = 3120, kColumnWidth = 1320;
// The step is 15 more than the field height, so neighbouring boxes do not touch. Eight rows put
// the last top at 4440 + 7 * 240 = 6120 and its bottom at 6345, inside the client height of 6435;
// a ninth would not fit.
constexpr double kFirstRow = 4440, kRowStep = 240;

const QString kStaleTip = QString(messages::kStaleResultsTip);
// What a number beyond the double range stands for in a check: above every bound.
constexpr double kBeyondRange = std::numeric_limits<double>::infinity();

// The records hold std::string and Qt reads it as UTF-8 here.
QString text_of(const std::string& text) {
    return QString::fromStdString(text);
}

// number_text without its leading blank: the default answers of "Cmax", "tmax" and "factor".
QString plain_number_text(double value) {
    return text_of(number_text(value)).trimmed();
}

// The file-name part of a path: the text after its last "/" or "\".
QString file_name_part(const std::string& path) {
    const QString text = text_of(path);
    // lastIndexOf gives -1 for a missing separator, so a bare name is cut at 0 and comes back
    // whole. For "C:\sets\a.dat" the results are -1 and 7, and the text from 8 on is "a.dat".
    const qsizetype cut = std::max(text.lastIndexOf('/'), text.lastIndexOf('\\'));
    return text.mid(cut + 1);
}

}  // namespace

ResultsWindow::ResultsWindow(AppContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context) {
    setObjectName(names::kResultsWindow);
    setWindowTitle("results ");
    setFont(sans_serif_font(8.25, true));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, kWindowGrey);
    setPalette(grey);

    auto* client = new QWidget(this);
    client->setFixedSize(twips_size(kClientWidth, kClientHeight));
    client->setAutoFillBackground(true);
    setCentralWidget(client);
    build_controls(client);
    build_menus();
    add_help_menu(menuBar(), context_);
    use_bar_font_in_menus(menuBar());
    // The size hint takes in the client area and the menu bar, so both must be complete before the
    // window is fixed to it.
    setFixedSize(sizeHint());

    // The callback draws on picture_, which build_controls has made by now.
    watcher_ = new ActivationWatcher(this, [this] { redraw_if_loaded(); });

    // Of the text boxes only FACTOR: is filled at the start; the others stay empty until one of
    // the show or set methods writes them.
    set_field(names::kText9, text_of(number_text(context_.state.settings.factor)));
    const StateFlags& flags = context_.state.flags;
    // A window built when a data set is already in memory shows its graph at once instead of
    // waiting for an activation.
    if (!flags.start_state && flags.file_loaded == FileLoaded::Once) {
        draw_graph();
    }
}

void ResultsWindow::build_controls(QWidget* client) {
    // The graph's surface comes before the lists because hide_file_lists hands the focus to it.
    picture_ = new DrawingSurface(client);
    picture_->setObjectName(names::kPicture1);
    picture_->setGeometry(twips_rect(480, 240, 6255, 3975));
    picture_->canvas().set_text_font(sans_serif_font(8.25, true));

    drive_list_ = new QComboBox(client);
    drive_list_->setObjectName(names::kDrive1);
    drive_list_->move(twips_to_pixels(6960), twips_to_pixels(240));
    drive_list_->setFixedWidth(twips_to_pixels(2295));
    folder_list_ = new QListWidget(client);
    folder_list_->setObjectName(names::kDir1);
    folder_list_->setGeometry(twips_rect(6960, 600, 2295, 1155));
    file_list_ = new QListWidget(client);
    file_list_->setObjectName(names::kFile1);
    file_list_->setGeometry(twips_rect(6960, 1920, 2295, 2175));
    file_list_->setFont(sans_serif_font(8.25, false));
    // Needs all three lists and picture_ to exist. A child hidden explicitly stays hidden when Qt
    // shows its parent, so the lists do not appear with the window.
    hide_file_lists();

    option95_ = new QRadioButton("95%", client);
    option95_->setObjectName(names::kOption1);
    option95_->setGeometry(twips_rect(4920, 4560, 1095, 255));
    // Checked before any handler is attached, so building the window changes no percentile in the
    // records.
    option95_->setChecked(true);
    // A mouse click can reach set_percentile twice, first through the focus and then through
    // "clicked"; both calls pass the same value.
    option95_->installEventFilter(this);
    connect(option95_, &QRadioButton::clicked, this, [this] { set_percentile(Percentile::P95); });
    // Both buttons have the same parent, so Qt's auto-exclusion unchecks one when the other is
    // checked. That is why other methods set only the button they want.
    option99_ = new QRadioButton("99%", client);
    option99_->setObjectName(names::kOption2);
    option99_->setGeometry(twips_rect(4920, 4920, 1095, 255));
    // No event filter here: "99%" acts on "clicked" alone, and receiving the focus does not by
    // itself select it.
    connect(option99_, &QRadioButton::clicked, this, [this] { set_percentile(Percentile::P99); });

    struct Row {
        const char* left_label;
        const char* left_box;
        const char* middle_label;
        const char* middle_box;
    };
    // Each row holds two label and box pairs, from top to bottom as on screen. The box numbers do
    // not follow the position: Text9 stands below Text16.
    static const Row rows[] = {
        {"EXP NO:", names::kText10, "SSTOT:", names::kText1},
        {"DATE:", names::kText11, "SSPE:", names::kText2},
        {"SPECIES:", names::kText12, "SSREG:", names::kText3},
        {"TISSUE:", names::kText13, "SSLOF:", names::kText4},
        {"NTOT:", names::kText14, "ICPT:", names::kText5},
        {"GTOT:", names::kText15, "CORR:", names::kText6},
        {"MRL:", names::kText16, "SLOPE:", names::kText7},
        {"FACTOR:", names::kText9, "SXY:", names::kText8},
    };
    double top = kFirstRow;
    for (const Row& row : rows) {
        // The width leaves one gap on either side: 960 - 120 = 840, so the label runs from 60 to
        // 900 and its box starts at 960.
        add_label(client, row.left_label, kLeftBox, top, kLeftBox - 2 * kLabelGap);
        add_field(client, row.left_box, kLeftBox, top, kColumnWidth);
        // What remains between the columns, less two gaps: 3120 - 960 - 1320 - 120 = 720. The
        // label runs from 2340 to 3060, clear of the left box that ends at 2280.
        add_label(client, row.middle_label, kMiddleBox, top,
                  kMiddleBox - kLeftBox - kColumnWidth - 2 * kLabelGap);
        add_field(client, row.middle_box, kMiddleBox, top, kColumnWidth);
        top += kRowStep;
    }

    // The number subtracted from the box's edge is where the label starts: 7800 - 6840 - 60 = 900
    // wide, from 6840 to 7740. "QV" is worked out the same way from 7200.
    add_label(client, "DataSet", 7800, 4680, 7800 - 6840 - kLabelGap);
    add_field(client, names::kText18, 7800, 4680, 1575)->setAlignment(Qt::AlignCenter);
    add_label(client, "QV  ", 7800, 4920, 7800 - 7200 - kLabelGap);
    add_field(client, names::kText17, 7800, 4920, 1575);

    struct Test {
        const char* label;
        const char* value_box;
        const char* level_box;
        double top;
    };
    // The names are listed and not counted up, because COCHRAN-TEST has its value in Text22 and
    // its level in Text21, while in the other rows the value box has the lower number.
    static const Test tests[] = {{"F-TEST", names::kText19, names::kText20, 5400},
                                 {"COCHRAN-TEST", names::kText22, names::kText21, 5640},
                                 {"BARTLETT-TEST", names::kText23, names::kText24, 5880},
                                 {"SHAP/WILK-TEST", names::kText25, names::kText26, 6120}};
    for (const Test& test : tests) {
        add_label(client, test.label, 6240, test.top, 1500);
        add_field(client, test.value_box, 6240, test.top, 1455);
        add_field(client, test.level_box, 7800, test.top, 1575);
    }
}

QLineEdit* ResultsWindow::add_field(QWidget* client, const QString& name, double left, double top,
                                    double width) {
    auto* box = new QLineEdit(client);
    box->setObjectName(name);
    box->setGeometry(twips_rect(left, top, width, kFieldHeight));
    box->setFrame(false);
    // A disabled box takes neither typing nor focus, so its text changes only through the program.
    box->setEnabled(false);
    box->setTextMargins(2, 0, 2, 0);
    // Display fields: white, and readable although disabled.
    QPalette colours = box->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, Qt::white);
        colours.setColor(group, QPalette::Text, Qt::black);
    }
    box->setPalette(colours);
    // The table is how every later write finds the box. A name added twice would replace the first
    // entry and leave that box on screen but out of reach.
    fields_.insert(name, box);
    return box;
}

// `right` is the left edge of the box that the label stands before, not the label's own edge; the
// label ends kLabelGap short of it.
void ResultsWindow::add_label(QWidget* client, const QString& text, double right, double top,
                              double width) {
    auto* label = new QLabel(text, client);
    label->setFont(sans_serif_font(8.25, false));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setGeometry(twips_rect(right - kLabelGap - width, top, width, kFieldHeight));
}

QAction* ResultsWindow::add_entry(QMenu* menu, const QString& name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

void ResultsWindow::build_menus() {
    QMenuBar* bar = menuBar();
    auto add_menu = [&](const QString& name, const QString& caption) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(name);
        return menu;
    };
    // Builds a FileCommands for each use. The connections below copy this lambda, since they
    // outlive build_menus; a reference to it would dangle.
    auto files = [this] { return FileCommands(context_); };

    QMenu* file = add_menu(names::kFileMenu, "File");
    connect(add_entry(file, names::kNewFile, "new file"), &QAction::triggered, this,
            [files] { files().new_file(); });
    connect(add_entry(file, names::kOpenFile, "open file"), &QAction::triggered, this,
            [files] { files().open_file(); });
    connect(add_entry(file, names::kShowRawData, "show/change raw data"), &QAction::triggered, this,
            [this] { open_data_window(names::kRawDataWindow); });
    connect(add_entry(file, names::kShowCorrectedData, "show corrected data"), &QAction::triggered,
            this, [this] { open_data_window(names::kCorrectedDataWindow); });
    connect(add_entry(file, names::kSaveFile, "save file"), &QAction::triggered, this,
            [files] { files().save_file(); });
    connect(add_entry(file, names::kSaveFileAs, "save file as..."), &QAction::triggered, this,
            [files] { files().save_file_as(); });
    connect(add_entry(file, names::kImportCsv, "import CSV..."), &QAction::triggered, this,
            [this] { CsvCommands(context_).import_csv(); });
    connect(add_entry(file, names::kExportCsv, "export CSV..."), &QAction::triggered, this,
            [this] { CsvCommands(context_).export_csv(); });
    connect(add_entry(file, study_names::kOpenStudy, "open study..."), &QAction::triggered, this,
            [this] { open_study(context_); });
    connect(add_entry(file, study_names::kImportStudyCsv, "import study CSV..."),
            &QAction::triggered, this, [this] { import_study_csv(context_); });
    // Goes through the window registry, so that "Exit" is not limited to this window.
    connect(add_entry(file, names::kExit, "Exit"), &QAction::triggered, this,
            [this] { context_.windows.close_all(); });

    QMenu* print = add_menu(names::kPrintMenu, "Print");
    connect(add_entry(print, names::kPrintSetup, "print setup"), &QAction::triggered, this,
            [this] { PrintCommands(context_, this).print_setup(this); });
    connect(add_entry(print, names::kPrintFile, "print file"), &QAction::triggered, this,
            [this] { PrintCommands(context_, this).print_file(); });
    connect(add_entry(print, names::kPrintReport, "print report"), &QAction::triggered, this,
            [this] { PrintCommands(context_, this).print_report(); });
    connect(add_entry(print, names::kPrintAssessment, "print assessment report"),
            &QAction::triggered, this,
            [this] { PrintCommands(context_, this).print_assessment(); });

    QMenu* set = add_menu(names::kSetMenu, "Set");
    connect(add_entry(set, names::kSetCmax, "Cmax"), &QAction::triggered, this,
            &ResultsWindow::set_log_cmax);
    connect(add_entry(set, names::kSetTmax, "tmax"), &QAction::triggered, this,
            &ResultsWindow::set_tmax);
    connect(add_entry(set, names::kSetMrl, "MRL"), &QAction::triggered, this,
            &ResultsWindow::set_mrl);
    connect(add_entry(set, names::kSetFactor, "factor"), &QAction::triggered, this,
            &ResultsWindow::set_factor);

    // An action placed directly on the bar, with no menu under it, so one click starts the run.
    QAction* analyse = bar->addAction("Analyse");
    analyse->setObjectName(names::kAnalyse);
    connect(analyse, &QAction::triggered, this, &ResultsWindow::analyse);

    // Each entry passes a window name and a ShownWindow. The second decides whether the window is
    // refused and the first which one opens, so the two must name the same window.
    QMenu* show = add_menu(names::kShowMenu, "Show");
    connect(add_entry(show, names::kShowProbabilityPlot, "probability plot"), &QAction::triggered,
            this, [this] { show_plot(names::kProbabilityPlot, ShownWindow::ProbabilityPlot); });
    connect(add_entry(show, names::kShowDeviationPlot, "deviation plot"), &QAction::triggered, this,
            [this] { show_plot(names::kDeviationPlot, ShownWindow::DeviationPlot); });
    connect(add_entry(show, names::kShowTotalPlot, "total plot"), &QAction::triggered, this,
            [this] { show_plot(names::kTotalCurvePlot, ShownWindow::TotalCurvePlot); });
    connect(add_entry(show, names::kShowSummary, "summary"), &QAction::triggered, this,
            [this] { show_plot(names::kSummaryWindow, ShownWindow::Summary); });
}

void ResultsWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Show events come again after a hide, so the flag limits the centring to the first one and
    // keeps the place to which the user has moved the window.
    if (!centred_) {
        centred_ = true;
        centre_on_screen(this);
    }
}

void ResultsWindow::closeEvent(QCloseEvent* event) {
    // The plots and the summary show this window's run, and their "Back" leads here.
    close_run_windows(context_);
    QMainWindow::closeEvent(event);
}

bool ResultsWindow::eventFilter(QObject* object, QEvent* event) {
    // "95%" takes effect when it receives the focus, by click or by keyboard. Focus that only
    // comes back with the window (after a message or input box, a menu or another window) is no
    // choice of the user and must not clear the results.
    if (object == option95_ && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The Tab key, a click and Qt::OtherFocusReason all pass this test, so code that moves the
        // focus to "95%" counts as a choice too.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            reason != Qt::MenuBarFocusReason) {
            set_percentile(Percentile::P95);
        }
    }
    // The event is passed on and not consumed, so the button still handles its focus as usual.
    return QMainWindow::eventFilter(object, event);
}

void ResultsWindow::set_percentile(Percentile percentile) {
    // The dalcor:: prefix is needed: inside the class the member of the same name hides the free
    // function. The setters of the Set menu need it for the same reason.
    show_record_change(context_, change_of(dalcor::set_percentile(context_.state, percentile)));
}

// ---- fields

void ResultsWindow::set_field(const QString& box, const QString& text) {
    // An unknown box name gives a null pointer and the write is dropped without a message.
    QLineEdit* field = fields_.value(box);
    if (!field) {
        return;
    }
    // The text passed in is ignored for this box; what it shows comes from the path in the
    // records.
    if (box == QLatin1String(names::kText18)) {
        show_box_text(field, file_name_part(context_.state.data.path));
    } else if (box == QLatin1String(names::kText17) && !text.isEmpty()) {
        // A non-empty text serves only as the signal to show something. The number is taken from
        // the results in the state, so these must be up to date before the call.
        show_box_text(field, text_of(withdrawal_time_text(context_.state.results)));
    } else {
        show_box_text(field, text);
    }
}

QString ResultsWindow::field(const QString& box) const {
    const QLineEdit* field = fields_.value(box);
    // An unknown name and an empty field both give an empty text, so a caller cannot tell them
    // apart.
    return field ? field->text() : QString();
}

void ResultsWindow::show_data_fields() {
    const DataSet& data = context_.state.data;
    set_field(names::kText10, text_of(data.exp_no));
    set_field(names::kText11, text_of(data.exp_date));
    set_field(names::kText12, text_of(data.species));
    set_field(names::kText13, text_of(data.tissue));
    show_counts();
}

void ResultsWindow::show_counts() {
    set_field(names::kText14, text_of(whole_text(context_.state.data.ntot)));
    set_field(names::kText15, text_of(whole_text(context_.state.data.gtot)));
}

void ResultsWindow::show_settings() {
    const AnalysisSettings& settings = context_.state.settings;
    // Zero or less counts as no MRL and leaves the box empty instead of showing a 0.
    set_field(names::kText16, settings.mrl > 0 ? text_of(number_text(settings.mrl)) : QString());
    set_field(names::kText9, text_of(number_text(settings.factor)));
    // setChecked emits no "clicked": the percentile in effect stays as it is.
    (settings.percentile == Percentile::P99 ? option99_ : option95_)->setChecked(true);
}

void ResultsWindow::empty_result_fields() {
    for (const ResultBox box : kResultBoxes) {
        set_field(result_box_name(box), QString());
    }
    set_field(names::kText17, QString());
    // Comes after the texts are gone, because the tooltip depends on whether a box holds text.
    show_staleness();
}

void ResultsWindow::refresh_dataset_field() {
    // The empty text does not clear the box: set_field puts the file name from the records there.
    set_field(names::kText18, QString());
}

void ResultsWindow::show_staleness() {
    // One answer for all the boxes: they turn grey or black together, even where a changed setting
    // would affect only some of the figures.
    const bool stale = !results_match(context_.state, ResultBasis::Everything);
    QStringList boxes{names::kText17};
    for (const ResultBox box : kResultBoxes) {
        boxes << QString::fromLatin1(result_box_name(box));
    }
    for (const QString& box : boxes) {
        // Used without a null test, so a box must have been built for each name in kResultBoxes. A
        // new entry there needs a field in build_controls as well.
        QLineEdit* field = fields_.value(box);
        QPalette colours = field->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            // The boxes are disabled, so the Disabled group is the one seen; the other two are
            // kept equal to it.
            colours.setColor(group, QPalette::Text, stale ? kStaleText : QColor(Qt::black));
        }
        field->setPalette(colours);
        field->setToolTip(stale && !field->text().isEmpty() ? kStaleTip : QString());
    }
    show_summary_staleness(context_);
}

void ResultsWindow::rebuild() {
    // Writes to the boxes directly, because set_field would put the file name back into Text18
    // instead of emptying it.
    for (QLineEdit* field : std::as_const(fields_)) {
        show_box_text(field, QString());
    }
    set_field(names::kText9, text_of(number_text(context_.state.settings.factor)));
    option95_->setChecked(true);
    // The selected "95%" and the percentile in effect always agree.
    if (context_.state.settings.percentile != Percentile::P95) {
        // Checking the button above emits no "clicked", so the records have to be changed here.
        // With 95% already in effect no command runs.
        set_percentile(Percentile::P95);
    }
    drive_list_->clear();
    folder_list_->clear();
    file_list_->clear();
    hide_file_lists();
    // Cleared whatever the flags say, so no earlier graph stays behind when the test below fails.
    clear_graph();
    const StateFlags& flags = context_.state.flags;
    if (!flags.start_state && flags.file_loaded == FileLoaded::Once) {
        draw_graph();
    }
}

void ResultsWindow::show_file_lists() {
    drive_list_->show();
    folder_list_->show();
    file_list_->show();
}

void ResultsWindow::hide_file_lists() {
    // A hidden list would hand its focus on to the next control, "95%", which takes a focus as
    // the user's choice: the graph takes it instead.
    for (QWidget* list : {static_cast<QWidget*>(drive_list_), static_cast<QWidget*>(folder_list_),
                          static_cast<QWidget*>(file_list_)}) {
        if (list->hasFocus()) {
            picture_->setFocus(Qt::OtherFocusReason);
        }
    }
    drive_list_->hide();
    folder_list_->hide();
    file_list_->hide();
}

// ---- graph

void ResultsWindow::clear_graph() {
    picture_->canvas().clear();
}

void ResultsWindow::draw_graph() {
    // The graph object lives for this one drawing and reads the state as it is now. The canvas is
    // not cleared here; redraw_if_loaded and rebuild do that before they call.
    ResultsGraph(context_.state, picture_->canvas()).draw_results_graph();
}

void ResultsWindow::redraw_if_loaded() {
    const StateFlags& flags = context_.state.flags;
    // Without a loaded data set the canvas is left as it is, not even cleared.
    if (!flags.start_state && flags.file_loaded == FileLoaded::Once) {
        clear_graph();
        draw_graph();
    }
}

void ResultsWindow::bring_to_front() {
    show();
    raise();
    activateWindow();
    // Coming to the front from another window is an activation after another window; the
    // activation event that follows (where the platform sends one) is then no change.
    watcher_->mark_active(this);
    // Called directly because the platform may send no activation event. Where it does send one,
    // mark_active above keeps it from causing a second redraw.
    redraw_if_loaded();
}

// ---- Set menu

void ResultsWindow::set_log_cmax() {
    const AnalysisSettings& settings = context_.state.settings;
    // A stored 0 means that nothing has been entered yet and gives an empty default answer.
    // Without a result from the prompt the setting stays as it was. This entry is read with
    // locale_number, the other three with entry_number.
    const std::optional<double> typed = ask_valid_number(
        context_.prompts,
        {messages::kEnterLogCmax, program_title(),
         settings.log_cmax == 0 ? QString() : text_of(whole_text(settings.log_cmax)), locale_number,
         log_cmax_refusal, false});
    if (typed) {
        show_record_change(context_, change_of(dalcor::set_log_cmax(context_.state, *typed)));
    }
}

void ResultsWindow::set_tmax() {
    // An entry that gives no number is checked as infinity, so it meets the rule for values that
    // are too large. MRL and factor check such an entry as 0 instead.
    const std::optional<double> v = ask_valid_number(
        context_.prompts,
        {messages::kEnterTmax, program_title(), plain_number_text(context_.state.settings.tmax),
         entry_number,
         [](std::optional<double> t) { return tmax_entry_refusal(t.value_or(kBeyondRange)); }});
    if (v) {
        show_record_change(context_, change_of(dalcor::set_tmax(context_.state, *v)));
    }
}

void ResultsWindow::set_mrl() {
    // Changes the records before the question is asked, and the change is shown even if no number
    // follows. The default answer below is read after it.
    show_record_change(context_, change_of(start_mrl_entry(context_.state)));
    const std::optional<double> v = ask_valid_number(
        context_.prompts,
        {messages::kEnterMrl, program_title(), text_of(number_text(context_.state.settings.mrl)),
         entry_number, [](std::optional<double> mrl) { return mrl_refusal(mrl.value_or(0)); }});
    if (!v) {
        return;
    }
    const CommandOutcome outcome = dalcor::set_mrl(context_.state, *v);
    // Written from the records and not from the typed number, so the box shows what the command
    // left there. It comes before show_record_change, which then works with the field up to date.
    set_field(names::kText16, text_of(number_text(context_.state.settings.mrl)));
    show_record_change(context_, change_of(outcome));
}

void ResultsWindow::set_factor() {
    // The default answer has no leading blank, unlike the one for MRL, which is passed just as
    // number_text makes it.
    const std::optional<double> v = ask_valid_number(
        context_.prompts,
        {messages::kEnterFactor, program_title(), plain_number_text(context_.state.settings.factor),
         entry_number,
         [](std::optional<double> factor) { return factor_refusal(factor.value_or(0)); }});
    if (!v) {
        return;
    }
    const CommandOutcome outcome = dalcor::set_factor(context_.state, *v);
    set_field(names::kText9, text_of(number_text(context_.state.settings.factor)));
    show_record_change(context_, change_of(outcome));
}

// ---- Analyse, data windows and plots

void ResultsWindow::analyse() {
    // The run works on the shared state first; everything after it only brings the window into
    // line with the outcome.
    const RunOutcome outcome = run_analysis(context_.state);
    // The old graph, the probability plot and the old figures go before any message appears, so a
    // run that ends without new results leaves none of them in view. Text17 is not emptied here.
    if (outcome.recomputing()) {
        clear_graph();
        context_.windows.close(names::kProbabilityPlot);
        for (const ResultBox box : kResultBoxes) {
            set_field(result_box_name(box), QString());
        }
    }
    if (outcome.message) {
        context_.prompts.show(*outcome.message);
    }
    // Only a computed run fills the result boxes. A refreshed one leaves them alone and writes
    // just Text17 below.
    if (outcome.kind == RunOutcome::Kind::Computed) {
        for (const ResultBox box : kResultBoxes) {
            set_field(result_box_name(box), text_of(outcome.box(box)));
        }
    }
    if (outcome.kind == RunOutcome::Kind::Computed || outcome.kind == RunOutcome::Kind::Refreshed) {
        // Only whether text17 is empty matters: for a non-empty text set_field formats the
        // withdrawal time from the state itself.
        set_field(names::kText17, text_of(outcome.text17));
    }
    if (outcome.redraws()) {
        draw_graph();
    }
    // Runs last and for every outcome, since both the match with the records and the presence of
    // texts may have changed above.
    show_staleness();
}

void ResultsWindow::open_data_window(const QString& name) {
    // Raw and corrected data share one condition, so the name plays no part in the refusal.
    open_unless_refused(name, data_window_refusal(context_.state));
}

void ResultsWindow::show_plot(const QString& name, ShownWindow window) {
    open_unless_refused(name, show_window_refusal(context_.state, window));
}

void ResultsWindow::open_unless_refused(const QString& name,
                                        const std::optional<UserMessage>& refusal) {
    // The callers work out the refusal when the entry is chosen, so it reflects the records at
    // that moment. With a refusal the user sees the reason and no window opens.
    if (refusal) {
        show_refusal(context_.prompts, *refusal);
        return;
    }
    context_.windows.open(name);
}

}  // namespace dalcor
