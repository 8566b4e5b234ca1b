/*
 * Shows a data set as a grid of boxes and carries the edited numbers back into the records. The
 * constructor chooses between stored values and an unfilled shape from flags.new_data; a later
 * show_import sets import_, which sends OK and Cancel down their own branches. OK moves the
 * numbers from the boxes through GridValues into the records, then saves, then finishes the entry,
 * and a refusal at either of the first two steps keeps the window open. The add and delete
 * commands share one path: open_shape_command, a question or two, a data command, and
 * show_changed_shape, which redraws the grid from the records.
 */
#include "ui/datasets/rawdatawindow.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <cmath>
#include <utility>

#include "data/commands/datasetcommands.h"
#include "data/commands/shapecommands.h"
#include "data/messages.h"
#include "data/numbertext.h"
#include "ui/datasets/csvcommands.h"
#include "ui/datasets/datagrid.h"
#include "ui/datasets/filecommands.h"
#include "ui/framework/boxtext.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/windowmessages.h"

#include "graphics/colours.h"
#include "ui/datasets/gridclipboard.h"
#include "ui/framework/fonts.h"
#include "ui/framework/numberentry.h"
#include "ui/framework/prompts.h"
#include "ui/framework/recordchanges.h"
#include "ui/framework/twips.h"
#include "ui/framework/windowregistry.h"
#include "ui/plots/plotwindow.h"
#include "ui/shell/resultsview.h"

namespace dalcor {

namespace {

// The position ask_number hands to the prompts layer, so the questions of the add and delete
// commands share one place.
const QPoint kInputBoxPosition(7000, 5000);

QString text_of(double value) {
    return QString::fromStdString(number_text(value));
}

// Nothing is judged here: whatever number results goes into GridValues, and grid_refusal or
// accept_grid decides whether it will do.
double box_value(const QLineEdit* box) {
    return parse_number(box->text().toStdString());
}

}  // namespace

RawDataWindow::RawDataWindow(AppContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context) {
    setObjectName(QString(names::kRawDataWindow));
    setWindowTitle(QStringLiteral("raw data"));
    setFont(sans_serif_font(8.25, true));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kWindowGrey);
    setPalette(palette);

    delete_data_ = menuBar()->addMenu(QStringLiteral("delete data"));
    delete_data_->setObjectName(QString(names::kDeleteData));
    QAction* del_anim = delete_data_->addAction(QStringLiteral("delete animal"));
    del_anim->setObjectName(QString(names::kDeleteAnimal));
    QAction* del_grp = delete_data_->addAction(QStringLiteral("delete group"));
    del_grp->setObjectName(QString(names::kDeleteGroup));
    add_data_ = menuBar()->addMenu(QStringLiteral("add data"));
    add_data_->setObjectName(QString(names::kAddData));
    QAction* add_anim = add_data_->addAction(QStringLiteral("add animal"));
    add_anim->setObjectName(QString(names::kAddAnimal));
    QAction* add_grp = add_data_->addAction(QStringLiteral("add group"));
    add_grp->setObjectName(QString(names::kAddGroup));
    change_titles_ = menuBar()->addAction(QStringLiteral("change titles"));
    change_titles_->setObjectName(QString(names::kChangeTitles));

