#include "cli/jsonwriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/shortestdigits.h"

namespace dalcor::cli {

namespace {

// The shortest round-trip digits of a finite, non-zero number, in fixed or exponent form, into
// `text` (room for 32 characters); returns the length. Built in a local buffer and appended at
// once: a study writes about a thousand numbers.
size_t shortest_text(double value, char* text) {
    char* t = text;
    if (value < 0) {
        *t++ = '-';
    }
    const ShortestDigits shortest = shortest_digits(std::fabs(value));
    const char* const digits = shortest.digits.data();
    const int count = shortest.count;
    const int exponent = shortest.exponent;
    const bool negative_exponent = exponent < 0;
    const int magnitude = std::abs(exponent);

    const int point = exponent + 1;  // digits before the decimal point
    // Whichever form is shorter; fixed on a tie.
    const int exponent_length = 2 + (magnitude >= 100 ? 3 : 2);
    const int scientific_length = count + (count > 1 ? 1 : 0) + exponent_length;
    const int fixed_length = point <= 0 ? 2 - point + count : point < count ? count + 1 : point;
    const auto copy = [&t](const char* from, int n) {
        std::memcpy(t, from, static_cast<size_t>(n));
        t += n;
    };
    if (scientific_length < fixed_length) {
        *t++ = digits[0];
        if (count > 1) {
            *t++ = '.';
            copy(digits + 1, count - 1);
        }
        *t++ = 'e';
        *t++ = negative_exponent ? '-' : '+';
        if (magnitude >= 100) {
            *t++ = static_cast<char>('0' + magnitude / 100);
        }
        *t++ = static_cast<char>('0' + magnitude / 10 % 10);
        *t++ = static_cast<char>('0' + magnitude % 10);
    } else if (point <= 0) {
        *t++ = '0';
        *t++ = '.';
        std::memset(t, '0', static_cast<size_t>(-point));
        t += -point;
        copy(digits, count);
    } else if (point < count) {
        copy(digits, point);
        *t++ = '.';
        copy(digits + point, count - point);
    } else {
        copy(digits, count);
        std::memset(t, '0', static_cast<size_t>(point - count));
        t += point - count;
    }
    return static_cast<size_t>(t - text);
}

// Whole numbers that a double holds exactly, and all their neighbours with them, are written
// with every digit, as the earlier output did; beyond 2^53 only the shortest digits count.
bool written_whole(double value) {
    constexpr double kTwoTo53 = 9007199254740992.0;
    // Within 2^53 the conversion to an integer is exact for whole numbers and drops the fraction
    // of the others: the same test as value == trunc(value), which the baseline instruction set
    // can only make as a library call.
    return std::abs(value) <= kTwoTo53 &&
           value == static_cast<double>(static_cast<long long>(value));
}

void append_whole(std::string& out, double value) {
    std::array<char, 24> buffer;
    const auto end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<long long>(value))
            .ptr;
    out.append(buffer.data(), end);
}

// The texts of the numbers one document wrote last, by their bits. A study repeats many of its
// numbers (the concentrations as read, corrected and observed; each group's fitted value for
// every animal; the residuals sorted), and to_chars is most of the cost of a number. Kept per
// thread, with entries of earlier documents ignored: each document pays for its own numbers.
class NumberMemo {
  public:
    static NumberMemo& of_this_thread() {
        thread_local NumberMemo memo;
        return memo;
    }

    // Forgets the numbers of the documents before.
    void start_document() {
        if (++document_ == 0) {  // wrapped: no entry may look current
            entries_.fill({});
            document_ = 1;
        }
    }

    void append(std::string& out, double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Entry& entry = entries_[(bits * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits)];
        if (entry.document != document_ || entry.bits != bits) {
            entry.bits = bits;
            entry.document = document_;
            entry.length = static_cast<std::uint8_t>(shortest_text(value, entry.text.data()));
        }
        out.append(entry.text.data(), entry.length);
    }

  private:
    static constexpr int kSlotBits = 10;  // a 7 x 15 study writes about 450 distinct numbers
    struct Entry {
        std::uint64_t bits = 0;
        std::uint32_t document = 0;  // 0: never filled
        std::uint8_t length = 0;
        std::array<char, 32> text;
    };
    std::array<Entry, 1 << kSlotBits> entries_{};
    std::uint32_t document_ = 0;
};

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
    if (written_whole(value)) {
        append_whole(out, value);
        return;
    }
    std::array<char, 32> text;
    out.append(text.data(), shortest_text(value, text.data()));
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
    : out_(out), indented_(layout == Layout::Indented) {
    NumberMemo::of_this_thread().start_document();
}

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
    if (depth_ == 0) {
        return;
    }
    if (filled_) {
        out_.push_back(',');
        if (indented_) {
            out_.push_back('\n');
        }
    }
    filled_ = true;
    indent(depth_);
}

void JsonWriter::begin_object() {
    before_value();
    out_ += indented_ ? "{\n" : "{";
    ++depth_;
    filled_ = false;
}

void JsonWriter::end_object() {
    --depth_;
    if (filled_ && indented_) {
        out_ += '\n';
    }
    indent(depth_);
    out_ += '}';
    filled_ = true;  // the enclosing container holds this one
}

void JsonWriter::begin_array() {
    before_value();
    out_ += indented_ ? "[\n" : "[";
    ++depth_;
    filled_ = false;
}

void JsonWriter::end_array() {
    --depth_;
    if (filled_ && indented_) {
        out_ += '\n';
    }
    indent(depth_);
    out_ += ']';
    filled_ = true;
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
    if (!std::isfinite(value)) {
        out_ += "null";
    } else if (written_whole(value)) {
        append_whole(out_, value);
    } else {
        NumberMemo::of_this_thread().append(out_, value);
    }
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
