/*
 * Checks and decodes UTF-8, converts it to and from Windows-1252, and spots wide encodings from
 * the first bytes. The UTF-8 check and the conversion to Windows-1252 share the strict decoder
 * next_code_point, so both refuse the same sequences. One table serves both conversions, indexed
 * by byte in one direction and searched by code point in the other, which keeps them inverse to
 * each other.
 */
#include "data/textencoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace dalcor {

namespace {

// Code points of bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Three bytes are the longest form needed, as the callers pass only table entries and values up to
// 0xFF. U+20AC becomes E2 82 AC.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

// The caller must pass `i` below the size, because the lead byte is read before any length test.
std::optional<char32_t> next_code_point(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    // The smallest value that needs this length; anything lower is an overlong form. C0 80 decodes
    // to 0, below 0x80, and is refused.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (i + length > s.size()) {
        return std::nullopt;
    }
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return std::nullopt;
    }
    i += length;
    return cp;
}

bool is_valid_utf8(std::string_view bytes) {
    // Data files are mostly ASCII, which needs no decoding: eight bytes at a time while no byte
    // of them has its high bit set.
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::uint64_t word = 0;
        // The last bytes, fewer than eight, skip the word test and are taken singly.
        if (i + sizeof word <= bytes.size()) {
            // memcpy allows any alignment, and the mask is the same for every byte, so byte order
            // does not matter.
            std::memcpy(&word, bytes.data() + i, sizeof word);
            if ((word & kHighBits) == 0) {
                i += sizeof word;
                continue;
            }
        }
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        if (!next_code_point(bytes, i)) {
            return false;
        }
    }
    return true;
}

std::string windows1252_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // The unsigned copy matters: plain char may be signed, and a negative value would fail the
        // range test.
        append_utf8(out, (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char32_t{b});
    }
    return out;
}

std::optional<std::string> utf8_to_windows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto cp = next_code_point(text, i);
        if (!cp) {
            return std::nullopt;
        }
        // Code points 0x80 to 0x9F are left to the table search: U+0081 is in the table and
        // becomes byte 0x81, while U+0080 is not and makes the conversion fail.
        if (*cp < 0x80 || (*cp >= 0xA0 && *cp <= 0xFF)) {
            out.push_back(static_cast<char>(*cp));
            continue;
        }
        bool found = false;
        for (std::size_t k = 0; k < kHigh.size(); ++k) {
            if (kHigh[k] == *cp) {
                out.push_back(static_cast<char>(0x80 + k));
                found = true;
                break;
            }
        }
        if (!found) {
            return std::nullopt;
        }
    }
    return out;
}

// The UTF-32 marks are given with their length, since a plain literal would end at its first zero
// byte.
std::optional<std::string_view> wide_encoding(std::string_view bytes) {
    // UTF-32 first: its little-endian mark begins with the bytes of UTF-16's.
    if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
        bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
        return "UTF-32";
    }
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        return "UTF-16";
    }
    // Without a mark: most of the first characters are Latin letters, digits or blanks, one byte
    // of each pair zero and the other not; no text file of a single-byte encoding or UTF-8 holds
    // zero bytes at all.
    const std::size_t pairs = std::min<std::size_t>(bytes.size() / 2, 512);
    std::size_t low_first = 0, high_first = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        const char first = bytes[2 * i], second = bytes[2 * i + 1];
        low_first += first != '\0' && second == '\0';
        high_first += first == '\0' && second != '\0';
    }
    // At least three quarters of the pairs must have their zero on the same side, so three of four
    // are enough. The two byte orders are counted apart and not added together.
    if (pairs >= 2 && 4 * std::max(low_first, high_first) >= 3 * pairs) {
        return kUtf16WithoutMark;
    }
    return std::nullopt;
}

}  // namespace dalcor