    auto* central = new QWidget(this);
    central->setAutoFillBackground(true);
    grid_ = new DataGrid(QStringLiteral(" Time:"), QStringLiteral(" Conc:"), false, central);
    grid_->move(0, 0);
    // The clipboard helper has no access to the prompts layer, so it hands its refusal texts to
    // this callback, which shows them in a message box.
    new GridClipboard(grid_, [this](const QString& refusal) {
        context_.prompts.message(refusal, QString(messages::kProgramMessageTitle),
                                 MessageIcon::Question);
    });
    ok_ = new QPushButton(QStringLiteral("OK"), central);
    ok_->setObjectName(QString(names::kCommand1));
    ok_->setGeometry(twips_rect(240, DataGrid::kHeightTwips, 1215, 375));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), central);
    cancel_->setObjectName(QString(names::kCommand2));
    cancel_->setGeometry(twips_rect(1680, DataGrid::kHeightTwips, 1215, 375));
    // Enter presses the button that has the focus, as in a dialog.
    ok_->setAutoDefault(true);
    cancel_->setAutoDefault(true);
    // The extra 600 twips hold the button row: the buttons start right at the grid's lower edge
    // and are 375 high, which leaves 225 below them.
    central->setFixedSize(twips_size(DataGrid::kWidthTwips, DataGrid::kHeightTwips + 600));
    setCentralWidget(central);

    connect(ok_, &QPushButton::clicked, this, &RawDataWindow::ok);
    connect(cancel_, &QPushButton::clicked, this, &RawDataWindow::cancel);
    connect(change_titles_, &QAction::triggered, this, &RawDataWindow::change_titles);
    connect(add_anim, &QAction::triggered, this, &RawDataWindow::add_animal);
    connect(add_grp, &QAction::triggered, this, &RawDataWindow::add_group);
    connect(del_anim, &QAction::triggered, this, &RawDataWindow::delete_animal);
    connect(del_grp, &QAction::triggered, this, &RawDataWindow::delete_group);

    // Opening: the data menus only in edit mode; the grid filled only when it shows stored data.
    const bool editing = !context_.state.flags.new_data;
    // The add and delete commands work on the shape in the records, so they are closed to a data
    // set that is still being entered.
    enable_data_menus(editing);
    cancel_->setEnabled(true);
    if (editing) {
        refresh_grid();
    } else {
        grid_->show_shape(context_.state.data);
    }
    // Of one size, as the grid is: a window that could be resized would have the window manager
    // draw a resize handle below the buttons.
    setFixedSize(sizeHint());
    // Centring uses the window's size, so it comes after the size is fixed.
    centre_on_screen(this);
}

void RawDataWindow::keyPressEvent(QKeyEvent* event) {
    // Escape is "Cancel", and does nothing while "Cancel" is disabled (after a change of shape).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (cancel_->isEnabled()) {
            cancel_->click();
        }
        // Escape ends here whether or not the button was enabled; it is not passed on to
        // QMainWindow.
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// The entries are switched one by one because an action keeps its own enabled state whatever the
// title of its menu has.
void RawDataWindow::enable_data_menus(bool enabled) {
    for (QMenu* menu : {delete_data_, add_data_}) {
        menu->menuAction()->setEnabled(enabled);
        for (QAction* entry : menu->actions()) {
            entry->setEnabled(enabled);
        }
    }
    change_titles_->setEnabled(enabled);
}

// Reads the data set in the records and not import_, so it does not redraw an import that is
// waiting for OK.
void RawDataWindow::refresh_grid() {
    show_values(context_.state.data);
}

// Keeps its own copy, so the caller's study may go away afterwards. Once import_ is set, OK checks
// against that copy and Cancel leaves the records alone. The menus are disabled because their
// commands would change the records and not the copy.
void RawDataWindow::show_import(const DataSet& imported) {
    import_ = imported;
    enable_data_menus(false);
    show_values(imported);
}

void RawDataWindow::show_values(const DataSet& data) {
    // The shape comes first, as the loops below write into the boxes of that shape.
    grid_->show_shape(data);
    for (int g = 1; g <= shown_groups(data); ++g) {
        show_box_text(grid_->time_box(g), text_of(data.group_time[g]));
    }
    // Groups and animals count from 1, and the animal is the first index: conc_box(2, 3) shows
    // conc[2][3], the second animal of group 3. store_typed_values walks the same ranges, so a
    // change to one must be made in the other.
    for (int g = 1; g <= kMaxGroups; ++g) {
        for (int a = 1; a <= shown_animals(data, g); ++a) {
            show_box_text(grid_->conc_box(a, g), text_of(data.conc[a][g]));
        }
    }
}

