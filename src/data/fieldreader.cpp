/*
 * Cuts a text into fields in one forward pass. Both field readers share one position: each skips
 * leading blanks, hands a field that opens with a double quote to quoted(), and otherwise takes a
 * view straight out of the text. Each then moves past the separator, so that the next call starts
 * on the next field. The decimal comma check works on the view just returned and moves nothing.
 */
#include "data/fieldreader.h"

namespace dalcor {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool ends_number(char c) {
    return c == ',' || is_blank(c) || c == '\r' || c == '\n';
}

}  // namespace

void FieldReader::skip_blanks() {
    while (!at_end() && is_blank(peek())) {
        ++pos_;
    }
}

// Needs the position to be on a CR or LF. CR LF is taken as one line end, so the line count rises
// by one and not by two.
void FieldReader::skip_line_end() {
    if (peek() == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
        ++pos_;
    }
    ++pos_;
    ++line_;
}

// Takes one separator at most, so "a,,b" keeps its empty middle field.
void FieldReader::skip_to_next_field() {
    while (!at_end() && peek() != ',' && !at_line_end()) {
        ++pos_;
    }
    if (at_end()) {
        return;
    }
    if (peek() == ',') {
        ++pos_;
    } else {
        skip_line_end();
    }
}

std::optional<std::string_view> FieldReader::quoted() {
    const int opening_line = line_;
    ++pos_;  // the opening quote
    quoted_.clear();
    while (!at_end()) {
        const char c = peek();
        if (c == '"') {
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                quoted_.push_back('"');
                pos_ += 2;
                continue;
            }
            ++pos_;
            skip_to_next_field();
            return quoted_;
        }
        // A line end inside quotes is copied as it stands but still counted, so line() stays right
        // after a field that spans lines.
        if (at_line_end()) {
            const std::size_t start = pos_;
            skip_line_end();
            quoted_.append(text_.substr(start, pos_ - start));
            continue;
        }
        quoted_.push_back(c);
        ++pos_;
    }
    // By now the rest of the text is used up and line_ has moved on, so the line of the opening
    // quote is the one kept.
    unclosed_quote_line_ = opening_line;
    return std::nullopt;
}

std::optional<std::string_view> FieldReader::text_field() {
    // Tested before the blanks are skipped: a text with only blanks left still gives one empty
    // field.
    if (at_end()) {
        return std::nullopt;
    }
    skip_blanks();
    if (!at_end() && peek() == '"') {
        return quoted();
    }
    const std::size_t start = pos_;
    while (!at_end() && peek() != ',' && !at_line_end()) {
        ++pos_;
    }
    const std::string_view field = text_.substr(start, pos_ - start);
    skip_to_next_field();
    return field;
}

std::optional<std::string_view> FieldReader::number_field() {
    if (at_end()) {
        return std::nullopt;
    }
    skip_blanks();
    if (!at_end() && peek() == '"') {
        return quoted();
    }
    const std::size_t start = pos_;
    while (!at_end() && !ends_number(peek())) {
        ++pos_;
    }
    const std::string_view field = text_.substr(start, pos_ - start);
    // A blank ends a number, but the next field begins only after the comma or line end, if one
    // follows; otherwise the next field starts right here ("1 2" holds two numbers).
    skip_blanks();
    if (!at_end()) {
        if (peek() == ',') {
            ++pos_;
        } else if (at_line_end()) {
            skip_line_end();
        }
    }
    return field;
}

std::string_view FieldReader::decimal_comma_after(std::string_view field) const {
    // A quoted field lies in the reader's own copy, and no comma joins it to the next.
    if (field.empty() || field.data() == quoted_.data() || !is_digit(field.back())) {
        return {};
    }
    const char* const end = text_.data() + text_.size();
    const char* const after = field.data() + field.size();
    if (end - after < 2 || after[0] != ',' || !is_digit(after[1])) {
        return {};
    }
    // Works from the view, since the position is already past the comma. For "9,5,2" and the field
    // "9" this stops at the second comma and gives "9,5".
    const char* last = after + 1;
    while (last != end && !ends_number(*last)) {
        ++last;
    }
    return {field.data(), static_cast<std::size_t>(last - field.data())};
}

void FieldReader::skip_empty_fields() {
    while (!at_end() && (is_blank(peek()) || peek() == ',' || at_line_end())) {
        // Line ends go through skip_line_end, as a bare step would lose count of the lines.
        if (at_line_end()) {
            skip_line_end();
        } else {
            ++pos_;
        }
    }
}

}  // namespace dalcor
