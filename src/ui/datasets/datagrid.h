#pragma once

#include <QString>
#include <QWidget>
#include <array>

#include "data/limits.h"
#include "data/records.h"

class QLineEdit;

// The 7 x 15 grid that the raw data and corrected data windows share: headings "group 1" ..
// "group 7", a time row of boxes `Text8_0` .. `Text8_6` and one column of boxes a group,
// `Text1_0` .. `Text1_14` for group 1 up to `Text7_0` .. `Text7_14` for group 7.
namespace dalcor {

class DataGrid : public QWidget {
    Q_OBJECT

  public:
    // `framed` gives the boxes a border (the corrected view has one, the raw grid not).
    DataGrid(const QString& time_caption, const QString& conc_caption, bool framed,
             QWidget* parent);

    // Group g = 1..7, animal a = 1..15.
    QLineEdit* time_box(int g) const { return times_[g]; }
    QLineEdit* conc_box(int a, int g) const { return concs_[a][g]; }

    // Hides every box, then shows the time boxes of groups 1..gtot and, for every group with
    // animals, the boxes of animals 1..group_size. Counts beyond the grid's limits are clipped.
    void show_shape(const DataSet& data);

    // Height of the grid in twips; the windows put their buttons below it.
    static constexpr double kHeightTwips = 5700;
    static constexpr double kWidthTwips = 8400;

  private:
    GroupArray<QLineEdit*> times_{};
    std::array<GroupArray<QLineEdit*>, kMaxAnimals + 1> concs_{};
};

// The groups and animals of `data` that the grid can show: gtot clipped to 0..7, a group's size
// to 0..15.
int shown_groups(const DataSet& data);
int shown_animals(const DataSet& data, int g);

}  // namespace dalcor
