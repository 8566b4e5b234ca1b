#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/expected.h"

namespace dalcor {

// A block of cells as spreadsheets put it on the clipboard: rows ended by CR LF, LF or CR,
// cells separated by tabs, a cell holding a tab or line end in double quotes. The texts are
// returned as they are (blanks around them trimmed), for the grid to read as typed cells, where
// a decimal comma is accepted. The line end after the last row does not make an empty row.
struct ClipboardBlock {
    std::vector<std::vector<std::string>> rows;  // rows[r][c]; rows may differ in length
};

// The longest clipboard text split; a grid of 7 x 16 cells needs a few kilobytes.
inline constexpr std::size_t kMaxClipboardBytes = 1 << 16;

// The block, or why the text cannot be split.
Expected<ClipboardBlock> parse_clipboard_block(std::string_view text);

// The block a grid copies to the clipboard, read back by parse_clipboard_block.
std::string clipboard_text(const std::vector<std::vector<std::string>>& rows);

}  // namespace dalcor
