#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "data/expected.h"
#include "data/limits.h"

class QLineEdit;

// Paste and copy of blocks of cells in a DataGrid, in the form every spreadsheet puts on the
// clipboard: rows of tab-separated cells.
//
// Ctrl+V in a box pastes the block starting at that box: row 0 is the time row, so a block
// pasted there fills the times first and the concentrations below. Every cell of the block
// that holds something must land on a box the grid shows and be a number (a decimal comma
// accepted, as in typed boxes); otherwise nothing is pasted and the refusal is reported. An
// empty cell empties its box, as in a spreadsheet, or is ignored where the grid has no box.
//
// Shift+click selects the rectangle of boxes from the box with the focus to the one clicked;
// Ctrl+C copies the selection, else the text selected in the box, else the whole grid.
namespace dalcor {

class DataGrid;

// A box of the grid: row 0 the time row, rows 1..15 the animals; group 1..7.
struct GridCell {
    int row = 0;
    int group = 1;
    bool operator==(const GridCell&) const = default;
};

class GridClipboard : public QObject {
    Q_OBJECT

  public:
    // `refuse` shows why a paste was refused.
    GridClipboard(DataGrid* grid, std::function<void(const QString&)> refuse);

    // Pastes `text` with its first cell at `start`, or says why it was refused.
    Expected<void, QString> paste(GridCell start, const QString& text);
    // The selected cells, or every box shown, as clipboard text.
    QString copied_text() const;

    void select(GridCell from, GridCell to);
    void clear_selection();
    bool has_selection() const { return anchor_.has_value(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* box_at(GridCell cell) const;
    std::optional<GridCell> cell_of(const QObject* box) const;
    void paste_from_clipboard(GridCell start);
    void copy_to_clipboard(const QLineEdit* focused);
    void show_selection();

    DataGrid* grid_;
    // The boxes, taken once: the filter still sees events of the boxes (focus moving on) while
    // the grid is being destroyed, when the grid may no longer be asked for them.
    std::array<std::array<QLineEdit*, kMaxAnimals + 1>, kMaxGroups + 1> boxes_{};
    std::function<void(const QString&)> refuse_;
    std::optional<GridCell> current_;  // the box last given the focus or clicked
    std::optional<GridCell> anchor_;
    GridCell corner_;
};

}  // namespace dalcor
