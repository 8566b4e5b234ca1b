/*
 * Links a grid of line edits to the system clipboard by filtering the events of its boxes. The
 * filter turns the box that got an event into a GridCell, then pastes, copies or changes the
 * selection from there. Pasting parses the text into a block, checks each cell against the grid
 * and writes only when the whole block passed. The selection is the rectangle between anchor_ and
 * corner_, with an empty anchor_ meaning none, and current_ remembers where a Shift+click may
 * start one.
 */
#include "ui/datasets/gridclipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>
#include <string>
#include <vector>

#include "data/csv/clipboardblock.h"
#include "data/csv/csvcell.h"
#include "data/limits.h"
#include "ui/datasets/datagrid.h"
#include "ui/framework/windowmessages.h"

namespace dalcor {

namespace {

const QColor kSelectedBase(204, 224, 255);

// Gives the place inside the pasted block, not in the grid, and counts from one: r = 0 and c = 2
// reads "row 1, column 3".
QString block_place(std::size_t r, std::size_t c) {
    return QStringLiteral("row %1, column %2 of the pasted cells").arg(r + 1).arg(c + 1);
}

}  // namespace

// The grid becomes the QObject parent, so it deletes this object and the caller need not keep a
// pointer.
GridClipboard::GridClipboard(DataGrid* grid, std::function<void(const QString&)> refuse)
    : QObject(grid), grid_(grid), refuse_(std::move(refuse)) {
    // Groups count from 1, so boxes_[0] stays null and must not be used; row 0 is real and holds
    // the time box.
    for (int g = 1; g <= kMaxGroups; ++g) {
        for (int row = 0; row <= kMaxAnimals; ++row) {
            QLineEdit* box = row == 0 ? grid->time_box(g) : grid->conc_box(row, g);
            boxes_[g][row] = box;
            box->installEventFilter(this);
        }
    }
}

QLineEdit* GridClipboard::box_at(GridCell cell) const {
    return boxes_[cell.group][cell.row];
}

// Compares pointers only and never looks inside the object, so any QObject may be asked about; one
// that is not a box gives no cell.
std::optional<GridCell> GridClipboard::cell_of(const QObject* box) const {
    for (int g = 1; g <= kMaxGroups; ++g) {
        for (int row = 0; row <= kMaxAnimals; ++row) {
            if (box_at({row, g}) == box) {
                return GridCell{row, g};
            }
        }
    }
    return std::nullopt;
}

Expected<void, QString> GridClipboard::paste(GridCell start, const QString& text) {
    const Expected<ClipboardBlock> parsed = parse_clipboard_block(text.toStdString());
    if (!parsed) {
        return unexpected_value(QString(messages::kClipboardCannotBePasted) + '\n' +
                                QString::fromStdString(parsed.error()));
    }
    const ClipboardBlock& block = *parsed;
    // Every cell is checked before any box changes, so a refused block pastes nothing.
    struct Placed {
        QLineEdit* box;
        QString text;
    };
    std::vector<Placed> placed;
    for (std::size_t r = 0; r < block.rows.size(); ++r) {
        const auto& cells = block.rows[r];
        for (std::size_t c = 0; c < cells.size(); ++c) {
            // The first cell of the block lands on start. With start at row 2, group 3, the cell r
            // = 1, c = 2 goes to row 3, group 5.
            const GridCell target{start.row + static_cast<int>(r),
                                  start.group + static_cast<int>(c)};
            const bool inside = target.row <= kMaxAnimals && target.group <= kMaxGroups;
            // The bounds test must come first, because box_at indexes the arrays without checking.
            QLineEdit* box = inside ? box_at(target) : nullptr;
            // Visibility is asked relative to the grid, so the boxes in use count as shown even
            // while the window itself is hidden.
            const bool shown = box && box->isVisibleTo(grid_);
            // An empty cell never causes a refusal: it clears a shown box and is skipped
            // elsewhere, so a block with blank margins may reach past the grid.
            if (cells[c].empty()) {
                if (shown) {
                    placed.push_back({box, QString()});
                }
                continue;
            }
            if (!shown) {
                return unexpected_value(QString(messages::kPastedCellsDoNotFit) + '\n' +
                                        block_place(r, c) + QStringLiteral(" has no box here"));
            }
            // The number is only tested here. The box receives the cell's own text, so a decimal
            // comma stays as it was pasted.
            if (!csv::scan_cell_number(cells[c], true).number) {
                return unexpected_value(QString(messages::kPastedCellNoNumber) + '\n' +
                                        block_place(r, c) + QStringLiteral(": ") +
                                        QString::fromStdString(csv::shown(cells[c])));
            }
            placed.push_back({box, QString::fromStdString(cells[c])});
        }
    }
    for (const Placed& cell : placed) {
        cell.box->setText(cell.text);
        // Moving the cursor to the front makes a text wider than its box show its beginning.
        cell.box->setCursorPosition(0);
    }
    return {};
}

QString GridClipboard::copied_text() const {
    // Without a selection the range is the whole grid, time row included.
    GridCell from{0, 1};
    GridCell to{kMaxAnimals, kMaxGroups};
    if (anchor_) {
        from = {std::min(anchor_->row, corner_.row), std::min(anchor_->group, corner_.group)};
        to = {std::max(anchor_->row, corner_.row), std::max(anchor_->group, corner_.group)};
    }
    std::vector<std::vector<std::string>> rows;
    for (int row = from.row; row <= to.row; ++row) {
        std::vector<std::string> cells;
        for (int g = from.group; g <= to.group; ++g) {
            const QLineEdit* box = box_at({row, g});
            // A hidden box adds an empty cell instead of being left out, so the cells after it
            // keep their columns.
            cells.push_back(box->isVisibleTo(grid_) ? box->text().trimmed().toStdString()
                                                    : std::string());
        }
        // Only empty cells at the end of a row go: "1", "", "3", "" becomes "1", "", "3", and the
        // inner gap keeps its place.
        while (!cells.empty() && cells.back().empty()) {
            cells.pop_back();
        }
        rows.push_back(std::move(cells));
    }
    // The whole grid ends with its last shown row, a selection where it was drawn.
    if (!anchor_) {
        while (!rows.empty() && rows.back().empty()) {
            rows.pop_back();
        }
    }
    return QString::fromStdString(clipboard_text(rows));
}

// The two cells may be any opposite corners; the code that reads them takes the minimum and
// maximum itself.
void GridClipboard::select(GridCell from, GridCell to) {
    anchor_ = from;
    corner_ = to;
    show_selection();
}

void GridClipboard::clear_selection() {
    anchor_.reset();
    show_selection();
}

void GridClipboard::show_selection() {
    // With no anchor the ranges run from 1 to 0, which no cell satisfies, so the same loop paints
    // every box white.
    const int top = anchor_ ? std::min(anchor_->row, corner_.row) : 1;
    const int bottom = anchor_ ? std::max(anchor_->row, corner_.row) : 0;
    const int left = anchor_ ? std::min(anchor_->group, corner_.group) : 1;
    const int right = anchor_ ? std::max(anchor_->group, corner_.group) : 0;
    for (int g = 1; g <= kMaxGroups; ++g) {
        for (int row = 0; row <= kMaxAnimals; ++row) {
            QLineEdit* box = box_at({row, g});
            const bool selected = row >= top && row <= bottom && g >= left && g <= right;
            QPalette palette = box->palette();
            palette.setColor(QPalette::Base, selected ? kSelectedBase : QColor(Qt::white));
            box->setPalette(palette);
        }
    }
}

void GridClipboard::paste_from_clipboard(GridCell start) {
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty()) {
        return;
    }
    const Expected<void, QString> pasted = paste(start, text);
    // A grid may be given an empty refuse function; the refusal is then dropped silently.
    if (!pasted && refuse_) {
        refuse_(pasted.error());
    }
}

