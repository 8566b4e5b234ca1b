/*
 * Builds the entry form for a new data set and passes on what is typed at once: each change in a
 * left box runs a type_ function on the shared AppState, and the two counts are also kept in the
 * dialog. The group count decides which size boxes are visible. OK tests that count first, copies
 * titles and counts to the Results window if there is one, then offers the whole shape to
 * accept_new_shape, and opens the raw data window only on success. The dialog does not close
 * itself; the raw data window closes it once the new data set is accepted or dropped.
 */
#include "ui/datasets/newdatadialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "data/commands/datasetcommands.h"
#include "data/messages.h"
#include "data/numbertext.h"
#include "graphics/colours.h"
#include "ui/framework/boxtext.h"
#include "ui/framework/fonts.h"
#include "ui/framework/numberentry.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/prompts.h"
#include "ui/framework/twips.h"
#include "ui/framework/windowmessages.h"
#include "ui/framework/windowregistry.h"
#include "ui/shell/resultsview.h"

namespace dalcor {

namespace {

// Positions and sizes in this dialog are in twips. The sixth left row starts at 240 + 5 * 420 =
// 2340 and ends at 2625, clear of the buttons at 2880; a larger step or another row has to keep to
// that.
constexpr double kBoxHeight = 285;
constexpr double kLeftRowTop = 240;
constexpr double kLeftRowStep = 420;
constexpr double kGroupRowTop = 480;
constexpr double kGroupRowStep = 300;

// A count as the boxes read it: the whole part, towards minus infinity, of the leading number.
double typed_count(const QString& text) {
    // Rounding down holds below zero too: 3.7 counts as 3 and -0.5 as -1, so a negative entry
    // stays negative and does not become 0.
    return std::floor(leading_number(text.toStdString()));
}

// Counts are shown as plain whole numbers; one typed too large for that keeps its number text.
QString count_text(double value) {
    // The bound keeps the cast inside the range of long long, outside which its result is
    // undefined. A value that is not a number fails the comparison as well and takes the second
    // return.
    if (std::fabs(value) < 1e15) {
        return QString::fromStdString(whole_text(static_cast<long long>(value)));
    }
    return QString::fromStdString(number_text(value));
}

// The parent owns the box, and both event filters installed here are children of the box, so
// callers have nothing to release.
QLineEdit* make_box(const QString& name, QWidget* parent, const QRect& where) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(where);
    keep_start_in_view(box);
    ignore_alt_typing(box);
    return box;
}

void make_label(const QString& text, QWidget* parent, const QRect& where, Qt::Alignment align) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(where);
    label->setAlignment(align | Qt::AlignVCenter);
}

}  // namespace

NewDataDialog::NewDataDialog(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QString(names::kNewDataDialog));
    setWindowTitle(QStringLiteral("Input"));
    setFont(sans_serif_font(8.25, true));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kWindowGrey);
    setPalette(palette);
    setAutoFillBackground(true);
    setFixedSize(twips_size(7050, 3555));

    struct LeftRow {
        const char* caption;
        const char* box;
    };
    // The order of the rows gives each index its meaning: left[0] and left[1] become the two
    // counts, and left[2] to left[5] are tied to DataSet fields in titles below. Moving a row
    // means changing those places too.
    const LeftRow rows[] = {{"Total number of Animals:", names::kText14},
                            {"Number of Groups:", names::kText15},
                            {"Sample Tissue:", names::kText13},
                            {"Species:", names::kText12},
                            {"Date:", names::kText11},
                            {"Exp No:", names::kText10}};
    QLineEdit* left[6] = {};
    for (int i = 0; i < 6; ++i) {
        const double top = kLeftRowTop + i * kLeftRowStep;
        make_label(QString::fromLatin1(rows[i].caption), this,
                   twips_rect(120, top, 2295, kBoxHeight), Qt::AlignRight);
        left[i] = make_box(QString::fromLatin1(rows[i].box), this,
                           twips_rect(2520, top, 1455, kBoxHeight));
    }
    total_ = left[0];
    groups_ = left[1];

    make_label(QStringLiteral("No: animals/group"), this,
               twips_rect(4440, kGroupRowTop - 360, 2400, kBoxHeight), Qt::AlignLeft);
    for (int i = 0; i < kMaxGroups; ++i) {
        const double top = kGroupRowTop + i * kGroupRowStep;
        make_label(QStringLiteral("group %1").arg(i + 1), this,
                   twips_rect(4440, top, 900, kBoxHeight), Qt::AlignLeft);
        // Names and captions count from 1 but the array counts from 0, so group_boxes_[0] stands
        // beside "group 1".
        group_boxes_[i] = make_box(QString::fromStdString(names::group_size_box(i + 1)), this,
                                   twips_rect(5400, top, 855, kBoxHeight));
        group_boxes_[i]->hide();
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString(names::kCommand1));
    ok->setGeometry(twips_rect(1200, 2880, 1215, 375));
    auto* cancel = new QPushButton(QStringLiteral("cancel"), this);
    cancel->setObjectName(QString(names::kCommand2));
    cancel->setGeometry(twips_rect(2760, 2880, 1215, 375));
    // Enter presses the button that has the focus, as in a dialog.
    ok->setAutoDefault(true);
    cancel->setAutoDefault(true);

    AppState& state = context_.state;
    connect(total_, &QLineEdit::textChanged, this, &NewDataDialog::total_changed);
    connect(groups_, &QLineEdit::textChanged, this, &NewDataDialog::groups_changed);
    // One handler serves the four titles, and a pointer to member tells it which field to write.
    // The lambda copies that pointer, as this array ends with the constructor, but only refers to
    // the state, which must outlive the dialog.
    const std::pair<QLineEdit*, std::string DataSet::*> titles[] = {{left[2], &DataSet::tissue},
                                                                    {left[3], &DataSet::species},
                                                                    {left[4], &DataSet::exp_date},
                                                                    {left[5], &DataSet::exp_no}};
    for (const auto& [box, field] : titles) {
        connect(box, &QLineEdit::textChanged, this, [&state, field](const QString& text) {
            type_title(state, field, text.toStdString());
        });
    }
    connect(ok, &QPushButton::clicked, this, &NewDataDialog::ok);
    connect(cancel, &QPushButton::clicked, this, &NewDataDialog::cancel);

    // Opening: the boxes start empty, and their rules run as if the user had emptied them.
    // The general-data dialog of the previous data set goes too: its "OK" would write old
    // texts into the new data set and save it half typed.
    context_.windows.close(QString(names::kRawDataWindow));
    context_.windows.close(QString(names::kGeneralDataDialog));
    for (QLineEdit* box : left) {
        box->clear();
    }
    // Clearing a box that is already empty sends no textChanged, so the handlers connected above
    // have not run yet. These calls apply the empty texts by hand.
    for (const auto& title : titles) {
        type_title(state, title.second, std::string());
    }
    total_changed(QString());
    groups_changed(QString());
    for (QLineEdit* box : group_boxes_) {
        box->clear();
    }
    centre_on_screen(this);
}

