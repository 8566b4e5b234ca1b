/*
 * Drives copy and paste in the raw data grid through the clipboard and key events, then checks box
 * texts, recorded messages and stored data. The tests put a data set into the shared state, open
 * the grid on it and paste at a chosen box, which becomes the top left corner of the block. Flags
 * and replies must be set before the step that reads them: new_data before the window opens, a
 * reply before the click that asks.
 */
#include <QClipboard>
#include <QGuiApplication>

#include "datasets_fixture.h"

// Paste and copy of blocks of cells in the raw data grid.
namespace dalcor::test {
namespace {

// Group g gives the number after "Text" and animal a, counted from 1, the zero-based suffix:
// conc_box(8, 3) is "Text3_7".
QString conc_box(int a, int g) {
    return QString("Text%1_%2").arg(g).arg(a - 1);
}

// The times form the row above the first animal, so a block pasted at time_box(1) puts its second
// row into the boxes of animal 1.
QString time_box(int g) {
    return QString("Text8_%1").arg(g - 1);
}

class GridPaste : public DataSetsFixture {
  protected:
    // A new data set of three groups of eight animals, its boxes empty.
    QWidget* open_new_grid() {
        make_data_set(
            {std::vector<double>(8, 1), std::vector<double>(8, 1), std::vector<double>(8, 1)},
            {0, 0, 0});
        // Has to precede the open: without the flag the boxes show the stored values, which the
        // copy test relies on. The ones and zeros above give just the shape.
        state.flags.new_data = true;
        return windows.open("invoer1");
    }

    void paste_into(QWidget* grid, const QString& name, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QLineEdit* edit = box(grid, name);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }

    static QStringList texts(QWidget* grid) {
        QStringList all;
        for (QLineEdit* edit : grid->findChildren<QLineEdit*>()) {
            all << edit->text();
        }
        return all;
    }
};

// Three columns of nine rows as a spreadsheet copies them: CR LF, decimal commas, the time row
// first.
const QString kSpreadsheetBlock =
    "0,5\t1\t2\r\n"
    "2,1\t0,8\t0,12\r\n"
    "1,9\t0,7\t0,09\r\n"
    "2,3\t0,75\t0,1\r\n"
    "2\t0,81\t0,11\r\n"
    "2,2\t0,9\t0,13\r\n"
    "1,8\t0,66\t0,08\r\n"
    "2,05\t0,72\t0,095\r\n"
    "1,95\t0,79\t0,105\r\n";

TEST_F(GridPaste, ASpreadsheetBlockFillsTheGrid) {
    QWidget* grid = open_new_grid();
    paste_into(grid, time_box(1), kSpreadsheetBlock);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join("|").toStdString();
    EXPECT_EQ(box(grid, time_box(1))->text(), "0,5");
    EXPECT_EQ(box(grid, conc_box(8, 3))->text(), "0,105");

    // Queued before the click, because accepting the grid asks whether to save. The commas stay in
    // the boxes as text until this click turns them into numbers.
    prompts.reply(MessageAnswer::No);
    click(grid, "Command1");
    ASSERT_FALSE(windows.is_open("invoer1")) << prompts.messages().join("|").toStdString();
    EXPECT_EQ(state.data.group_time[1], 0.5);
    EXPECT_EQ(state.data.group_time[3], 2);
    EXPECT_EQ(state.data.conc[1][1], 2.1);
    EXPECT_EQ(state.data.conc[3][2], 0.75);
    EXPECT_EQ(state.data.conc[4][2], 0.81);
    EXPECT_EQ(state.data.conc[8][3], 0.105);
}

TEST_F(GridPaste, BlocksThatDoNotFitPasteNothing) {
    const struct {
        const char* name;
        const char* start;
        QString text;
        const char* message;
    } cases[] = {
        {"beyond the last group", "Text2_0", "1\t2\t3\r\n", "do not fit into the grid!!!"},
        {"below the last animal", "Text1_7", "1\r\n2\r\n", "row 2, column 1"},
        {"a header row", "Text8_0", "group 1\tgroup 2\r\n1\t2\r\n", "pasted cell is no number!!!"},
        {"below the limit", "Text1_0", "1\t<LOQ\r\n", "row 1, column 2"},
        {"two decimal marks", "Text1_0", "1.234,5\r\n", "no number"},
        {"a stray quote", "Text1_0", "1\t2\"x\r\n", "the clipboard cannot be pasted!!!"},
    };
    // Three columns from Text2_0 would reach group 4 of 3, and two rows from Text1_7 animal 9 of
    // 8. Messages count rows and columns from 1 within the block, so "<LOQ" is row 1, column 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* grid = open_new_grid();
        // A value outside the pasted blocks, so that a refusal which cleared the grid would show
        // up as well as one which pasted part of the block.
        box(grid, "Text3_7")->setText("kept");
        const QStringList before = texts(grid);
        prompts.clear_records();
        paste_into(grid, c.start, c.text);
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_TRUE(prompts.messages()[0].contains(c.message))
            << prompts.messages()[0].toStdString();
        EXPECT_EQ(texts(grid), before);
        windows.close("invoer1");
        flush_deletes();
    }
}

TEST_F(GridPaste, EmptyCellsEmptyTheirBoxesAndRaggedGroupsFit) {
    make_data_set({{1, 2, 3}, {4, 5}, {6, 7, 8}}, {1, 2, 3});
    QWidget* grid = windows.open("invoer1");
    // The second group has no third animal: its empty cell has no box and is ignored.
    paste_into(grid, conc_box(1, 1), "9\t\t9\r\n9\t9\t9\r\n9\t\t9");
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join("|").toStdString();
    // This box held 4, so the empty cell cleared it rather than skipping it.
    EXPECT_EQ(box(grid, conc_box(1, 2))->text(), "");
    EXPECT_EQ(box(grid, conc_box(2, 2))->text(), "9");
    EXPECT_EQ(box(grid, conc_box(3, 3))->text(), "9");
}

TEST_F(GridPaste, CopyGivesTheGridOrTheSelectionAndPastesBack) {
    make_data_set({{10, 8, 9}, {5, 4}, {1.2, 1.5, 1}}, {1, 2, 4});
    QWidget* grid = windows.open("invoer1");
    QLineEdit* first = box(grid, conc_box(1, 1));
    first->setFocus();
    // With no text selected in the box, Ctrl+C takes the whole grid, time row included.
    first->deselect();
    QTest::keyClick(first, Qt::Key_C, Qt::ControlModifier);
    const QString whole = QGuiApplication::clipboard()->text();
    EXPECT_EQ(whole, "1\t2\t4\r\n10\t5\t1.2\r\n8\t4\t1.5\r\n9\t\t1\r\n");

    // Shift+click selects from the box with the focus to the one clicked.
    QTest::mouseClick(box(grid, conc_box(1, 2)), Qt::LeftButton);
    // The clicked boxes are opposite corners: two groups by three animals, without times. Group 2
    // has no third animal, hence the leading tab in the last row.
    QTest::mouseClick(box(grid, conc_box(3, 3)), Qt::LeftButton, Qt::ShiftModifier);
    QTest::keyClick(box(grid, conc_box(1, 2)), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "5\t1.2\r\n4\t1.5\r\n\t1\r\n");

    // The whole grid pasted into a fresh grid of the same shape gives the same boxes.
    windows.close("invoer1");
    flush_deletes();
    state.flags.new_data = true;
    QWidget* fresh = windows.open("invoer1");
    paste_into(fresh, time_box(1), whole);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join("|").toStdString();
    QLineEdit* again = box(fresh, conc_box(1, 1));
    again->deselect();
    QTest::keyClick(again, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), whole);
}

}  // namespace
}  // namespace dalcor::test