void GridClipboard::copy_to_clipboard(const QLineEdit* focused) {
    // Text marked inside one box is copied only while no rectangle is selected; a rectangle takes
    // precedence.
    if (!anchor_ && focused && focused->hasSelectedText()) {
        QApplication::clipboard()->setText(focused->selectedText());
        return;
    }
    QApplication::clipboard()->setText(copied_text());
}

// Returning true keeps an event from the box; what is passed on still gets the normal line edit
// behaviour. The first switch drops other event types early, so the search in cell_of runs only
// for the four handled here.
bool GridClipboard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::FocusIn:
            break;
        default:
            return QObject::eventFilter(watched, event);
    }
    const std::optional<GridCell> cell = cell_of(watched);
    if (!cell) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::ShortcutOverride: {
            // Paste and copy belong to the grid, not to a shortcut of the window.
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Copy)) {
                // Accepting the override makes Qt deliver the keys as an ordinary KeyPress, which
                // the next case handles.
                event->accept();
                return true;
            }
            break;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Paste)) {
                // The paste starts at the box that got the key, not at a corner of the selection,
                // which is dropped first.
                clear_selection();
                paste_from_clipboard(*cell);
                return true;
            }
            if (key->matches(QKeySequence::Copy)) {
                copy_to_clipboard(qobject_cast<QLineEdit*>(watched));
                return true;
            }
            // Keys that produce text end the selection, while arrows and bare modifiers have no
            // text and keep it.
            if (has_selection() && !key->text().isEmpty()) {
                clear_selection();
            }
            break;
        }
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->modifiers() & Qt::ShiftModifier) {
                // An existing anchor stays and only the far corner moves. With current_ at row 1,
                // group 2, Shift+click on row 3, group 4 selects rows 1 to 3 of groups 2 to 4; a
                // further one on row 0, group 1 selects rows 0 to 1 of groups 1 to 2.
                select(anchor_ ? *anchor_ : current_.value_or(*cell), *cell);
                return true;  // the focus stays where the selection started
            }
            current_ = *cell;
            clear_selection();
            break;
        }
        case QEvent::FocusIn:
            // Focus arriving by keyboard also sets the start of a later Shift+click, but leaves a
            // selection standing.
            current_ = *cell;
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace dalcor