void NewDataDialog::total_changed(const QString& text) {
    typed_total_ = typed_count(text);
    type_total(context_.state, typed_total_);
}

// typed_groups_ must be set before the box rule runs, as the rule reads the member and not the
// text.
void NewDataDialog::groups_changed(const QString& text) {
    typed_groups_ = typed_count(text);
    type_groups(context_.state, typed_groups_);
    apply_group_box_rule();
}

// Runs on every change of the group count, so the message can come while the user is still typing.
// With 3 typed, boxes 0 to 2 show; typing on to 30 brings the message and returns before the loop,
// which leaves those three visible. A count of 0 or less hides them all, but a hidden box keeps
// its text.
void NewDataDialog::apply_group_box_rule() {
    if (typed_groups_ > kMaxGroups) {
        context_.prompts.message(QString(messages::kMaximalSevenGroups),
                                 QString(messages::kProgramMessageTitle), MessageIcon::Question);
        return;
    }
    for (int i = 0; i < kMaxGroups; ++i) {
        group_boxes_[i]->setVisible(i < typed_groups_);
    }
}

void NewDataDialog::ok() {
    const DataSet& data = context_.state.data;
    // This check comes first, so a refused group count leaves the Results window untouched.
    if (const auto why = group_count_refusal(typed_groups_)) {
        show_refusal(context_.prompts, *why);
        return;
    }
    if (ResultsView* results = context_.windows.results()) {
        results->set_field(QString(names::kText10), QString::fromStdString(data.exp_no));
        results->set_field(QString(names::kText11), QString::fromStdString(data.exp_date));
        results->set_field(QString(names::kText12), QString::fromStdString(data.species));
        results->set_field(QString(names::kText13), QString::fromStdString(data.tissue));
        results->set_field(QString(names::kText14), count_text(typed_total_));
        results->set_field(QString(names::kText15), count_text(typed_groups_));
    }
    std::array<double, kMaxGroups> sizes{};
    for (int g = 0; g < kMaxGroups; ++g) {
        // All the size boxes are read, hidden ones too; typed_groups_ is passed along with them to
        // tell how many groups were asked for.
        sizes[g] = typed_count(group_boxes_[g]->text());
    }
    // The sizes are stored only once the whole shape passed, so a refused "OK" never leaves a
    // shape the grid cannot hold.
    const CommandOutcome accepted =
        accept_new_shape(context_.state, typed_total_, typed_groups_, sizes);
    if (!accepted.has_value()) {
        show_refusal(context_.prompts, accepted.error());
        return;
    }
    // The raw data window lays out its grid from the data set in its constructor, so the shape
    // must be stored before it opens.
    context_.windows.reopen(QString(names::kRawDataWindow));
}

// Neither closes the dialog nor takes back what the handlers have already written to the data set.
// Without a Results window nothing happens.
void NewDataDialog::cancel() {
    if (ResultsView* results = context_.windows.results()) {
        results->bring_to_front();
    }
}

}  // namespace dalcor
