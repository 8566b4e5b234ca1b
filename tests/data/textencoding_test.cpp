#include "data/textencoding.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>

#include "data/datafile.h"
#include "data/records.h"

namespace dalcor {
namespace {

// The bytes 0x80..0x9F of Windows-1252, where it departs from Latin-1, copied by hand from
// Microsoft's published table of code page 1252 (also unicode.org, MAPPINGS/VENDORS/MICSFT/
// WINDOWS/CP1252.TXT). The UTF-8 column is the character's own bytes, not computed.
struct CodePageEntry {
    unsigned char byte;
    const char* utf8;
    const char* name;
};

const CodePageEntry kSpecialBytes[] = {
    {0x80, "\xE2\x82\xAC", "EURO SIGN U+20AC"},
    {0x82, "\xE2\x80\x9A", "SINGLE LOW-9 QUOTATION MARK U+201A"},
    {0x83, "\xC6\x92", "LATIN SMALL LETTER F WITH HOOK U+0192"},
    {0x84, "\xE2\x80\x9E", "DOUBLE LOW-9 QUOTATION MARK U+201E"},
    {0x85, "\xE2\x80\xA6", "HORIZONTAL ELLIPSIS U+2026"},
    {0x86, "\xE2\x80\xA0", "DAGGER U+2020"},
    {0x87, "\xE2\x80\xA1", "DOUBLE DAGGER U+2021"},
    {0x88, "\xCB\x86", "MODIFIER LETTER CIRCUMFLEX ACCENT U+02C6"},
    {0x89, "\xE2\x80\xB0", "PER MILLE SIGN U+2030"},
    {0x8A, "\xC5\xA0", "LATIN CAPITAL LETTER S WITH CARON U+0160"},
    {0x8B, "\xE2\x80\xB9", "SINGLE LEFT-POINTING ANGLE QUOTATION MARK U+2039"},
    {0x8C, "\xC5\x92", "LATIN CAPITAL LIGATURE OE U+0152"},
    {0x8E, "\xC5\xBD", "LATIN CAPITAL LETTER Z WITH CARON U+017D"},
    {0x91, "\xE2\x80\x98", "LEFT SINGLE QUOTATION MARK U+2018"},
    {0x92, "\xE2\x80\x99", "RIGHT SINGLE QUOTATION MARK U+2019"},
    {0x93, "\xE2\x80\x9C", "LEFT DOUBLE QUOTATION MARK U+201C"},
    {0x94, "\xE2\x80\x9D", "RIGHT DOUBLE QUOTATION MARK U+201D"},
    {0x95, "\xE2\x80\xA2", "BULLET U+2022"},
    {0x96, "\xE2\x80\x93", "EN DASH U+2013"},
    {0x97, "\xE2\x80\x94", "EM DASH U+2014"},
    {0x98, "\xCB\x9C", "SMALL TILDE U+02DC"},
    {0x99, "\xE2\x84\xA2", "TRADE MARK SIGN U+2122"},
    {0x9A, "\xC5\xA1", "LATIN SMALL LETTER S WITH CARON U+0161"},
    {0x9B, "\xE2\x80\xBA", "SINGLE RIGHT-POINTING ANGLE QUOTATION MARK U+203A"},
    {0x9C, "\xC5\x93", "LATIN SMALL LIGATURE OE U+0153"},
    {0x9E, "\xC5\xBE", "LATIN SMALL LETTER Z WITH CARON U+017E"},
    {0x9F, "\xC5\xB8", "LATIN CAPITAL LETTER Y WITH DIAERESIS U+0178"},
};

// Bytes of the upper half that equal Latin-1, again with their UTF-8 written out.
const CodePageEntry kLatin1Letters[] = {
    {0xA0, "\xC2\xA0", "NO-BREAK SPACE U+00A0"},
    {0xC4, "\xC3\x84", "LATIN CAPITAL LETTER A WITH DIAERESIS U+00C4"},
    {0xDF, "\xC3\x9F", "LATIN SMALL LETTER SHARP S U+00DF"},
    {0xE9, "\xC3\xA9", "LATIN SMALL LETTER E WITH ACUTE U+00E9"},
    {0xF8, "\xC3\xB8", "LATIN SMALL LETTER O WITH STROKE U+00F8"},
    {0xFF, "\xC3\xBF", "LATIN SMALL LETTER Y WITH DIAERESIS U+00FF"},
};

// The five bytes the code page leaves undefined.
const unsigned char kUndefinedBytes[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

TEST(Windows1252, EachSpecialByteReadsAndWritesAsThePublishedCharacter) {
    static_assert(std::size(kSpecialBytes) == 27);
    for (const CodePageEntry& entry : kSpecialBytes) {
        const std::string byte(1, static_cast<char>(entry.byte));
        EXPECT_EQ(windows1252_to_utf8(byte), entry.utf8) << entry.name;
        EXPECT_EQ(utf8_to_windows1252(entry.utf8), byte) << entry.name;
    }
    for (const CodePageEntry& entry : kLatin1Letters) {
        const std::string byte(1, static_cast<char>(entry.byte));
        EXPECT_EQ(windows1252_to_utf8(byte), entry.utf8) << entry.name;
        EXPECT_EQ(utf8_to_windows1252(entry.utf8), byte) << entry.name;
    }
}

TEST(Windows1252, UndefinedBytesReadAsTheControlOfTheSameNumberAndBack) {
    for (const unsigned char b : kUndefinedBytes) {
        const std::string byte(1, static_cast<char>(b));
        const std::string control = {'\xC2', static_cast<char>(b)};  // U+0080 + (b - 0x80)
        EXPECT_EQ(windows1252_to_utf8(byte), control) << int{b};
        EXPECT_EQ(utf8_to_windows1252(control), byte) << int{b};
    }
    // Latin-1 controls the code page replaced have no byte of their own.
    EXPECT_EQ(utf8_to_windows1252("\xC2\x80"), std::nullopt) << "U+0080";
    EXPECT_EQ(utf8_to_windows1252("\xC2\x8C"), std::nullopt) << "U+008C";
}

// Through the data file: the species holds every special character, the tissue the Latin-1
// letters; the file carries them as single bytes and reads them back as the same text.
TEST(Windows1252, DataFileCarriesEveryCharacterAsItsByte) {
    DataSet d;
    std::string species;
    std::string species_bytes;
    for (const CodePageEntry& entry : kSpecialBytes) {
        species += entry.utf8;
        species_bytes += static_cast<char>(entry.byte);
    }
    std::string tissue;
    std::string tissue_bytes;
    for (const CodePageEntry& entry : kLatin1Letters) {
        tissue += entry.utf8;
        tissue_bytes += static_cast<char>(entry.byte);
    }
    d.exp_no = "E";
    d.exp_date = "D";
    d.species = species;
    d.tissue = tissue;
    const std::string text = data_file_text(d);
    EXPECT_NE(text.find("\r\n" + species_bytes + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n" + tissue_bytes + "\r\n"), std::string::npos);

    DataSet back;
    ASSERT_TRUE(parse_data_file_text(
        "E\r\nD\r\n" + species_bytes + "\r\n" + tissue_bytes + "\r\n 0 \r\n 0 \r\n", back));
    EXPECT_EQ(back.species, species);
    EXPECT_EQ(back.tissue, tissue);
}

// Byte runs that are no UTF-8 make a file read as Windows-1252, each byte its own character:
// "\xC0\xAF" is an overlong "/", not a slash.
TEST(Utf8, OverlongFormsSurrogatesAndValuesPastTheLastCodePointAreInvalid) {
    const struct {
        const char* name;
        std::string bytes;
    } invalid[] = {
        {"overlong slash in two bytes", "\xC0\xAF"},
        {"overlong slash in three bytes", "\xE0\x80\xAF"},
        {"overlong slash in four bytes", "\xF0\x80\x80\xAF"},
        {"surrogate U+D800", "\xED\xA0\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"},
        {"lone continuation byte", "\x80"},
        {"cut short", "\xE2\x82"},
    };
    for (const auto& c : invalid) {
        EXPECT_FALSE(is_valid_utf8(c.bytes)) << c.name;
    }
    for (const char* valid : {"/", "\xC2\x80", "\xE2\x82\xAC", "\xF4\x8F\xBF\xBF"}) {
        EXPECT_TRUE(is_valid_utf8(valid)) << valid;
    }
    DataSet d;
    ASSERT_TRUE(parse_data_file_text("E\r\nD\r\n\xC0\xAF\r\nT\r\n 0 \r\n 0 \r\n", d));
    EXPECT_EQ(d.species, "\xC3\x80\xC2\xAF");  // U+00C0 U+00AF
}

}  // namespace
}  // namespace dalcor
