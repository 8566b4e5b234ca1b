#pragma once

#include <optional>
#include <string>
#include <string_view>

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

    // When the number field just read ends in a digit and a comma with a digit right after it
    // follows ("9,5"), the text from the field to the end of those digits: a decimal comma,
    // which the field rules would split into two numbers. Empty otherwise.
    std::string_view decimal_comma_after(std::string_view field) const;

    // Moves past blanks, commas and line ends, to the next field that holds anything.
    void skip_empty_fields();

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

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int unclosed_quote_line_ = 0;
    std::string quoted_;  // the last quoted field, unescaped
};

}  // namespace dalcor
