/*
 * Reads single CSV cells as numbers or censored values, guards texts against being taken for
 * formulas, and formats numbers for messages. Numbers are checked by hand while a normalised copy
 * is built, and std::from_chars converts that copy, so the result does not depend on the locale.
 * The functions share no changing state.
 */
#include "data/csv/csvcell.h"

#include <array>
#include <charconv>
#include <system_error>

#include "data/numbertext.h"

namespace dalcor::csv {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The cell in lower case without blanks, for comparing with the censoring words.
std::string squeezed(std::string_view cell) {
    std::string text;
    for (char c : cell) {
        if (c != ' ' && c != '\t') {
            text.push_back(lower(c));
        }
    }
    return text;
}

// Whether `text` after its leading apostrophes begins with what starts a formula.
bool starts_formula(std::string_view text) {
    // Leading apostrophes are skipped so that guarding can be undone: '=a is written as ''=a and
    // comes back as '=a, while 'abc is left alone both ways.
    const std::size_t first = text.find_first_not_of('\'');
    return first != std::string_view::npos &&
           std::string_view("=+-@\t\r").find(text[first]) != std::string_view::npos;
}

}  // namespace

std::string formula_guarded(std::string_view text) {
    return starts_formula(text) ? "'" + std::string(text) : std::string(text);
}

std::string formula_unguarded(std::string_view cell) {
    const bool guarded = cell.starts_with('\'') && starts_formula(cell);
    return std::string(guarded ? cell.substr(1) : cell);
}

CellNumberScan scan_cell_number(std::string_view cell, bool comma_allowed) {
    CellNumberScan scan;
    std::string text;  // the cell with a point as decimal mark, for from_chars
    std::size_t i = 0;
    // Copies a run of digits to `text`, moving `i` past it, and returns the run's length; 0 means
    // that digits are missing.
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < cell.size() && is_digit(cell[i])) {
            text.push_back(cell[i++]);
        }
        return i - start;
    };
    bool negative = false;
    // The sign stays out of `text`, as from_chars accepts no leading plus; it is applied at the
    // end. With commas allowed, -1,5e+3 becomes 1.5e+3 and yields -1500 with the comma as mark.
    if (i < cell.size() && (cell[i] == '+' || cell[i] == '-')) {
        negative = cell[i] == '-';
        ++i;
    }
    std::size_t count = digits();
    char mark = 0;
    if (i < cell.size() && (cell[i] == '.' || cell[i] == ',')) {
        mark = cell[i++];
        text.push_back('.');
        count += digits();
    }
    if (count == 0) {
        return scan;
    }
    if (i < cell.size() && (cell[i] == 'e' || cell[i] == 'E')) {
        text.push_back('e');
        ++i;
        if (i < cell.size() && (cell[i] == '+' || cell[i] == '-')) {
            text.push_back(cell[i++]);
        }
        if (digits() == 0) {
            return scan;
        }
    }
    if (i != cell.size()) {
        return scan;
    }
    // Tested after the whole cell has parsed, so 1,5 is reported as a decimal comma but 1,x as not
    // a number.
    if (mark == ',' && !comma_allowed) {
        scan.error = CellNumberError::DecimalComma;
        return scan;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        scan.error = CellNumberError::OutOfRange;
        return scan;
    }
    scan.number = CellNumber{negative ? -value : value, mark};
    return scan;
}

std::optional<CensoredCell> censored_cell(std::string_view cell) {
    static const std::array<std::string_view, 8> kWords = {"<loq", "<lloq", "<lq",  "blq",
                                                           "bql",  "nd",    "n.d.", "n.d"};
    const std::string text = squeezed(cell);
    for (std::string_view word : kWords) {
        if (text == word) {
            return CensoredCell{};
        }
    }
    // Tested after the words, so <LOQ gives no limit. The limit is cut from the original cell, not
    // the squeezed copy: < 0,05 gives 0,05. Whether it is a number is not checked here.
    if (text.size() > 1 && text[0] == '<') {
        std::size_t start = cell.find('<') + 1;
        while (start < cell.size() && (cell[start] == ' ' || cell[start] == '\t')) {
            ++start;
        }
        return CensoredCell{std::string(cell.substr(start))};
    }
    return std::nullopt;
}

std::string message_number(double value) {
    std::string text = number_text(value);
    if (text[0] == ' ') {
        text.erase(0, 1);
    }
    // Steps over a minus sign, so the zero goes between it and the point: -.5 becomes -0.5.
    const std::size_t point = text[0] == '-' ? 1 : 0;
    if (text[point] == '.') {
        text.insert(point, "0");
    }
    return text;
}

}  // namespace dalcor::csv