// The order matters: the values are in the records before the save, and the entry is finished only
// when the save lets the caller go on. If it does not, the window stays open with the values
// already stored, and the next OK runs the checks again from the boxes.
void RawDataWindow::ok() {
    if (!store_typed_values()) {
        return;
    }
    if (!FileCommands(context_).save_after_entry()) {
        return;
    }
    const CommandOutcome finished = finish_grid_entry(context_.state);
    // The new-data dialog would otherwise go on writing its counts into the accepted data set.
    if (change_of(finished).new_data_accepted) {
        context_.windows.close(QString(names::kNewDataDialog));
    }
    ResultsView* results = context_.windows.results();
    if (results) {
        results->empty_result_fields();
    }
    // This method still uses context_ after this call, so closing must not destroy the window at
    // once. The Results pointer was fetched earlier for use below.
    close_window();
    show_record_change(context_, change_of(finished), false);
    if (results) {
        results->bring_to_front();
    }
}

bool RawDataWindow::store_typed_values() {
    // The shape that limits the loops comes from the import while one is waiting, otherwise from
    // the records. Boxes outside it are not read, and their places in values keep their initial
    // contents.
    const DataSet& data = import_ ? *import_ : context_.state.data;
    GridValues values;
    for (int g = 1; g <= shown_groups(data); ++g) {
        values.times[g] = box_value(grid_->time_box(g));
    }
    for (int g = 1; g <= kMaxGroups; ++g) {
        for (int a = 1; a <= shown_animals(data, g); ++a) {
            values.concs[a][g] = box_value(grid_->conc_box(a, g));
        }
    }
    // Every box is checked before anything is stored, so a refused "OK" leaves the data set
    // exactly as it was.
    if (import_) {
        // The check runs while import_ is still set, so after a refusal the next OK or Cancel
        // still treats the grid as an import.
        if (const auto why = grid_refusal(*import_, values)) {
            show_refusal(context_.prompts, *why);
            return false;
        }
        // Empties import_ as the study is taken out, so a later OK or Cancel acts on the records.
        // The reference data pointed into import_ and must not be used from here on.
        DataSet imported = *std::exchange(import_, std::nullopt);
        store_grid_values(imported, values);
        // From here the grid is that of a new data set in the records: a refused save keeps
        // it open, and its "Cancel" then drops the data set.
        CsvCommands(context_).take_over_import(imported, this);
        return true;
    }
    // For a data set in the records, one call both checks and stores, so there is no separate
    // grid_refusal step as for an import.
    const CommandOutcome accepted = accept_grid(context_.state, values);
    if (!accepted.has_value()) {
        show_refusal(context_.prompts, accepted.error());
        return false;
    }
    // The stored values may differ from those of the last run even when the save below is
    // refused and the window stays open.
    show_record_change(context_, change_of(accepted), false);
    return true;
}

// An import is dropped by closing the window, before cancel_grid can touch the records. Otherwise
// cancel_grid settles what happens to the data set, and its outcome decides whether the new-data
// dialog, the Results fields and stale plots have to follow.
void RawDataWindow::cancel() {
    ResultsView* results = context_.windows.results();
    if (import_) {
        // Nothing of the import reached the records or the other windows.
        close_window();
        if (results) {
            results->bring_to_front();
        }
        return;
    }
    const CommandOutcome cancelled = cancel_grid(context_.state);
    if (change_of(cancelled).new_data_dropped) {
        // The data set it was filling is gone.
        context_.windows.close(QString(names::kNewDataDialog));
        if (results) {
            // These are the six fields that OK of the new-data dialog fills, and two more, so no
            // title or count of the dropped data set stays on view.
            for (const char* box :
                 {names::kText10, names::kText11, names::kText12, names::kText13, names::kText14,
                  names::kText15, names::kText16, names::kText9}) {
                results->set_field(QString::fromLatin1(box), QString());
            }
        }
    }
    if (results) {
        results->refresh_dataset_field();
    }
    close_window();
    if (change_of(cancelled).close_stale_plots) {
        close_stale_plots(context_);
    }
    // Comes after the stale plots are closed, so the Results window is the last to be brought to
    // the front.
    if (results) {
        results->show_staleness();
        results->bring_to_front();
    }
}

void RawDataWindow::change_titles() {
    // An ntot of 1 is turned away like 0, with the message that asks for a data file.
    if (context_.state.data.ntot < 2) {
        context_.prompts.message(QString(messages::kSelectADataFile),
                                 QString(messages::kProgramMessageTitle), MessageIcon::Question);
        return;
    }
    context_.windows.open(QString(names::kGeneralDataDialog));
}

