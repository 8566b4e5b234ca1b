/*
 * Builds JSON by appending straight to the caller's string, one value at a time. Values and keys
 * pass through start_value, which decides from after_key_, depth_ and filled_ whether a comma, a
 * line break and an indent come first; the number and string helpers then write the text itself.
 * No stack of containers is kept and the order of calls is not checked, so the caller must pair
 * each begin with its end, call key before the value of an object member, and call finish last.
 */
#include "cli/jsonwriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "data/textcontrols.h"
#include "data/textencoding.h"

namespace dalcor::cli {

namespace {

// Every double a double holds exactly as a whole number, and every neighbour of one, up to 2^53.
constexpr double kTwoTo53 = 9007199254740992.0;

void append_chars(std::string& out, const char* begin, const char* end) {
    out.append(begin, static_cast<std::size_t>(end - begin));
}

// A whole number beyond 2^53 has only its shortest digits: "1e+20" where the exponent form is
// shorter, else the digits with zeros after them ("9007199254740994", "1152921504606847000"),
// where std::to_chars would write every digit of the binary value.
void append_large_whole(std::string& out, double value) {
    std::array<char, 32> text{};
    const char* const end =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific)
            .ptr;
    const std::string_view scientific(text.data(), static_cast<std::size_t>(end - text.data()));
    const std::size_t e = scientific.find('e');
    const std::size_t sign = scientific[0] == '-' ? 1 : 0;
    int exponent = 0;
    // std::from_chars accepts no leading plus, so the '+' of "e+18" is stepped over.
    std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1), end, exponent);
    // The digits of the number written in full: exponent 18 means 19 of them.
    const auto fixed_length = static_cast<std::size_t>(exponent + 1);
    // The minus sign is left out of the comparison, as both forms have it. "1e+20" has 5
    // characters against 21 digits and stays as it is; "1.152921504606847e+18" has 21 against 19
    // and is written out. Equal lengths take the digits.
    if (scientific.size() - sign < fixed_length) {
        out.append(scientific);
        return;
    }
    std::string digits(scientific.substr(0, e));
    if (const std::size_t point = digits.find('.'); point != std::string::npos) {
        digits.erase(point, 1);
    }
    out.append(digits);
    // For 2^60 the 16 digits left without the point get 3 zeros. The count cannot wrap below zero:
    // a double beyond 2^53 has at least 16 places, and its shortest digits never outnumber them.
    out.append(fixed_length - (digits.size() - sign), '0');
}

// The length of the valid UTF-8 sequence at `text[i]`, or 0 when there is none.
std::size_t utf8_length(std::string_view text, std::size_t i) {
    std::size_t end = i;
    return next_code_point(text, end) ? end - i : 0;
}

}  // namespace

void append_json_number(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    std::array<char, 32> text{};
    char* const begin = text.data();
    // Within this bound the cast to std::int64_t is exact and cannot overflow; the comparison with
    // std::trunc keeps fractions such as 0.5 out of it.
    if (std::abs(value) <= kTwoTo53 && value == std::trunc(value)) {
        // "-0" too is written "0".
        append_chars(
            out, begin,
            std::to_chars(begin, begin + text.size(), static_cast<std::int64_t>(value)).ptr);
    } else if (std::abs(value) > kTwoTo53) {
        append_large_whole(out, value);  // every double beyond 2^53 is whole
    } else {
        // The shortest text that reads back as the value; the fixed form on a tie.
        append_chars(out, begin, std::to_chars(begin, begin + text.size(), value).ptr);
    }
}

void append_json_escaped(std::string& out, std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x80) {
            const std::size_t length = utf8_length(utf8, i);
            if (length == 0) {
                // Only this one byte is consumed, so decoding resumes at the very next byte and a
                // valid character after a broken one is kept.
                out.append("\xef\xbf\xbd");
            } else if (text_control_at(utf8.substr(i, length)) == length) {
                // A C1 control or a direction mark as its escape, the same string to a JSON
                // reader, so that the output on a terminal shows it rather than obeys it.
                const auto byte = [&](std::size_t k) {
                    return static_cast<unsigned>(static_cast<unsigned char>(utf8[i + k]));
                };
                const unsigned code =
                    length == 2
                        ? ((byte(0) & 0x1fu) << 6) | (byte(1) & 0x3fu)
                        : ((byte(0) & 0x0fu) << 12) | ((byte(1) & 0x3fu) << 6) | (byte(2) & 0x3fu);
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", code);
                out.append(escape);
                // The loop's own ++i steps over the last byte of the sequence.
                i += length - 1;
            } else {
                out.append(utf8.substr(i, length));
                i += length - 1;
            }
            continue;
        }
        switch (c) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\b':
                out.append("\\b");
                break;
            case '\f':
                out.append("\\f");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            default:
                if (c < 0x20) {
                    constexpr char kHex[] = "0123456789abcdef";
                    out.append("\\u00");
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 0xf]);
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
}

void JsonWriter::indent() {
    if (indented_) {
        out_.append(4 * depth_, ' ');
    }
}

void JsonWriter::start_value() {
    // The key has already written the comma, line break and indent of this member, so its value
    // adds none.
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (depth_ == 0) {
        return;
    }
    if (filled_) {
        out_.append(indented_ ? ",\n" : ",");
    }
    filled_ = true;
    indent();
}

void JsonWriter::begin_container(char bracket) {
    start_value();
    out_.push_back(bracket);
    if (indented_) {
        out_.push_back('\n');
    }
    ++depth_;
    // Cleared only after start_value has used it for the enclosing container; the first member
    // inside then gets no comma.
    filled_ = false;
}

void JsonWriter::end_container(char bracket) {
    // The depth falls first so that the closing bracket is indented like the line that opened the
    // container. It is unsigned and would wrap round if no container were open.
    --depth_;
    // An empty container skips this break, because begin_container has already ended the line.
    if (indented_ && filled_) {
        out_.push_back('\n');
    }
    indent();
    out_.push_back(bracket);
    filled_ = true;  // the enclosing container holds this one
}

void JsonWriter::begin_object() {
    begin_container('{');
}

void JsonWriter::end_object() {
    end_container('}');
}

void JsonWriter::begin_array() {
    begin_container('[');
}

void JsonWriter::end_array() {
    end_container(']');
}

void JsonWriter::key(std::string_view name) {
    start_value();
    out_.push_back('"');
    append_json_escaped(out_, name);
    out_.append(indented_ ? "\": " : "\":");
    after_key_ = true;
}

void JsonWriter::number(double value) {
    start_value();
    append_json_number(out_, value);
}

void JsonWriter::number_array(std::span<const double> values) {
    begin_array();
    for (const double value : values) {
        number(value);
    }
    end_array();
}

// Not routed through number(): as a double, a value beyond 2^53 could lose digits.
void JsonWriter::integer(long long value) {
    start_value();
    std::array<char, 32> text{};
    append_chars(out_, text.data(),
                 std::to_chars(text.data(), text.data() + text.size(), value).ptr);
}

void JsonWriter::boolean(bool value) {
    start_value();
    out_.append(value ? "true" : "false");
}

void JsonWriter::string(std::string_view utf8) {
    start_value();
    out_.push_back('"');
    append_json_escaped(out_, utf8);
    out_.push_back('"');
}

void JsonWriter::null() {
    start_value();
    out_.append("null");
}

void JsonWriter::finish() {
    if (indented_) {
        out_.push_back('\n');
    }
}

}  // namespace dalcor::cli
