#pragma once

#include <QMainWindow>
#include <optional>

#include "data/commands/recordchange.h"
#include "ui/framework/appcontext.h"

class QAction;
class QMenu;
class QPushButton;
class QString;

// "raw data" (`invoer1`): the data set as a grid, one column a group. In edit mode it shows the
// stored values; in new-data mode (StateFlags.new_data true) empty boxes of the chosen shape; for
// an import the study read from the file, which is not in the records until "OK" accepts it.
// "OK" reads and checks every box before anything is stored; the "add data" and "delete data"
// commands change the stored shape at once.
namespace dalcor {

class DataGrid;

class RawDataWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit RawDataWindow(AppContext& context, QWidget* parent = nullptr);

    // Rebuilds the visible grid from DataSet; typed text that "OK" has not stored is replaced.
    void refresh_grid();
    // Shows an imported study for checking, with the menus that change the records disabled;
    // "OK" replaces the data set by it, "Cancel" drops it and changes nothing.
    void show_import(const DataSet& imported);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ok();
    // The checks and the store of "OK": false after showing a refusal.
    bool store_typed_values();
    void cancel();
    void change_titles();
    void add_animal();
    void add_group();
    void delete_animal();
    void delete_group();

    // The steps every add and delete command starts with; false when there is no data set.
    bool open_shape_command();
    // The number of an input box of these commands; empty when the user gave no answer.
    std::optional<double> ask_number(const QString& prompt, const QString& title);
    // Shows a shape command's refusal (information icon); true when there was one.
    bool refused(const std::optional<UserMessage>& refusal);
    void enable_data_menus(bool enabled);
    // Every box of `data`'s shape with its stored value.
    void show_values(const DataSet& data);
    // Before a shape change: "Cancel" and "change titles" can no longer undo or name it.
    void lock_before_change();
    // After a shape command: its refusal, or the locked menus, the counts in the Results window
    // and the grid.
    void show_changed_shape(const CommandOutcome& outcome);
    void close_window();

    AppContext& context_;
    std::optional<DataSet> import_;  // the study of an import until "OK" or "Cancel"
    DataGrid* grid_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QMenu* delete_data_ = nullptr;
    QMenu* add_data_ = nullptr;
    QAction* change_titles_ = nullptr;
};

}  // namespace dalcor
