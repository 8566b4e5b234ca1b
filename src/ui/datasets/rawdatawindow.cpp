#include "ui/datasets/rawdatawindow.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <cmath>

#include "data/numbertext.h"
#include "ui/datasets/datagrid.h"
#include "ui/datasets/filecommands.h"
#include "ui/datasets/gridclipboard.h"
#include "ui/framework/colours.h"
#include "ui/framework/fonts.h"
#include "ui/framework/prompts.h"
#include "ui/framework/twips.h"
#include "ui/framework/windowregistry.h"
#include "ui/plots/plotwindow.h"
#include "ui/shell/resultsview.h"

namespace dalcor {

namespace {

const QString kProgramMessage = QStringLiteral("program-message");
const QPoint kInputBoxPosition(7000, 5000);

QString text_of(double value) {
    return QString::fromStdString(number_text(value));
}

double box_value(const QLineEdit* box) {
    return parse_number(box->text().toStdString());
}

// The counts add up and no group beyond the last holds animals. The new-data dialog stays open
// beside the grid and writes its counts while the user types, so the stored shape may no
// longer be the one whose boxes the grid shows.
bool shape_fits_grid(const DataSet& data) {
    if (!shape_is_consistent(data)) {
        return false;
    }
    for (int g = data.gtot + 1; g <= kMaxGroups; ++g) {
        if (data.group_size[g] != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

RawDataWindow::RawDataWindow(AppContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context) {
    setObjectName(QStringLiteral("invoer1"));
    setWindowTitle(QStringLiteral("raw data"));
    setFont(sans_serif_font(8.25, true));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kWindowGrey);
    setPalette(palette);

    delete_data_ = menuBar()->addMenu(QStringLiteral("delete data"));
    delete_data_->setObjectName(QStringLiteral("delete_data"));
    QAction* del_anim = delete_data_->addAction(QStringLiteral("delete animal"));
    del_anim->setObjectName(QStringLiteral("del_anim"));
    QAction* del_grp = delete_data_->addAction(QStringLiteral("delete group"));
    del_grp->setObjectName(QStringLiteral("del_grp"));
    add_data_ = menuBar()->addMenu(QStringLiteral("add data"));
    add_data_->setObjectName(QStringLiteral("add_data"));
    QAction* add_anim = add_data_->addAction(QStringLiteral("add animal"));
    add_anim->setObjectName(QStringLiteral("add_anim"));
    QAction* add_grp = add_data_->addAction(QStringLiteral("add group"));
    add_grp->setObjectName(QStringLiteral("add_grp"));
    change_titles_ = menuBar()->addAction(QStringLiteral("change titles"));
    change_titles_->setObjectName(QStringLiteral("change_titles"));

    auto* central = new QWidget(this);
    central->setAutoFillBackground(true);
    grid_ = new DataGrid(QStringLiteral(" Time:"), QStringLiteral(" Conc:"), false, central);
    grid_->move(0, 0);
    new GridClipboard(grid_, [this](const QString& refusal) {
        context_.prompts.message(refusal, kProgramMessage, MessageIcon::Question);
    });
    ok_ = new QPushButton(QStringLiteral("OK"), central);
    ok_->setObjectName(QStringLiteral("Command1"));
    ok_->setGeometry(twips_rect(240, DataGrid::kHeightTwips, 1215, 375));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), central);
    cancel_->setObjectName(QStringLiteral("Command2"));
    cancel_->setGeometry(twips_rect(1680, DataGrid::kHeightTwips, 1215, 375));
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
    const bool editing = context_.state.flags.new_data != 1;
    for (QMenu* menu : {delete_data_, add_data_}) {
        menu->menuAction()->setEnabled(editing);
        for (QAction* entry : menu->actions()) {
            entry->setEnabled(editing);
        }
    }
    change_titles_->setEnabled(editing);
    cancel_->setEnabled(true);
    if (editing) {
        refresh_grid();
    } else {
        grid_->show_shape(context_.state.data);
    }
    adjustSize();
    centre_on_screen(this);
}

void RawDataWindow::refresh_grid() {
    const DataSet& data = context_.state.data;
    grid_->show_shape(data);
    for (int g = 1; g <= shown_groups(data); ++g) {
        grid_->time_box(g)->setText(text_of(data.group_time[g]));
    }
    for (int g = 1; g <= kMaxGroups; ++g) {
        for (int a = 1; a <= shown_animals(data, g); ++a) {
            grid_->conc_box(a, g)->setText(text_of(data.conc[a][g]));
        }
    }
}

void RawDataWindow::ok() {
    AppState& state = context_.state;
    DataSet& data = state.data;
    const int gtot = shown_groups(data);

    // A file's counts are taken as written, and a new data set's counts as typed, so the
    // shape may not add up; the grid never accepts such a data set.
    if (!shape_fits_grid(data)) {
        context_.prompts.message(QStringLiteral("wrong number of animals!!!"), kProgramMessage,
                                 MessageIcon::Question);
        return;
    }

    // Every box is read and checked before anything is stored, so a refused "OK" leaves the
    // data set exactly as it was.
    GroupArray<double> times{};
    for (int g = 1; g <= gtot; ++g) {
        times[g] = box_value(grid_->time_box(g));
        if (times[g] < 0) {
            context_.prompts.message(QStringLiteral("time smaller than zero detected!!!"),
                                     kProgramMessage, MessageIcon::Question);
            return;
        }
    }
    for (int i = 1; i < gtot; ++i) {
        for (int j = i + 1; j <= gtot; ++j) {
            if (times[i] == times[j]) {
                context_.prompts.message(QStringLiteral(" two groups with identical T detected!!"),
                                         QStringLiteral("program message"), MessageIcon::Question);
                return;
            }
        }
    }
    CellArray<double> concs{};
    for (int g = 1; g <= kMaxGroups; ++g) {
        for (int a = 1; a <= shown_animals(data, g); ++a) {
            concs[a][g] = box_value(grid_->conc_box(a, g));
        }
    }
    for (int g = 1; g <= gtot; ++g) {
        for (int a = 1; a <= shown_animals(data, g); ++a) {
            if (concs[a][g] <= 0) {
                context_.prompts.message(
                    QStringLiteral("concentration zero or negative detected!!!"), kProgramMessage,
                    MessageIcon::Question);
                return;
            }
        }
    }

    for (int g = 1; g <= gtot; ++g) {
        data.group_time[g] = times[g];
    }
    for (int g = 1; g <= kMaxGroups; ++g) {
        for (int a = 1; a <= shown_animals(data, g); ++a) {
            data.conc[a][g] = concs[a][g];
        }
    }
    // The stored values may differ from those of the last run even when the save below is
    // refused and the window stays open.
    state.flags.analysed = 0;
    close_stale_plots(context_);

    if (!FileCommands(context_).save_after_entry()) {
        return;
    }
    // The new-data dialog would otherwise go on writing its counts into the accepted data set.
    if (state.flags.new_data == 1) {
        context_.windows.close(QStringLiteral("Invoer0"));
    }
    state.flags.new_data = 0;
    state.flags.analysed = 0;
    ResultsView* results = context_.windows.results();
    if (results) {
        results->empty_result_fields();
    }
    close_window();
    state.flags.file_loaded = 1;
    state.flags.start_state = 0;
    if (results) {
        results->bring_to_front();
    }
}

void RawDataWindow::cancel() {
    AppState& state = context_.state;
    ResultsView* results = context_.windows.results();
    if (state.flags.new_data == 1) {
        DataSet& data = state.data;
        data.ntot = 0;
        data.gtot = 0;
        for (int g = 1; g <= kMaxGroups; ++g) {
            data.group_size[g] = 0;
        }
        data.exp_no.clear();
        data.tissue.clear();
        data.exp_date.clear();
        data.species.clear();
        // The data set it was filling is gone.
        context_.windows.close(QStringLiteral("Invoer0"));
        if (results) {
            for (const char* box :
                 {"Text10", "Text11", "Text12", "Text13", "Text14", "Text15", "Text16", "Text9"}) {
                results->set_field(QString::fromLatin1(box), QString());
            }
        }
    }
    if (results) {
        results->refresh_dataset_field();
    }
    state.flags.new_data = 0;
    state.flags.analysed = 0;
    close_window();
    if (results) {
        results->bring_to_front();
    }
}

void RawDataWindow::change_titles() {
    if (context_.state.data.ntot < 2) {
        context_.prompts.message(QStringLiteral("select a data file!!!"), kProgramMessage,
                                 MessageIcon::Question);
        return;
    }
    context_.windows.open(QStringLiteral("Invoer2"));
}

bool RawDataWindow::open_shape_command() {
    if (context_.state.data.ntot < 2) {
        context_.prompts.message(QStringLiteral("select a data file!!!"), kProgramMessage,
                                 MessageIcon::Question);
        return false;
    }
    context_.state.flags.analysed = 0;
    return true;
}

std::optional<double> RawDataWindow::ask_number(const QString& prompt, const QString& title) {
    const QString answer = context_.prompts.ask(prompt, title, QString(), kInputBoxPosition);
    if (answer.isEmpty()) {
        return std::nullopt;
    }
    return leading_number(answer.toStdString());
}

void RawDataWindow::refuse(const QString& text) {
    context_.prompts.message(text, kProgramMessage, MessageIcon::Information);
}

void RawDataWindow::lock_before_change() {
    cancel_->setEnabled(false);
    change_titles_->setEnabled(false);
}

void RawDataWindow::show_changed_shape() {
    close_stale_plots(context_);
    if (ResultsView* results = context_.windows.results()) {
        results->show_counts();
    }
    refresh_grid();
}

void RawDataWindow::add_animal() {
    if (!open_shape_command()) {
        return;
    }
    DataSet& data = context_.state.data;
    const auto answer = ask_number(QStringLiteral("enter group-number"), QStringLiteral("group"));
    if (!answer) {
        return;
    }
    const double g_value = std::floor(*answer);
    if (g_value < 1 || g_value > shown_groups(data)) {
        refuse(QStringLiteral("group does'nt exist!!!"));
        return;
    }
    const int g = static_cast<int>(g_value);
    if (data.group_size[g] >= kMaxAnimals) {
        refuse(QStringLiteral("maximum number of animals is 15!!!"));
        return;
    }
    lock_before_change();
    data.group_size[g] += 1;
    data.ntot += 1;
    data.conc[data.group_size[g]][g] = 0;
    show_changed_shape();
}

void RawDataWindow::add_group() {
    if (!open_shape_command()) {
        return;
    }
    DataSet& data = context_.state.data;
    if (data.gtot >= kMaxGroups) {
        refuse(QStringLiteral("maximum number of groups reached!!!"));
        return;
    }
    const auto answer = ask_number(QStringLiteral("enter number animals (min 2 - max 15)"),
                                   QStringLiteral("group"));
    if (!answer) {
        return;
    }
    if (*answer < 2) {
        refuse(QStringLiteral("minimal 2 animals required!!!"));
        return;
    }
    if (*answer > kMaxAnimals) {
        refuse(QStringLiteral("maximum number of animals is 15!!!"));
        return;
    }
    const int n = static_cast<int>(std::floor(*answer));
    lock_before_change();
    data.ntot += n;
    data.gtot += 1;
    data.group_size[data.gtot] = n;
    for (int a = 1; a <= n; ++a) {
        data.conc[a][data.gtot] = 0;
    }
    data.group_time[data.gtot] = 0;
    show_changed_shape();
}

void RawDataWindow::delete_animal() {
    if (!open_shape_command()) {
        return;
    }
    DataSet& data = context_.state.data;
    const auto group = ask_number(QStringLiteral("enter group-number"), QStringLiteral("group"));
    if (!group) {
        return;
    }
    if (*group < 1 || *group > shown_groups(data)) {
        refuse(QStringLiteral("group does not exist!!!"));
        return;
    }
    // To the nearest whole number, a half to the even neighbour.
    const int g = static_cast<int>(std::nearbyint(*group));
    if (data.group_size[g] <= 2) {
        refuse(QStringLiteral("number of animals in group is too small!!!"));
        return;
    }
    const auto animal = ask_number(QStringLiteral("enter animal-number"), QStringLiteral("animal"));
    if (!animal) {
        return;
    }
    const double a_value = std::floor(*animal);
    if (a_value < 1 || a_value > shown_animals(data, g)) {
        refuse(QStringLiteral("animal does not exist!!!"));
        return;
    }
    const int a = static_cast<int>(a_value);
    lock_before_change();
    for (int i = a; i < data.group_size[g]; ++i) {
        data.conc[i][g] = data.conc[i + 1][g];
    }
    data.group_size[g] -= 1;
    data.ntot -= 1;
    show_changed_shape();
}

void RawDataWindow::delete_group() {
    if (!open_shape_command()) {
        return;
    }
    DataSet& data = context_.state.data;
    if (data.gtot <= 3) {
        refuse(QStringLiteral("number of groups too small!!!"));
        return;
    }
    const auto answer = ask_number(QStringLiteral("enter group-number"), QStringLiteral("group"));
    if (!answer) {
        return;
    }
    if (*answer < 1 || *answer > shown_groups(data)) {
        refuse(QStringLiteral("group does not exist!!!"));
        return;
    }
    const int g = static_cast<int>(std::floor(*answer));
    lock_before_change();
    const int gtot = shown_groups(data);
    data.ntot -= data.group_size[g];
    for (int i = g; i < gtot; ++i) {
        for (int a = 1; a <= shown_animals(data, i + 1); ++a) {
            data.conc[a][i] = data.conc[a][i + 1];
        }
        data.group_size[i] = data.group_size[i + 1];
        data.group_time[i] = data.group_time[i + 1];
    }
    data.group_size[gtot] = 0;
    data.gtot = gtot - 1;
    show_changed_shape();
}

void RawDataWindow::close_window() {
    context_.windows.close(this);
}

}  // namespace dalcor
