/*
 * Compares the printed listing and report with expected lines, character by character. The
 * fixtures supply an AppState, lay it out with a fixed-width measure and return the pages as plain
 * strings, while the helpers here build the expected lines from columns counted from 1. The
 * listing tests cover values computed on the spot and page breaks; the report tests cover its
 * heading, its second part and statistics without a value. Line indices in the assertions are
 * zero-based, so a line added to a heading shifts the ones after it.
 */
#include "print/printdocuments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/printfixtures.h"
#include "print/textrendering.h"

namespace dalcor {
namespace {

using testing::at;
using testing::page_lines;
using Lines = std::vector<std::string>;

const std::string kRule(kRuleLine);

// The animal line: the time from column 15, three blanks, the raw value, the corrected value at
// column 43.
std::string animal(const std::string& time, const std::string& raw, const std::string& corrected) {
    // The numbers carry a blank before and after, so a time placed at column 15 shows its first
    // digit at column 16, under the heading "time".
    return at({{15, time + "   " + raw}, {43, corrected}});
}

// A block is two heading lines, one line per animal and a closing rule: n + 3 lines. The size
// checks below rely on this, with 18 lines for 15 animals and 13 for 10.
Lines group_block(int g, const std::string& time, const std::vector<std::string>& values) {
    Lines lines = {at({{4, "group:  " + std::to_string(g) + " "}}),
                   at({{16, "time  concentration"}, {43, "corrected concentration"}})};
    for (const std::string& v : values) {
        // Raw and corrected are the same text, which holds only while the factor is 1.
        lines.push_back(animal(time, v, v));
    }
    lines.push_back(kRule);
    return lines;
}

TEST(ListingTest, WorkedExampleLineByLine) {
    const AppState state = testing::example_state("worked-example.qv");
    Lines expected = {
        kRule,
        "",
        at({{1, "    Experiment number:EXAMPLE 1"},
            {43, std::string("Number of groups:       ") + " 3 "}}),
        at({{1, "    Experiment date  :01-2003"}, {57, "Total Number of animals: 9 "}}),
        at({{1, "    Species          :pig"},
            {29, std::string("Factor:                 ") + " 1 "}}),
        "    Tissue           :liver",
        kRule,
    };
    // Seven heading lines come before the first block, so its group line has index 7, its column
    // titles 8 and its first animal 9.
    for (const Lines& block : {group_block(1, " 1 ", {" 10 ", " 8 ", " 9 "}),
                               group_block(2, " 2 ", {" 5 ", " 4 ", " 4.5 "}),
                               group_block(3, " 4 ", {" 1.2 ", " 1.5 ", " 1 "})}) {
        expected.insert(expected.end(), block.begin(), block.end());
    }
    const auto pages = page_lines(testing::listing_pages(state));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], expected);
}

TEST(ListingTest, CorrectedValuesAreComputedWithTheFactorInMemory) {
    AppState state = testing::example_state("worked-example.qv");
    state.settings.factor = 2;
    state.data.group_time[1] = 10;
    state.data.conc[1][1] = 0.35;
    // The listing must print .35 x 2 = .7 here, not this stored value.
    state.results.corr_conc[1][1] = 99;  // a stale run must not show through
    const auto lines = page_lines(testing::listing_pages(state))[0];
    const std::string& first_animal = lines[9];
    EXPECT_EQ(first_animal, animal(" 10 ", " .35 ", " .7 "));
    // Index 15 is column 16, as find counts from 0.
    EXPECT_EQ(first_animal.find('1'), 15u) << "the time's first digit stands at column 16";
    EXPECT_EQ(lines[8].find("time"), 15u);
    EXPECT_EQ(lines[4], at({{1, "    Species          :pig"},
                            {29, std::string("Factor:                 ") + " 2 "}}));
}

TEST(ListingTest, SevenGroupsOfFifteenRunOnAcrossPagesWithoutRepeatedHeadings) {
    const AppState state = testing::example_state("seven-groups-of-fifteen.qv");
    // A page of 1000 lines never breaks, so this is the reference that the broken pages must add
    // up to.
    const auto unbroken = page_lines(testing::listing_pages(state, 1000));
    ASSERT_EQ(unbroken.size(), 1u);
    ASSERT_EQ(unbroken[0].size(), 7u + 7 * 18);

    // The 133 lines split into 50, 50 and 33. Joining them again must give the reference exactly,
    // which fails if a page break adds, drops or repeats a line.
    const auto pages = page_lines(testing::listing_pages(state, 50));
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].size(), 50u);
    EXPECT_EQ(pages[1].size(), 50u);
    Lines joined;
    for (const Lines& page : pages) {
        joined.insert(joined.end(), page.begin(), page.end());
    }
    EXPECT_EQ(joined, unbroken[0]);
}

