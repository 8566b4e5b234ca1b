#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/expected.h"

// The cells of a CSV text, split by libcsv (RFC 4180: quoted fields, doubled quotes, line ends
// inside quotes), with the separator detected from the text itself.
namespace dalcor::csv {

struct CsvRow {
    int number = 0;                  // 1-based, as a spreadsheet numbers its rows
    std::vector<std::string> cells;  // trailing empty cells dropped; blanks around cells trimmed
    bool blank() const { return cells.empty(); }
};

struct CsvTable {
    char separator = ',';
    std::vector<CsvRow> rows;
};

// Splits decoded (UTF-8) text with the given separator, strictly: a stray double quote is an
// error, not a guess. Blank lines keep their row numbers, so that messages name the rows the
// user sees; CR LF, LF and CR all end a row. An error names its place: "row 4, column 2: ...".
Expected<CsvTable> split_csv(std::string_view text, char separator);

// The separator of the text: tab, semicolon or comma, whichever splits the most rows into two
// or more cells (quotes respected); on a tie the earlier in that order, since a decimal comma
// adds commas to semicolon and tab files but never the other way round.
char detect_separator(std::string_view text);

}  // namespace dalcor::csv
