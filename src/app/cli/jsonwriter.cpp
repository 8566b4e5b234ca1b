#include "cli/jsonwriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "cli/shortestdigits.h"

namespace dalcor::cli {

namespace {

// The room taken ahead for one number, keyword or integer: a number text's three words and a
// little more.
constexpr std::size_t kValueRoom = 64;
static_assert(kValueRoom >= sizeof NumberText::words);

char* put_literal(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* put_text(char* out, const NumberText& text) {
    std::memcpy(out, text.words, sizeof text.words);
    return out + text.length;
}

}  // namespace

// The texts of the numbers the current document has written, by their bits. A study repeats
// many of its numbers (the concentrations as read, corrected and observed; each group's fitted
// value for every animal; the residuals sorted), and finding the digits is most of the cost of
// a number. One a thread; a new document empties the entries the last one filled, so that each
// document pays for its own numbers.
class NumberMemo {
  public:
    static NumberMemo& start_document() {
        thread_local NumberMemo memo;
        memo.forget();
        return memo;
    }

    // The text of `value` at `out` with kValueRoom bytes of room. Most numbers are found in
    // their home slot, the only case kept inline.
    char* put(char* out, double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Entry* const home = &entries_[(bits * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits)];
        if (home->bits == bits) {
            return copy_text(out, *home);
        }
        return put_beyond_home(out, value, bits, home);
    }

  private:
    // A 7 x 15 study writes about 600 distinct numbers, some 470 of them not whole.
    static constexpr int kSlotBits = 10;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    static constexpr std::size_t kProbes = 4;
    // The bits, then 23 bytes of text and its length.
    struct Entry {
        std::uint64_t bits;
        std::uint64_t words[3];
    };
    static constexpr Entry kEmpty = {~std::uint64_t{0}, {0x6C6C756EULL, 0, std::uint64_t{4} << 56}};

    NumberMemo() { entries_.fill(kEmpty); }

    // Whether the text of the number with these bits leaves a byte for its length: magnitudes
    // from 2^-328 to below 2^332 (1e-99 to 1e100 and a little less) have texts of at most 23
    // bytes, where the longest ones, "-1.2345678901234567e-308", need three exponent digits. Zero,
    // NaN and infinity are not kept either, which costs little.
    static bool kept(std::uint64_t bits) {
        const std::uint64_t exponent = (bits >> 52) & 0x7FF;
        return exponent - (1023 - 328) < 328 + 332;
    }

    // Word by word, as they were stored.
    static char* copy_text(char* out, const Entry& entry) {
        for (int i = 0; i < 3; ++i) {
            std::memcpy(out + 8 * i, &entry.words[i], 8);
        }
        return out + (entry.words[2] >> 56);
    }

    [[gnu::noinline]] char* put_beyond_home(char* out, double value, std::uint64_t bits,
                                            Entry* const home) {
        // A few slots from the hashed one on: a study's numbers then all find room, where one
        // slot a number would lose a tenth of the repeats to collisions. An empty entry holds
        // the text of its own bits, a NaN's "null", so that the bits alone tell a hit.
        if (!kept(bits)) {
            std::uint64_t words[3];
            return put_number_text(out, words, value);
        }
        Entry* entry = home;
        if (entry->bits != kEmpty.bits) {
            for (++entry; entry != home + kProbes; ++entry) {
                if (entry->bits == bits) {
                    return copy_text(out, *entry);
                }
                if (entry->bits == kEmpty.bits) {
                    break;
                }
            }
        }
        if (entry == home + kProbes) {
            entry = home;  // all taken: the home entry gives way
        } else {
            filled_[filled_count_++] = static_cast<std::uint16_t>(entry - entries_.data());
        }
        // The words go to the text and to the entry alike: copying the fresh text into the
        // entry would read back bytes not yet stored.
        entry->bits = bits;
        return put_number_text(out, entry->words, value);
    }

    void forget() {
        for (std::size_t i = 0; i < filled_count_; ++i) {
            entries_[filled_[i]] = kEmpty;
        }
        filled_count_ = 0;
    }

