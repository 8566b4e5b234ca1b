#include "data/csv/clipboardblock.h"

#include <csv.h>

#include "data/csv/csvtable.h"

namespace dalcor {

ClipboardBlock parse_clipboard_block(std::string_view text) {
    ClipboardBlock block;
    if (text.size() > kMaxClipboardBytes) {
        block.error = "the clipboard holds " + std::to_string(text.size()) +
                      " characters, far more than the grid's cells";
        return block;
    }
    try {
        csv::SplitResult split = csv::split_csv(text, '\t');
        if (!split.ok()) {
            block.error = split.error;
            return block;
        }
        auto& rows = split.table.rows;
        while (!rows.empty() && rows.back().blank()) {
            rows.pop_back();
        }
        for (csv::CsvRow& row : rows) {
            block.rows.push_back(std::move(row.cells));
        }
    } catch (const std::exception& e) {
        block.rows.clear();
        block.error = std::string("the clipboard cannot be read: ") + e.what();
    }
    return block;
}

std::string clipboard_text(const std::vector<std::vector<std::string>>& rows) {
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) {
                out.push_back('\t');
            }
            const std::string& cell = row[c];
            // Blanks at either end of a cell would be trimmed on reading, unless quoted.
            const bool blank_at_an_end =
                !cell.empty() && (cell.front() == ' ' || cell.back() == ' ');
            if (cell.find_first_of("\t\r\n\"") == std::string::npos && !blank_at_an_end) {
                out.append(cell);
            } else {
                std::string quoted(cell.size() * 2 + 2, '\0');
                quoted.resize(csv_write(quoted.data(), quoted.size(), cell.data(), cell.size()));
                out.append(quoted);
            }
        }
        out.append("\r\n");
    }
    return out;
}

}  // namespace dalcor