// The report's second part, written out for three groups of ten with results set by hand.
Lines second_part(const std::string& page) {
    // Numbers here have no zero before the decimal point, and a minus sign takes the place of the
    // leading blank: " .5 " but "-.5 ".
    const auto label = [](const std::string& name, const std::string& value) {
        return at({{15, name}, {29, value}});
    };
    // The figures in brackets fit three groups of ten: 1 = 3 - 2 and 27 = 30 - 3 for the F-test, 9
    // = 10 - 1 for Cochran, 2 = 3 - 1 for Bartlett. EXP(CPT) is e because the fixture's intercept
    // is 1. The withdrawal time is unset there, which shows as QV -1 and the line about tmax. The
    // whole part is 44 lines long.
    return {
        at({{1, page}, {57, "report of : /data/study.qv"}}),
        "    SHA-256 of the file: " + std::string(64, 'f'),
        kRule,
        "",
        at({{29, "A N O V A - R E S U L T S"}}),
        "",
        "",
        at({{15, "group  1    s2=  .01 "}}),
        at({{15, "group  2    s2=  .02 "}}),
        at({{15, "group  3    s2=  .04 "}}),
        "",
        label("SSPE=", " .5 "),
        "",
        label("SSREG=", " 10.25 "),
        "",
        label("SSLOF=", " .125 "),
        "",
        label("EXP(CPT)=", " 2.71828182845905 "),
        "",
        label("LK=", "-.5 "),
        "",
        label("CORR=", "-.95 "),
        "",
        label("SXY=", " .2 "),
        "",
        "",
        label("F-test", " 2.345 ( 1 / 27 )n.s."),
        "",
        label("Cochran-test", " .5 ( 9 / 3 )p>0.05"),
        "",
        label("Bartlett-test", " 1.5 ( 2 )n.s."),
        "",
        label("Shapiro/Wilk", " .96 ( 30 )p>0.10"),
        "",
        kRule,
        "",
        "",
        at({{29, "CALCULATED WITHDRAWALTIME"}}),
        "",
        "",
        label("MRL=", " 2 "),
        "",
        label("QV=", "-1 "),
        at({{15, "no time up to tmax 50: raise tmax"}}),
    };
}

TEST(ReportTest, FirstPartDiffersFromTheListingWhereItShould) {
    const AppState state = testing::three_groups_of_ten();
    const auto pages = page_lines(testing::report_pages(state));
    ASSERT_EQ(pages.size(), 2u);
    const Lines& first = pages[0];
    // Nine heading lines, two more than the listing because of the page line and the digest, then
    // three blocks of 13: 48 lines, which fit on one page of 66.
    ASSERT_EQ(first.size(), 9u + 3 * 13);
    EXPECT_EQ(first[0], at({{1, " 1 "}, {57, "report of : /data/study.qv"}}));
    // The file's digest, as the assessment report gives it; none for data no file holds.
    EXPECT_EQ(first[1], "    SHA-256 of the file: " + std::string(64, 'f'));
    EXPECT_EQ(first[2], kRule);
    EXPECT_EQ(first[5],
              at({{1, "    Experiment date  :2004"}, {29, "Total Number of animals: 30 "}}))
        << "one comma before the animal count, where the listing has two";
    // The fixture stores 101 beside a concentration of 10, so a value recomputed from the factor
    // would show up here.
    EXPECT_EQ(first[11], animal(" 1 ", " 10 ", " 101 ")) << "the corrected values of the run";
    EXPECT_EQ(first.back(), kRule);
}

TEST(ReportTest, SecondPartStartsOnANewPage) {
    const auto pages = page_lines(testing::report_pages(testing::three_groups_of_ten()));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1], second_part(" 2 "));
}

TEST(ReportTest, SecondPartShowsThePageNumberAfterAFirstPartOfTwoSheets) {
    // At 44 lines a page the 48 lines of the first part leave four for the second sheet, and the
    // second part just fills the third.
    const auto pages = page_lines(testing::report_pages(testing::three_groups_of_ten(), 44));
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[1].size(), 4u) << "the first part runs on without a page line of its own";
    EXPECT_EQ(pages[1][1], animal(" 4 ", " 30 ", " 109 "));
    EXPECT_EQ(pages[2], second_part(" 3 "));
}

TEST(ReportTest, UndefinedStatisticsPrintAsUndefined) {
    AppState state = testing::three_groups_of_ten();
    state.results.f_lof.reset();
    state.results.corr.reset();
    const auto second = page_lines(testing::report_pages(state))[1];
    // Indices 21 and 26 are the places of CORR and the F-test in second_part. The verdict "n.s."
    // stays because only the number was reset.
    EXPECT_EQ(second[21], at({{15, "CORR="}, {29, " undefined "}}));
    EXPECT_EQ(second[26], at({{15, "F-test"}, {29, " undefined ( 1 / 27 )n.s."}}));
}

}  // namespace
}  // namespace dalcor
