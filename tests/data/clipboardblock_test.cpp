#include "data/csv/clipboardblock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dalcor {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// A spreadsheet copies 3 columns of 9 rows: tabs between cells, CR LF after every row (the
// last one too), decimal commas under a German locale, a quoted cell holding a line end.
TEST(ClipboardBlock, SplitsASpreadsheetBlockIntoCellTexts) {
    std::string text;
    Rows expected;
    for (int r = 1; r <= 9; ++r) {
        const std::vector<std::string> row = {std::to_string(r) + ",5", std::to_string(r * 2),
                                              r == 5 ? "" : "0," + std::to_string(r)};
        text += row[0] + "\t" + row[1] + "\t" + row[2] + "\r\n";
        expected.push_back(row);
    }
    expected[4].pop_back();  // an empty last cell is no cell
    const auto block = parse_clipboard_block(text);
    ASSERT_TRUE(block) << block.error();
    EXPECT_EQ(block->rows, expected);

    const auto quoted = parse_clipboard_block("1\t\"a\nb\"\t \"x \"\"y\"\"\"\n2\n");
    ASSERT_TRUE(quoted) << quoted.error();
    EXPECT_EQ(quoted->rows, (Rows{{"1", "a\nb", "x \"y\""}, {"2"}}));
}

TEST(ClipboardBlock, CopiedTextReadsBackAndBadTextIsRefused) {
    const Rows grid = {
        {"1", "2", "4"}, {"12,5", "", "3"}, {"a\tb", "\"q\"", "x\r\ny"}, {" lead", "trail ", " "}};
    EXPECT_EQ(parse_clipboard_block(clipboard_text(grid))->rows, (Rows{{"1", "2", "4"},
                                                                       {"12,5", "", "3"},
                                                                       {"a\tb", "\"q\"", "x\r\ny"},
                                                                       {" lead", "trail ", " "}}));
    EXPECT_EQ(clipboard_text({{"1", "2"}, {"3"}}), "1\t2\r\n3\r\n");

    EXPECT_TRUE(parse_clipboard_block("")->rows.empty());
    EXPECT_EQ(parse_clipboard_block("1\t\"2\n").error(),
              "row 1, column 2: the double quote that opens this cell is never closed");
    EXPECT_EQ(parse_clipboard_block(std::string(kMaxClipboardBytes + 1, '1')).error(),
              "the clipboard holds 65537 characters, far more than the grid's cells");
}

}  // namespace
}  // namespace dalcor
