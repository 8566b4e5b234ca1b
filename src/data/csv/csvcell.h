#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/messagetext.h"

// What one CSV cell holds: a number, a value below the limit of quantification, or neither.
namespace dalcor::csv {

// A cell number: optional sign, digits with at most one decimal mark, optional exponent
// (E or e), and nothing else. `mark` is the decimal mark found ('.' or ','), 0 for none.
struct CellNumber {
    double value = 0;
    char mark = 0;
};

enum class CellNumberError { NotANumber, DecimalComma, OutOfRange };

struct CellNumberScan {
    std::optional<CellNumber> number;
    CellNumberError error = CellNumberError::NotANumber;  // when there is no number
};

// Reads a whole cell as a number; a decimal comma only when `comma_allowed`. A value beyond the
// range of a double is refused, never clamped or read as 0.
CellNumberScan scan_cell_number(std::string_view cell, bool comma_allowed);

// A censored cell: "<LOQ", "< LOQ", "<LLOQ", "BLQ", "BQL", "ND", "n.d." (any case, blanks
// anywhere), which leave the limit to the user, or "<" with a number ("<0.05", "< 0,05"),
// which gives it. `limit_text` is the text after "<", empty when the cell gives no limit.
struct CensoredCell {
    std::string limit_text;
};
std::optional<CensoredCell> censored_cell(std::string_view cell);

// A cell as a message quotes it: short, and invisible characters written visibly.
using dalcor::shown;

// A spreadsheet takes a cell that begins with "=", "+", "-", "@", a tab or a carriage return for
// a formula, which it may run. Such a text is written with an apostrophe in front, and so is
// one that begins with apostrophes before such a character; reading drops that one apostrophe
// again, so that every text comes back as it was.
std::string formula_guarded(std::string_view text);
std::string formula_unguarded(std::string_view cell);

// A number for a message, with a zero before the point ("0.05", "12", "1E-05").
std::string message_number(double value);

}  // namespace dalcor::csv