    // The probes run past the last slot rather than wrap.
    std::array<Entry, kSlots + kProbes> entries_;
    std::array<std::uint16_t, kSlots + kProbes> filled_;
    std::size_t filled_count_ = 0;
};

namespace {

// The longest text of one byte: a control character as "\u001f".
constexpr std::size_t kEscapedWidth = 6;

// The bytes that cannot go into a JSON string as they are: quote, backslash, control
// characters, and the bytes over 0x7f, which must be checked for valid UTF-8.
constexpr std::array<bool, 256> kSpecial = [] {
    std::array<bool, 256> special{};
    for (int c = 0; c < 256; ++c) {
        special[c] = c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
    }
    return special;
}();

// Whether any of the eight bytes in `word` is special (word tricks with no false positives).
bool any_special(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const auto has_zero = [](std::uint64_t w) { return (w - kOnes) & ~w & kHighs; };
    const std::uint64_t below_blank = (word - 0x20 * kOnes) & ~word & kHighs;
    return (below_blank | has_zero(word ^ ('"' * kOnes)) | has_zero(word ^ ('\\' * kOnes)) |
            (word & kHighs)) != 0;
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

// The special byte at `utf8[i]` (with what follows it) at `out`; returns the bytes it took.
size_t put_special(char*& out, std::string_view utf8, size_t i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0x80) {
        const size_t length = utf8_length(utf8, i);
        if (length == 0) {
            out = put_literal(out, "\xef\xbf\xbd");
            return 1;
        }
        std::memcpy(out, utf8.data() + i, length);
        out += length;
        return length;
    }
    switch (c) {
        case '"':
            out = put_literal(out, "\\\"");
            break;
        case '\\':
            out = put_literal(out, "\\\\");
            break;
        case '\b':
            out = put_literal(out, "\\b");
            break;
        case '\f':
            out = put_literal(out, "\\f");
            break;
        case '\n':
            out = put_literal(out, "\\n");
            break;
        case '\r':
            out = put_literal(out, "\\r");
            break;
        case '\t':
            out = put_literal(out, "\\t");
            break;
        default: {
            constexpr char kHex[] = "0123456789abcdef";
            const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xf]};
            std::memcpy(out, escape, sizeof escape);
            out += sizeof escape;
        }
    }
    return 1;
}

// `utf8` from byte `i` on escaped at `out`, one byte or word at a time.
char* put_escaped_from(char* out, std::string_view utf8, size_t i) {
    const char* const text = utf8.data();
    const size_t size = utf8.size();
    while (i < size) {
        if (size - i >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, text + i, 8);
            if (!any_special(word)) {
                std::memcpy(out, &word, 8);
                out += 8;
                i += 8;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (kSpecial[c]) {
            i += put_special(out, utf8, i);
        } else {
            *out++ = static_cast<char>(c);
            ++i;
        }
    }
    return out;
}

// `utf8` escaped at `out`, which has kEscapedWidth bytes of room for each of its bytes. Names
// and most texts need no escape at all: they go a word at a time, the last word overlapping
// the one before it, and a name of four to seven bytes as two overlapping halves.
char* put_escaped(char* out, std::string_view utf8) {
    const char* const text = utf8.data();
    const size_t size = utf8.size();
    if (size >= 8) {
        size_t i = 0;
        for (; size - i >= 8; i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, text + i, 8);
            if (any_special(word)) {
                return put_escaped_from(out + i, utf8, i);
            }
            std::memcpy(out + i, &word, 8);
        }
        if (i < size) {
            std::uint64_t last = 0;
            std::memcpy(&last, text + size - 8, 8);
            if (any_special(last)) {
                return put_escaped_from(out + i, utf8, i);
            }
            std::memcpy(out + size - 8, &last, 8);
        }
        return out + size;
    }
    if (size >= 4) {
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        std::memcpy(&first, text, 4);
        std::memcpy(&last, text + size - 4, 4);
        if (!any_special(first | (std::uint64_t{last} << 32))) {
            std::memcpy(out, &first, 4);
            std::memcpy(out + size - 4, &last, 4);
            return out + size;
        }
    }
    return put_escaped_from(out, utf8, 0);
}

}  // namespace

void append_json_number(std::string& out, double value) {
    const size_t size = out.size();
    out.resize(size + kValueRoom);
    out.resize(
        static_cast<size_t>(put_text(out.data() + size, json_number_text(value)) - out.data()));
}

void append_json_escaped(std::string& out, std::string_view utf8) {
    const size_t size = out.size();
    out.resize(size + kEscapedWidth * utf8.size());
    out.resize(static_cast<size_t>(put_escaped(out.data() + size, utf8) - out.data()));
}

JsonWriter::JsonWriter(std::string& out, Layout layout)
    : out_(out), memo_(NumberMemo::start_document()), indented_(layout == Layout::Indented) {}

JsonWriter::~JsonWriter() {
    settle();
}

void JsonWriter::grow(std::size_t size) {
    // In steps of about 2 KB: the string fills its new bytes with zeros first, and small fills
    // cost a few vector stores where large ones become a string instruction a byte.
    const size_t used = cursor_ ? static_cast<size_t>(cursor_ - out_.data()) : out_.size();
    out_.resize(used + std::max<size_t>(size, 1920));
    cursor_ = out_.data() + used;
    limit_ = out_.data() + out_.size();
}

