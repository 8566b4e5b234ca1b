#include "data/csv/csvtable.h"

#include <csv.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <utility>

namespace dalcor::csv {

namespace {

int is_blank(unsigned char c) {
    return c == ' ' || c == '\t';
}
int is_space_only(unsigned char c) {
    return c == ' ';
}
int is_line_end(unsigned char c) {
    return c == '\r' || c == '\n';
}

// Collects libcsv's callbacks into rows. With CSV_REPALL_NL libcsv reports every line end, so
// an empty line is an empty row; the LF of a CR LF pair arrives as one more empty row, which is
// not counted.
struct Collector {
    std::vector<CsvRow> rows;
    CsvRow current;
    bool row_has_fields = false;
    int previous_end = 0;  // the character that ended the last row
    int next_number = 1;

    void field(std::string_view text) {
        current.cells.emplace_back(text);
        row_has_fields = true;
    }
    void row_end(int terminator) {
        const bool lf_of_crlf = !row_has_fields && terminator == '\n' && previous_end == '\r';
        previous_end = terminator;
        if (lf_of_crlf) {
            return;
        }
        while (!current.cells.empty() && current.cells.back().empty()) {
            current.cells.pop_back();
        }
        current.number = next_number++;
        rows.push_back(std::move(current));
        current = CsvRow{};
        row_has_fields = false;
    }
    // The row and column of the field libcsv is still reading.
    std::string open_field_place() const {
        return "row " + std::to_string(next_number) + ", column " +
               std::to_string(current.cells.size() + 1);
    }
};

void on_field(void* data, std::size_t size, void* collector) {
    static_cast<Collector*>(collector)->field(
        std::string_view(static_cast<const char*>(data), data == nullptr ? 0 : size));
}
void on_row(int terminator, void* collector) {
    static_cast<Collector*>(collector)->row_end(terminator);
}

struct Parser {
    csv_parser parser{};
    Parser(char separator, bool strict) {
        const unsigned char options = CSV_REPALL_NL | (strict ? CSV_STRICT | CSV_STRICT_FINI : 0);
        if (csv_init(&parser, options) != CSV_SUCCESS) {
            throw std::runtime_error("the CSV parser cannot start");
        }
        csv_set_delim(&parser, static_cast<unsigned char>(separator));
        // A tab that separates cells must not be trimmed away as a blank.
        csv_set_space_func(&parser, separator == '\t' ? is_space_only : is_blank);
        csv_set_term_func(&parser, is_line_end);
    }
    ~Parser() { csv_free(&parser); }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
};

// The rows split, and the error that stopped the split if one did: a lenient split's rows still
// count towards the separator.
struct SplitResult {
    CsvTable table;  // on an error, the rows before it
    std::string error;
    bool ok() const { return error.empty(); }
};

SplitResult split(std::string_view text, char separator, bool strict) {
    Parser p(separator, strict);
    Collector collector;
    SplitResult result;
    result.table.separator = separator;
    if (csv_parse(&p.parser, text.data(), text.size(), on_field, on_row, &collector) !=
        text.size()) {
        // Strict parsing: a quote inside an unquoted cell, or text after a closing quote, is an
        // error rather than a guess at what the cell meant.
        result.error = collector.open_field_place() +
                       ": a double quote stands where it cannot; a cell in quotes begins and ends "
                       "with one, and a quote inside it is doubled";
        result.table.rows = std::move(collector.rows);
        return result;
    }
    const std::string open_place = collector.open_field_place();
    if (csv_fini(&p.parser, on_field, on_row, &collector) != 0) {
        result.error = open_place + ": the double quote that opens this cell is never closed";
    }
    result.table.rows = std::move(collector.rows);
    return result;
}

}  // namespace

Expected<CsvTable> split_csv(std::string_view text, char separator) {
    SplitResult result = split(text, separator, true);
    if (!result.ok()) {
        return unexpected(std::move(result.error));
    }
    return std::move(result.table);
}

char detect_separator(std::string_view text) {
    constexpr std::array<char, 3> kCandidates = {'\t', ';', ','};
    // A separator under which the file reads without a quote error wins over one under which
    // it does not: a quoted text may hold the other separators, even on lines of their own.
    // Among those alike, the one that splits the most rows into two or more cells; when no
    // separator reads cleanly, the lenient count decides and the split that follows reports
    // the quote error at its true column.
    char best = ',';
    std::pair<bool, long> best_score{false, -1};
    for (char candidate : kCandidates) {
        const SplitResult strict = split(text, candidate, true);
        const SplitResult& counted = strict.ok() ? strict : split(text, candidate, false);
        long rows = 0;
        for (const CsvRow& row : counted.table.rows) {
            rows += row.cells.size() >= 2 ? 1 : 0;
        }
        const std::pair<bool, long> score{strict.ok(), rows};
        if (score > best_score) {
            best_score = score;
            best = candidate;
        }
    }
    return best;
}

}  // namespace dalcor::csv
