/*
 * Converts between clipboard text and rows of cells, in both directions. Reading splits at tabs
 * through split_csv and reports an oversized text, a failed split or an exception as an error
 * message; writing quotes just the cells that might otherwise not read back unchanged.
 */
#include "data/csv/clipboardblock.h"

#include <csv.h>

#include "data/csv/csvtable.h"
#include "data/messages.h"
#include "data/messagetext.h"

namespace dalcor {

Expected<ClipboardBlock> parse_clipboard_block(std::string_view text) {
    if (text.size() > kMaxClipboardBytes) {
        return unexpected(filled(messages::kClipboardTooLong, {std::to_string(text.size())}));
    }
    try {
        auto table = csv::split_csv(text, '\t');
        if (!table) {
            return unexpected(table.error());
        }
        auto& rows = table->rows;
        // Blank rows are removed at the end only; one between filled rows stays, so that later
        // rows keep their position.
        while (!rows.empty() && rows.back().blank()) {
            rows.pop_back();
        }
        ClipboardBlock block;
        for (csv::CsvRow& row : rows) {
            block.rows.push_back(std::move(row.cells));
        }
        return block;
    } catch (const std::exception& e) {
        return unexpected(filled(messages::kClipboardCannotBeRead, {e.what()}));
    }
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
                // Room for the worst case, where each character is a quote and gets doubled, plus
                // the enclosing pair. csv_write returns the length it needed: a"b fills 6 of 8
                // bytes.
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
