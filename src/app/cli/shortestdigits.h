#pragma once

#include <cstddef>
#include <cstdint>

namespace dalcor::cli {

// The text of one JSON number as the bytes of three words, the first byte the lowest one: at
// most 24 characters ("-1.2345678901234567e-308"), the bytes after them unspecified. Kept in
// words so that a caller stores it wherever it must go with a few full-word stores and never
// reads back the bytes it has just written, which would wait for those stores to complete.
struct NumberText {
    std::uint64_t words[3];
    std::size_t length;
};

// The text of any number as JsonWriter writes it: "null" for NaN and infinity; whole numbers up
// to 2^53 with all their digits ("-0" as "0"); any other number in the shortest decimal text
// that reads back as it, the nearest of them when there is a choice, in Qt's layout: whichever
// of the fixed form ("0.0012", "123.5") and the exponent form ("1.2e-05", "1e+20", "5e-324")
// is shorter, fixed on a tie, at least two exponent digits.
NumberText json_number_text(double value);

// The same text at `out`, which has 24 bytes of room, and its words in `words` as well, each
// word stored once and whole, the length in the top byte of the third word (meaningful only for
// a text shorter than 24 bytes); returns the end of the text. Bytes stored one way and read back
// another wait for the stores to complete, where a word read back as it was stored comes at once.
char* put_number_text(char* out, std::uint64_t* words, double value);

}  // namespace dalcor::cli
