#include <gtest/gtest.h>

#include <string>

#include "cli/jsonwriter.h"

// The escaped text of a string does not depend on how its bytes fall into the words the writer
// checks: every length up to 20, with a byte to escape or a UTF-8 sequence at every place.
namespace {

std::string reference(const std::string& text, const std::string& special,
                      const std::string& escaped, size_t at) {
    return std::string(at, 'a') + escaped + std::string(text.size() - at - special.size(), 'a');
}

TEST(CliJsonEscape, EveryLengthAndPlaceOfASpecialByte) {
    struct Case {
        std::string special;
        std::string escaped;
    };
    const Case cases[] = {{"\"", "\\\""},      {"\\", "\\\\"},           {"\n", "\\n"},
                          {"\x01", "\\u0001"}, {"\xff", "\xef\xbf\xbd"}, {"\xc3\xa9", "\xc3\xa9"}};
    for (size_t length = 0; length <= 20; ++length) {
        std::string plain(length, 'a');
        std::string out;
        dalcor::cli::append_json_escaped(out, plain);
        EXPECT_EQ(out, plain);
        for (const Case& c : cases) {
            for (size_t at = 0; at + c.special.size() <= length; ++at) {
                std::string text = plain;
                text.replace(at, c.special.size(), c.special);
                out.clear();
                dalcor::cli::append_json_escaped(out, text);
                EXPECT_EQ(out, reference(text, c.special, c.escaped, at))
                    << "length " << length << " at " << at;
            }
        }
    }
}

}  // namespace
