#include "data/fieldreader.h"

#include <array>

#include "data/numberscan.h"

namespace dalcor {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// The characters that end a number field: one table look-up a character instead of five
// comparisons.
constexpr std::array<bool, 256> kEndsNumber = [] {
    std::array<bool, 256> ends{};
    for (const unsigned char c : {',', ' ', '\t', '\r', '\n'}) {
        ends[c] = true;
    }
    return ends;
}();

bool ends_number(char c) {
    return kEndsNumber[static_cast<unsigned char>(c)];
}

}  // namespace

const char* FieldReader::last_field_end(std::string_view text) {
    const char* p = text.data() + text.size();
    while (p != text.data() && p[-1] != '\r' && p[-1] != '\n' && p[-1] != ',') {
        --p;
    }
    return p == text.data() ? p : p - 1;
}

void FieldReader::skip_blanks() {
    while (!at_end() && is_blank(peek())) {
        ++pos_;
    }
}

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
    std::string& field = quoted_;
    field.clear();
    while (!at_end()) {
        const char c = peek();
        if (c == '"') {
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                field.push_back('"');
                pos_ += 2;
                continue;
            }
            ++pos_;
            skip_to_next_field();
            return field;
        }
        if (at_line_end()) {
            const std::size_t start = pos_;
            skip_line_end();
            field.append(text_.substr(start, pos_ - start));
            continue;
        }
        field.push_back(c);
        ++pos_;
    }
    unclosed_quote_line_ = opening_line;
    return std::nullopt;
}

std::optional<std::string_view> FieldReader::text_field() {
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
    // Most of a data file is number fields, so this one walks the text by pointer.
    const char* const begin = text_.data();
    const char* const end = begin + text_.size();
    const char* p = begin + pos_;
    if (p == end) {
        return std::nullopt;
    }
    while (p != end && is_blank(*p)) {
        ++p;
    }
    pos_ = static_cast<std::size_t>(p - begin);
    if (p != end && *p == '"') {
        return quoted();
    }
    const char* const start = p;
    while (p != end && !ends_number(*p)) {
        ++p;
    }
    const std::string_view field(start, static_cast<std::size_t>(p - start));
    finish_number_field(p);
    return field;
}

void FieldReader::finish_number_field(const char* p) {
    const char* const begin = text_.data();
    const char* const end = begin + text_.size();
    while (p != end && is_blank(*p)) {
        ++p;
    }
    pos_ = static_cast<std::size_t>(p - begin);
    // A blank ends a number, but the next field begins only after the comma or line end, if one
    // follows; otherwise the next field starts right here ("1 2" holds two numbers).
    if (p != end) {
        if (*p == ',') {
            ++pos_;
        } else if (*p == '\r' || *p == '\n') {
            skip_line_end();
        }
    }
}

std::optional<FieldReader::ScannedField> FieldReader::scanned_number_field() {
    const auto field = number_field();
    if (!field) {
        return std::nullopt;
    }
    return ScannedField{*field, scan_number(*field)};
}

}  // namespace dalcor
