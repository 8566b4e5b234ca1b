#pragma once

#include <QWidget>
#include <array>

#include "data/limits.h"
#include "ui/framework/appcontext.h"

class QLineEdit;

// "Input" (`Invoer0`): the first step of a new data set. The six left boxes write straight into
// DataSet while the user types; "OK" checks the shape typed in the group boxes and opens the
// raw data window in new-data mode.
namespace dalcor {

class NewDataDialog : public QWidget {
    Q_OBJECT

  public:
    explicit NewDataDialog(AppContext& context, QWidget* parent = nullptr);

  private:
    void ok();
    void cancel();
    void total_changed(const QString& text);
    void groups_changed(const QString& text);
    void apply_group_box_rule();

    AppContext& context_;
    QLineEdit* total_ = nullptr;                        // Text14
    QLineEdit* groups_ = nullptr;                       // Text15
    std::array<QLineEdit*, kMaxGroups> group_boxes_{};  // Text1_0 .. Text1_6
    // The counts as typed. DataSet never holds more than the grid allows, so a typed count
    // beyond that is kept here for the checks of "OK".
    double typed_total_ = 0;
    double typed_groups_ = 0;
};

}  // namespace dalcor
