#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "data/numberscan.h"

namespace dalcor {

// Splits the decoded text of a data file into fields: a field ends at a comma or a line end
// (CR LF, LF or CR); blanks before a field are skipped; a number field also ends at a blank; a
// field that begins with a double quote runs to the next lone double quote ("" stands for one
// quote inside), line ends included, and the quotes are dropped.
class FieldReader {
  public:
    explicit FieldReader(std::string_view text) : text_(text) {}

    // Nothing when the text has ended before the field. The view stays valid until the next
    // field is read: it points into the text, or for a quoted field into the reader's own copy
    // with the doubled quotes undone.
    std::optional<std::string_view> text_field();
    std::optional<std::string_view> number_field();

    // A number field and scan_number of it, read in one pass when it holds a plain decimal.
    struct ScannedField {
        std::string_view text;
        NumberScan scan;
    };
    std::optional<ScannedField> scanned_number_field();

    // The line on which the next field begins (1-based).
    int line() const { return line_; }

    // The line of a double quote that was never closed, once a field has failed for it; else 0.
    int unclosed_quote_line() const { return unclosed_quote_line_; }

  private:
    bool at_end() const { return pos_ >= text_.size(); }
    char peek() const { return text_[pos_]; }
    bool at_line_end() const { return !at_end() && (peek() == '\r' || peek() == '\n'); }
    void skip_blanks();
    void skip_line_end();
    // After a field: what is left up to the next comma or line end is dropped with it.
    void skip_to_next_field();
    std::optional<std::string_view> quoted();
    // After a number field that ends at `p`: its blanks and the comma or line end that follows.
    void finish_number_field(const char* p);

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int unclosed_quote_line_ = 0;
    std::string quoted_;  // the last quoted field, unescaped
};

}  // namespace dalcor
