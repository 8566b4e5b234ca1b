/*
 * Lays out a fixed sheet of labels and line edits and shows the part of it that a data set needs.
 * The constructor makes the boxes once, hidden, and stores them under their 1-based group and
 * animal; show_shape then only switches visibility, within the limits given by shown_groups and
 * shown_animals. A window that fills the grid should loop to the same limits, so that what it
 * writes and what is visible agree.
 */
#include "ui/datasets/datagrid.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "ui/framework/boxtext.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/twips.h"

namespace dalcor {

namespace {

constexpr double kColumnLeft = 840;
constexpr double kColumnStep = 1080;
constexpr double kBoxWidth = 975;
constexpr double kBoxHeight = 285;
constexpr double kHeadingTop = 120;
constexpr double kTimeTop = 420;
constexpr double kConcCaptionTop = 780;
constexpr double kFirstRowTop = 1080;
constexpr double kRowStep = 300;

// In twips, with g counted from 1: group 7 starts at 840 + 6 * 1080 = 7320 and its box ends at
// 8295, inside the grid's width of 8400.
double column_left(int g) {
    return kColumnLeft + (g - 1) * kColumnStep;
}

// Animal 15 starts at 1080 + 14 * 300 = 5280 and its box ends at 5565, inside the height of 5700.
double row_top(int a) {
    return kFirstRowTop + (a - 1) * kRowStep;
}

QLabel* make_label(const QString& text, QWidget* parent, const QRect& where, Qt::Alignment align) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(where);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

QLineEdit* make_box(const QString& name, bool framed, QWidget* parent, const QRect& where) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFrame(framed);
    box->setGeometry(where);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, Qt::white);
    box->setPalette(palette);
    QObject::connect(box, &QLineEdit::textChanged, box, [box] { refresh_box_tooltip(box); });
    keep_start_in_view(box);
    ignore_alt_typing(box);
    box->hide();
    return box;
}

}  // namespace

int shown_groups(const DataSet& data) {
    return std::clamp(data.gtot, 0, kMaxGroups);
}

// The clamp limits the size, not g, which must already be a valid index into group_size. A size of
// 20 gives 15 and a negative one 0.
int shown_animals(const DataSet& data, int g) {
    return std::clamp(data.group_size[g], 0, kMaxAnimals);
}

DataGrid::DataGrid(const QString& time_caption, const QString& conc_caption, bool framed,
                   QWidget* parent)
    : QWidget(parent) {
    setFixedSize(twips_size(kWidthTwips, kHeightTwips));
    for (int g = 1; g <= kMaxGroups; ++g) {
        make_label(QStringLiteral("group %1").arg(g), this,
                   twips_rect(column_left(g), kHeadingTop, kBoxWidth, kBoxHeight),
                   Qt::AlignHCenter);
    }
    make_label(time_caption, this, twips_rect(0, kTimeTop, kColumnLeft - 60, kBoxHeight),
               Qt::AlignLeft);
    make_label(conc_caption, this, twips_rect(0, kConcCaptionTop, kColumnLeft, kBoxHeight),
               Qt::AlignLeft);
    for (int a = 1; a <= kMaxAnimals; ++a) {
        make_label(QString::number(a), this,
                   twips_rect(120, row_top(a), kColumnLeft - 300, kBoxHeight), Qt::AlignRight);
    }
    // Creation order is also Qt's default Tab order: a group's time, then its animals downwards,
    // then the next group.
    for (int g = 1; g <= kMaxGroups; ++g) {
        times_[g] = make_box(QString::fromStdString(names::time_box(g)), framed, this,
                             twips_rect(column_left(g), kTimeTop, kBoxWidth, kBoxHeight));
        for (int a = 1; a <= kMaxAnimals; ++a) {
            concs_[a][g] =
                make_box(QString::fromStdString(names::concentration_box(g, a)), framed, this,
                         twips_rect(column_left(g), row_top(a), kBoxWidth, kBoxHeight));
        }
    }
}

// Hiding a box keeps its text, so the caller must fill or empty the boxes it shows again.
void DataGrid::show_shape(const DataSet& data) {
    for (int g = 1; g <= kMaxGroups; ++g) {
        times_[g]->hide();
        for (int a = 1; a <= kMaxAnimals; ++a) {
            concs_[a][g]->hide();
        }
    }
    for (int g = 1; g <= shown_groups(data); ++g) {
        times_[g]->show();
    }
    for (int g = 1; g <= kMaxGroups; ++g) {
        for (int a = 1; a <= shown_animals(data, g); ++a) {
            concs_[a][g]->show();
        }
    }
}

}  // namespace dalcor
