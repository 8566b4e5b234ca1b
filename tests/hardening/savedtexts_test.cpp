// Texts that a save and a read once changed without a word.
#include <gtest/gtest.h>

#include <string>

#include "data/datafile.h"

namespace dalcor::test {
namespace {

constexpr const char* kZeroWidthNoBreakSpace = "\xEF\xBB\xBF";  // U+FEFF in UTF-8

DataSet three_groups_of_two(const std::string& exp_no) {
    DataSet data;
    data.exp_no = exp_no;
    data.exp_date = "03-2002";
    data.species = "pig";
    data.tissue = "liver";
    data.ntot = 6;
    data.gtot = 3;
    for (int g = 1; g <= 3; ++g) {
        data.group_size[g] = 2;
        data.group_time[g] = g;
        data.conc[1][g] = 10.0 / g;
        data.conc[2][g] = 8.0 / g;
    }
    return data;
}

// An experiment number that begins with U+FEFF (pasted from another program, or read from a
// file with a blank before it) puts the bytes EF BB BF at the very start of the file, where the
// reader takes them for a byte-order mark and drops them.
TEST(SavedTexts, LeadingZeroWidthNoBreakSpaceSurvivesASaveAndARead) {
    for (const std::string& exp_no :
         {std::string(kZeroWidthNoBreakSpace), kZeroWidthNoBreakSpace + std::string("EXP 7")}) {
        for (const NumberForm form : {NumberForm::Plain, NumberForm::TrailingBlank}) {
            SCOPED_TRACE(form == NumberForm::Plain ? "plain numbers" : "trailing blanks");
            DataSet read;
            const auto result =
                parse_data_file_text(data_file_text(three_groups_of_two(exp_no), form), read);
            ASSERT_TRUE(result.has_value()) << result.error();
            EXPECT_EQ(read.exp_no, exp_no);
        }
    }
}

TEST(SavedTexts, ExperimentNumberAfterABlankAndAZeroWidthNoBreakSpaceSurvives) {
    const std::string file =
        std::string(" ") + kZeroWidthNoBreakSpace +
        "EXP 7\r\n03-2002\r\npig\r\nliver\r\n 6 \r\n 3 \r\n 2 \r\n 2 \r\n 2 \r\n"
        " 1\r\n 2\r\n 3\r\n 10\r\n 8\r\n 5\r\n 4\r\n 3\r\n 2\r\n";
    DataSet first;
    ASSERT_TRUE(parse_data_file_text(file, first).has_value());
    ASSERT_EQ(first.exp_no, kZeroWidthNoBreakSpace + std::string("EXP 7"));
    DataSet second;
    ASSERT_TRUE(parse_data_file_text(data_file_text(first), second).has_value());
    EXPECT_EQ(second.exp_no, first.exp_no);
}

// "ï»¿" in a single-byte file next to a character that is no UTF-8 (the fuzzer's find): written
// in Windows-1252 it would begin with the bytes of a byte-order mark.
TEST(SavedTexts, SingleByteTextThatLooksLikeAByteOrderMarkSurvives) {
    const std::string file = std::string(" \xEF\xBB\xBF\n\n") + std::string(8, '\xFF') + "\n\r0\r0";
    DataSet first;
    ASSERT_TRUE(parse_data_file_text(file, first).has_value());
    DataSet second;
    ASSERT_TRUE(parse_data_file_text(data_file_text(first), second).has_value());
    EXPECT_EQ(second.exp_no, first.exp_no);
    EXPECT_EQ(second.species, first.species);
}

}  // namespace
}  // namespace dalcor::test
