#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/numberscan.h"
#include "data/plaindecimal.h"

namespace dalcor {

// Splits the decoded text of a data file into fields: a field ends at a comma or a line end
// (CR LF, LF or CR); blanks before a field are skipped; a number field also ends at a blank; a
// field that begins with a double quote runs to the next lone double quote ("" stands for one
// quote inside), line ends included, and the quotes are dropped.
class FieldReader {
  public:
    explicit FieldReader(std::string_view text)
        : text_(text), last_field_end_(last_field_end(text)) {}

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

    // The value of the next field when it has the common form of a data file's numbers: blanks,
    // an optional sign, digits with an optional point (at most 19 digits, their whole number
    // below 2^53), then blanks and the end of the field. The number end and the field end are
    // found in the one pass, and the reader moves past the field as scanned_number_field would;
    // `text`, when given, is then the field. False, with the reader unchanged, for every other
    // field: scanned_number_field reads it then, to the same value.
    bool plain_number_field(double& value, std::string_view* text = nullptr);

    // The line on which the next field begins (1-based).
    int line() const { return line_; }

    // The line of a double quote that was never closed, once a field has failed for it; else 0.
    int unclosed_quote_line() const { return unclosed_quote_line_; }

  private:
    bool at_end() const { return pos_ >= text_.size(); }
    char peek() const { return text_[pos_]; }
    bool at_line_end() const { return !at_end() && (peek() == '\r' || peek() == '\n'); }
    void skip_blanks();
    void skip_line_end() {
        if (peek() == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
            ++pos_;
        }
        ++pos_;
        ++line_;
    }
    // The last comma or line end of the text (its start when it has none). No blank, digit,
    // sign or point is one, so a scan for those that starts before it stops there at the latest
    // and needs no check for the end of the text.
    static const char* last_field_end(std::string_view text);
    // After a field: what is left up to the next comma or line end is dropped with it.
    void skip_to_next_field();
    std::optional<std::string_view> quoted();
    // After a number field that ends at `p`: its blanks and the comma or line end that follows.
    void finish_number_field(const char* p);

    std::string_view text_;
    const char* last_field_end_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int unclosed_quote_line_ = 0;
    std::string quoted_;  // the last quoted field, unescaped
};

inline bool FieldReader::plain_number_field(double& value, std::string_view* text) {
    const char* const begin = text_.data();
    const char* p = begin + pos_;
    if (p >= last_field_end_) {
        return false;  // the last field, or none: the general path looks for the text's end
    }
    while (*p == ' ' || *p == '\t') {
        ++p;
    }
    const char* const start = p;
    const bool negative = *p == '-';
    if (negative || *p == '+') {
        ++p;
    }
    // The last field end lies ahead, so the run needs no check for the end of the text.
    const plain_decimal::DigitRun run =
        plain_decimal::read_digit_run(p, [](const char*) { return true; });
    if (run.digits == 0 || run.digits > plain_decimal::kMaxDigits ||
        run.whole >= plain_decimal::kExactWholeLimit) {
        return false;
    }
    p = run.end;
    // What ends the number must end the field too; blanks may come between.
    const char* q = p;
    while (*q == ' ' || *q == '\t') {
        ++q;
    }
    if (*q == '\r' || *q == '\n') {
        pos_ = static_cast<std::size_t>(q - begin);
        skip_line_end();
    } else if (*q == ',') {
        pos_ = static_cast<std::size_t>(q + 1 - begin);
    } else if (q != p) {
        pos_ = static_cast<std::size_t>(q - begin);  // "1 2": the next field starts here
    } else {
        return false;  // an exponent, or text after the number
    }
    const double magnitude =
        static_cast<double>(run.whole) / plain_decimal::kPowers[run.fraction_digits];
    value = negative ? -magnitude : magnitude;
    if (text != nullptr) {
        *text = std::string_view(start, static_cast<std::size_t>(p - start));
    }
    return true;
}

}  // namespace dalcor