// Runs before any question is asked, and the change it reports is shown at once. It therefore
// stands even if the user then gives no answer.
bool RawDataWindow::open_shape_command() {
    const CommandOutcome begun = begin_shape_edit(context_.state);
    if (!begun.has_value()) {
        show_refusal(context_.prompts, begun.error());
        return false;
    }
    show_record_change(context_, change_of(begun), false);
    return true;
}

// An empty answer counts as no answer, and the callers then stop without a message. The number is
// not cut to a whole one here: 2.5 reaches the data command as 2.5.
std::optional<double> RawDataWindow::ask_number(const QString& prompt, const QString& title) {
    const QString answer = context_.prompts.ask(prompt, title, QString(), kInputBoxPosition);
    if (answer.isEmpty()) {
        return std::nullopt;
    }
    return leading_number(answer.toStdString());
}

// Made to be used inside a condition: it shows the message and reports the refusal in one step, so
// callers only have to return.
bool RawDataWindow::refused(const std::optional<UserMessage>& refusal) {
    if (refusal) {
        context_.prompts.message(QString::fromStdString(refusal->text),
                                 QString(messages::kProgramMessageTitle), MessageIcon::Information);
    }
    return refusal.has_value();
}

// Nothing in this class enables these two again, so the lock lasts until the window is closed. The
// add and delete menus stay open, which allows several shape changes in a row.
void RawDataWindow::lock_before_change() {
    cancel_->setEnabled(false);
    change_titles_->setEnabled(false);
}

// A refused command returns before the lock, so Cancel stays as it was and typed text remains in
// the grid. After a successful one the grid is filled again from the records, and numbers typed
// but not yet stored are lost.
void RawDataWindow::show_changed_shape(const CommandOutcome& outcome) {
    if (!outcome) {
        refused(outcome.error());
        return;
    }
    lock_before_change();
    show_record_change(context_, change_of(outcome), false);
    refresh_grid();
}

void RawDataWindow::add_animal() {
    if (!open_shape_command()) {
        return;
    }
    if (const auto group =
            ask_number(QString(messages::kEnterGroupNumber), QString(messages::kGroupTitle))) {
        // The dalcor:: prefix is needed: inside the class the plain name finds this method and
        // hides the data command of the same name. The other three commands do the same.
        show_changed_shape(dalcor::add_animal(context_.state, *group));
    }
}

void RawDataWindow::add_group() {
    // The second test runs only if the first passed, so at most one refusal is shown. It also
    // comes before the question, so nobody is asked for the size of a group that cannot be added.
    if (!open_shape_command() || refused(add_group_refusal(context_.state))) {
        return;
    }
    if (const auto animals =
            ask_number(QString(messages::kEnterGroupSize), QString(messages::kGroupTitle))) {
        show_changed_shape(dalcor::add_group(context_.state, *animals));
    }
}

void RawDataWindow::delete_animal() {
    if (!open_shape_command()) {
        return;
    }
    const auto group =
        ask_number(QString(messages::kEnterGroupNumber), QString(messages::kGroupTitle));
    // The group is checked between the two questions, so an animal number is asked for only once
    // the group has been accepted.
    if (!group || refused(delete_animal_group_refusal(context_.state, *group))) {
        return;
    }
    if (const auto animal =
            ask_number(QString(messages::kEnterAnimalNumber), QString(messages::kAnimalTitle))) {
        show_changed_shape(dalcor::delete_animal(context_.state, *group, *animal));
    }
}

void RawDataWindow::delete_group() {
    // As in add_group, whether a group may be deleted at all is settled before its number is asked
    // for.
    if (!open_shape_command() || refused(delete_group_refusal(context_.state))) {
        return;
    }
    if (const auto group =
            ask_number(QString(messages::kEnterGroupNumber), QString(messages::kGroupTitle))) {
        show_changed_shape(dalcor::delete_group(context_.state, *group));
    }
}

// Goes through the registry, which keeps track of the open windows, and passes this window itself
// where the other windows are closed by name.
void RawDataWindow::close_window() {
    context_.windows.close(this);
}

}  // namespace dalcor