void JsonWriter::settle() {
    if (cursor_) {
        out_.resize(static_cast<size_t>(cursor_ - out_.data()));
        cursor_ = nullptr;
        limit_ = nullptr;
    }
}

namespace {

// Room an indent takes: it is copied in one fixed piece when it is no wider.
constexpr std::size_t kIndentPiece = 32;

char* put_indent(char* out, std::size_t width) {
    if (width <= kIndentPiece) {
        std::memcpy(out, "                                ", kIndentPiece);
    } else {
        std::memset(out, ' ', width);
    }
    return out + width;
}

}  // namespace

char* JsonWriter::start_value(std::size_t size) {
    if (after_key_) {
        after_key_ = false;
        return room(size);
    }
    if (depth_ == 0) {
        return room(size);
    }
    const size_t indent = indented_ ? 4 * depth_ : 0;
    char* out = room(size + 2 + std::max(indent, kIndentPiece));
    if (filled_) {
        *out++ = ',';
        if (indented_) {
            *out++ = '\n';
        }
    }
    filled_ = true;
    return indented_ ? put_indent(out, indent) : out;
}

void JsonWriter::begin_container(char bracket) {
    char* out = start_value(2);
    *out++ = bracket;
    if (indented_) {
        *out++ = '\n';
    }
    cursor_ = out;
    ++depth_;
    filled_ = false;
}

void JsonWriter::begin_object() {
    begin_container('{');
}

void JsonWriter::begin_array() {
    begin_container('[');
}

void JsonWriter::end_container(char bracket) {
    --depth_;
    const size_t indent = indented_ ? 4 * depth_ : 0;
    char* out = room(2 + std::max(indent, kIndentPiece));
    if (indented_) {
        if (filled_) {
            *out++ = '\n';
        }
        out = put_indent(out, indent);
    }
    *out++ = bracket;
    cursor_ = out;
    filled_ = true;  // the enclosing container holds this one
    if (depth_ == 0) {
        settle();
    }
}

void JsonWriter::end_object() {
    end_container('}');
}

void JsonWriter::end_array() {
    end_container(']');
}

void JsonWriter::key(std::string_view name) {
    char* out = start_value(kEscapedWidth * name.size() + 4);
    *out++ = '"';
    out = put_escaped(out, name);
    out = indented_ ? put_literal(out, "\": ") : put_literal(out, "\":");
    cursor_ = out;
    after_key_ = true;
}

void JsonWriter::end_value(char* end) {
    cursor_ = end;
    if (depth_ == 0) {
        settle();
    }
}

void JsonWriter::number(double value) {
    end_value(memo_.put(start_value(kValueRoom), value));
}

void JsonWriter::number_array(std::span<const double> values) {
    NumberMemo& memo = memo_;
    begin_array();
    if (!values.empty()) {
        // The room for the whole array taken at once, and the separator worked out once: most
        // numbers a study writes are in arrays like these.
        const size_t indent = indented_ ? 4 * depth_ : 0;
        const size_t separator = indented_ ? 2 + std::max(indent, kIndentPiece) : 1;
        char* out = room(values.size() * (separator + kValueRoom));
        if (indented_) {
            out = put_indent(out, indent);
        }
        out = memo.put(out, values[0]);
        if (!indented_) {
            for (size_t i = 1; i < values.size(); ++i) {
                *out++ = ',';
                out = memo.put(out, values[i]);
            }
        } else {
            for (size_t i = 1; i < values.size(); ++i) {
                out[0] = ',';
                out[1] = '\n';
                out = memo.put(put_indent(out + 2, indent), values[i]);
            }
        }
        cursor_ = out;
        filled_ = true;
    }
    end_array();
}

void JsonWriter::integer(long long value) {
    char* const out = start_value(kValueRoom);
    end_value(std::to_chars(out, out + kValueRoom, value).ptr);
}

void JsonWriter::boolean(bool value) {
    end_value(put_literal(start_value(kValueRoom), value ? "true" : "false"));
}

void JsonWriter::string(std::string_view utf8) {
    char* out = start_value(kEscapedWidth * utf8.size() + 2);
    *out++ = '"';
    out = put_escaped(out, utf8);
    *out++ = '"';
    end_value(out);
}

void JsonWriter::null() {
    end_value(put_literal(start_value(kValueRoom), "null"));
}

void JsonWriter::finish() {
    if (indented_) {
        char* const out = room(1);
        *out = '\n';
        cursor_ = out + 1;
    }
    settle();
}

}  // namespace dalcor::cli
