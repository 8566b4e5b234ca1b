#include "cli/jsonwriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace dalcor::cli {

namespace {

// Exponent text with a sign and at least two digits.
void append_exponent(std::string& out, int exponent) {
    out += exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) {
        out += '0';
    }
    out += std::to_string(magnitude);
}

// The shortest round-trip digits of a finite number, in fixed or exponent form.
void append_shortest(std::string& out, double value) {
    std::array<char, 32> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::scientific)
                         .ptr;
    const char* p = buffer.data();
    if (*p == '-') {
        out += '-';
        ++p;
    }
    std::array<char, 24> digits{};
    int count = 0;
    for (; p != end && *p != 'e'; ++p) {
        if (*p != '.') {
            digits[count++] = *p;
        }
    }
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+'), end, exponent);  // from_chars takes no '+'

    const int point = exponent + 1;  // digits before the decimal point
    // Whichever form is shorter; fixed on a tie.
    const int magnitude = std::abs(exponent);
    const int exponent_length = 2 + (magnitude >= 100 ? 3 : 2);
    const int scientific_length = count + (count > 1 ? 1 : 0) + exponent_length;
    const int fixed_length = point <= 0 ? 2 - point + count : point < count ? count + 1 : point;
    const bool scientific = scientific_length < fixed_length;
    if (scientific) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits.data() + 1, count - 1);
        }
        append_exponent(out, exponent);
    } else if (point <= 0) {
        out += "0.";
        out.append(-point, '0');
        out.append(digits.data(), count);
    } else if (point < count) {
        out.append(digits.data(), point);
        out += '.';
        out.append(digits.data() + point, count - point);
    } else {
        out.append(digits.data(), count);
        out.append(point - count, '0');
    }
}

void append_hex_escape(std::string& out, unsigned char byte) {
    constexpr char kHex[] = "0123456789abcdef";
    out += "\\u00";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xf];
}

// The length of the valid UTF-8 sequence at `text[i]`, or 0 when there is none.
size_t utf8_length(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    unsigned int lowest = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        lowest = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    unsigned int code = lead & (0x7f >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i + k) & 0x3f);
    }
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    return code < lowest || code > 0x10ffff || surrogate ? 0 : length;
}

}  // namespace

void append_json_number(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // Whole numbers that a double holds exactly, and all their neighbours with them, are written
    // with every digit, as the earlier output did; beyond 2^53 only the shortest digits count.
    constexpr double kTwoTo53 = 9007199254740992.0;
    if (value == std::trunc(value) && std::abs(value) <= kTwoTo53) {
        std::array<char, 24> buffer{};
        const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                       static_cast<long long>(value))
                             .ptr;
        out.append(buffer.data(), end);
        return;
    }
    append_shortest(out, value);
}

void append_json_escaped(std::string& out, std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x80) {
            const size_t length = utf8_length(utf8, i);
            if (length == 0) {
                out += "\xef\xbf\xbd";
                ++i;
            } else {
                out.append(utf8.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    append_hex_escape(out, c);
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
}

JsonWriter::JsonWriter(std::string& out, Layout layout)
    : out_(out), indented_(layout == Layout::Indented) {}

void JsonWriter::indent(size_t depth) {
    if (indented_) {
        out_.append(4 * depth, ' ');
    }
}

void JsonWriter::before_value() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (counts_.empty()) {
        return;
    }
    if (counts_.back()++ > 0) {
        out_ += indented_ ? ",\n" : ",";
    }
    indent(counts_.size());
}

void JsonWriter::begin_object() {
    before_value();
    out_ += indented_ ? "{\n" : "{";
    counts_.push_back(0);
}

void JsonWriter::end_object() {
    const bool filled = counts_.back() > 0;
    counts_.pop_back();
    if (filled && indented_) {
        out_ += '\n';
    }
    indent(counts_.size());
    out_ += '}';
}

void JsonWriter::begin_array() {
    before_value();
    out_ += indented_ ? "[\n" : "[";
    counts_.push_back(0);
}

void JsonWriter::end_array() {
    const bool filled = counts_.back() > 0;
    counts_.pop_back();
    if (filled && indented_) {
        out_ += '\n';
    }
    indent(counts_.size());
    out_ += ']';
}

void JsonWriter::key(std::string_view name) {
    before_value();
    out_ += '"';
    append_json_escaped(out_, name);
    out_ += indented_ ? "\": " : "\":";
    after_key_ = true;
}

void JsonWriter::number(double value) {
    before_value();
    append_json_number(out_, value);
}

void JsonWriter::integer(long long value) {
    before_value();
    out_ += std::to_string(value);
}

void JsonWriter::boolean(bool value) {
    before_value();
    out_ += value ? "true" : "false";
}

void JsonWriter::string(std::string_view utf8) {
    before_value();
    out_ += '"';
    append_json_escaped(out_, utf8);
    out_ += '"';
}

void JsonWriter::null() {
    before_value();
    out_ += "null";
}

void JsonWriter::finish() {
    if (indented_) {
        out_ += '\n';
    }
}

}  // namespace dalcor::cli
