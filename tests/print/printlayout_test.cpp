/*
 * Checks how text, numbers, zones and tabs are placed on lines and pages. Most tests run a chain
 * of calls on a fresh layout with one unit per character and compare the rendered text, in which a
 * form feed separates pages; the last one measures with a wider font and reads the positions of
 * the runs. Position carries over from call to call, so the order in a chain matters: a zone or
 * tab moves from where the previous text ended, and the line stays open until end_line() or a move
 * past it.
 */
#include "print/printlayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "print/textrendering.h"

namespace dalcor {
namespace {

std::string laid_out(const std::function<void(PrintLayout&)>& build, int lines_per_page = 66) {
    PrintLayout layout(fixed_width_geometry(lines_per_page), fixed_width_measure);
    build(layout);
    return render_text(layout.pages());
}

// Column (1-based) at which `text` starts in the first line of a rendering.
std::size_t column_of(const std::string& rendered, const std::string& text) {
    // The zone cases never end their line. Without a line end find() gives npos and substr() then
    // takes the whole text, so the search works either way.
    const std::string line = rendered.substr(0, rendered.find('\n'));
    const std::size_t at = line.find(text);
    // Columns start at 1, so 0 for a missing text can never match an expected column.
    return at == std::string::npos ? 0 : at + 1;
}

// The texts before the mark must not contain a capital X themselves, since the first one found is
// taken as its column.
struct ZoneCase {
    const char* name;
    std::function<void(PrintLayout&)> build;
    std::size_t column;  // where "X" lands
};

TEST(PrintLayoutTest, CommasMoveToTheNextZoneStartRightOfThePosition) {
    // Zones start at columns 1, 15, 29, 43 and 57. After 14 characters the position is column 15,
    // already a zone start, so the comma goes on to 29; after 13 it is column 14 and the comma
    // goes to 15. The date text has 29 characters, so its two commas lead from column 30 to 43 and
    // then 57.
    const ZoneCase cases[] = {
        {"one comma at the start", [](PrintLayout& p) { p.zone().text("X"); }, 15},
        {"two commas at the start", [](PrintLayout& p) { p.zone().zone().text("X"); }, 29},
        {"three commas", [](PrintLayout& p) { p.zone().zone().zone().text("X"); }, 43},
        {"after a short text", [](PrintLayout& p) { p.text("abc").zone().text("X"); }, 15},
        {"from exactly a zone start",
         [](PrintLayout& p) { p.text("12345678901234").zone().text("X"); }, 29},
        {"one short of a zone start",
         [](PrintLayout& p) { p.text("1234567890123").zone().text("X"); }, 15},
        {"two commas after a text",
         [](PrintLayout& p) { p.text("    Experiment date  :01-2003").zone().zone().text("X"); },
         57},
        {"page number and four commas",
         [](PrintLayout& p) { p.page_number().zone().zone().zone().zone().text("X"); }, 57},
    };
    for (const ZoneCase& c : cases) {
        EXPECT_EQ(column_of(laid_out(c.build), "X"), c.column) << c.name;
    }
}

TEST(PrintLayoutTest, TabMovesToItsColumnOrToThatColumnOfTheNextLine) {
    EXPECT_EQ(laid_out([](PrintLayout& p) { p.tab(4).text("g").end_line(); }), "   g\n");
    // After "abc" the position is exactly column 4, so the tab stays on the line. After "abcde" it
    // is column 6, and column 4 can only be reached on the next line.
    EXPECT_EQ(laid_out([](PrintLayout& p) { p.text("abc").tab(4).text("g").end_line(); }),
              "abcg\n");
    EXPECT_EQ(laid_out([](PrintLayout& p) { p.text("abcde").tab(4).text("g").end_line(); }),
              "abcde\n   g\n");
}

TEST(PrintLayoutTest, NumbersPrintWithTheirBlanksAndNeverAsNanOrInfinity) {
    const std::string line = laid_out([](PrintLayout& p) {
        // A number prints a blank or a minus sign first and a blank after, without a zero before
        // the decimal point. A missing value, NaN and infinity all print the same word.
        p.number(5).text("|").number(0.25).text("|").number(-1.5).text("|");
        p.number(std::optional<double>{}).text("|");
        p.number(std::numeric_limits<double>::quiet_NaN()).text("|");
        p.number(std::numeric_limits<double>::infinity()).end_line();
    });
    EXPECT_EQ(line, " 5 | .25 |-1.5 | undefined | undefined | undefined \n");
}

TEST(PrintLayoutTest, EmptyStatementsPrintEmptyLinesAndOpenLinesContinue) {
    EXPECT_EQ(laid_out([](PrintLayout& p) {
                  p.text("a").end_line();
                  p.end_line();
                  p.text("b").zone();  // a trailing separator keeps the line open
                  p.text("c").end_line();
              }),
              "a\n\nb             c\n");
}

TEST(PrintLayoutTest, FullPagesBreakByThemselvesAndPagesAreCountedAsPrinted) {
    PrintLayout layout(fixed_width_geometry(3), fixed_width_measure);
    for (int i = 1; i <= 7; ++i) {
        layout.page_number().text("line").number(i).end_line();
    }
    ASSERT_EQ(layout.pages().size(), 3u);
    EXPECT_EQ(render_text(layout.pages()),
              " 1 line 1 \n 1 line 2 \n 1 line 3 \n"
              "\f 2 line 4 \n 2 line 5 \n 2 line 6 \n"
              "\f 3 line 7 \n");
}

TEST(PrintLayoutTest, NewPageAfterAFullPageLeavesNoBlankSheet) {
    PrintLayout layout(fixed_width_geometry(2), fixed_width_measure);
    layout.text("a").end_line();
    layout.text("b").end_line();
    // The second line has filled the page, so the layout already stands at the top of page 2 and
    // this call must not skip a further sheet.
    layout.new_page();
    layout.page_number().end_line();
    EXPECT_EQ(render_text(layout.pages()), "a\nb\n\f 2 \n");
}

TEST(PrintLayoutTest, TabToTheNextLineAtTheBottomGoesOnTheNextPage) {
    EXPECT_EQ(laid_out(
                  [](PrintLayout& p) {
                      p.text("top").end_line();
                      // The page holds two lines and this is the second. The tab back to column 3
                      // needs a third line, which exists only on the next page.
                      p.text("abcdef").tab(3).text("x").end_line();
                  },
                  2),
              "top\nabcdef\n\f  x\n");
}

TEST(PrintLayoutTest, TextPastTheRightEdgeGoesOnAtColumnOneOfTheNextLine) {
    PageGeometry narrow = fixed_width_geometry(10);
    narrow.width = 10;
    PrintLayout layout(narrow, fixed_width_measure);
    // Six characters leave room for four of the second text, so "ghij" completes the line and
    // "klmn" goes on below.
    layout.text("abcdef").text("ghijklmn").end_line();
    layout.text("ab").zone().text("c").end_line();  // no zone start on the page: next line
    EXPECT_EQ(render_text(layout.pages()), "abcdefghij\nklmn\nab\nc\n");
}

TEST(PrintLayoutTest, LongTextsBreakAfterABlankOrAPathSeparator) {
    const struct {
        const char* text;
        double width;
        const char* printed;
    } cases[] = {
        {"report of worked-example.qv", 20, "report of \nworked-example.qv\n"},
        {"/home/study/examples/worked-example.qv", 25,
         "/home/study/examples/\nworked-example.qv\n"},
        {"C:\\STUDIES\\worked-example.qv", 17, "C:\\STUDIES\\\nworked-example.qv\n"},
        {"worked-example.qv", 10, "worked-exa\nmple.qv\n"},  // no break point: inside the word
    };
    for (const auto& c : cases) {
        PageGeometry narrow = fixed_width_geometry(10);
        // The break comes after the last blank or separator that still fits: 21 characters of the
        // path fit in 25, and the 17 of the file name just fill a width of 17.
        narrow.width = c.width;
        PrintLayout layout(narrow, fixed_width_measure);
        layout.text(c.text).end_line();
        EXPECT_EQ(render_text(layout.pages()), c.printed) << c.text;
    }
}

TEST(PrintLayoutTest, RealFontWidthsPlaceZonesByTheAverageCharacterWidth) {
    // A proportional font: zones are 14 average characters wide whatever the texts measure.
    PrintLayout layout(PageGeometry{0, 100, 10, 7.5},
                       [](std::string_view text) { return 11.0 * text.size(); });
    // A zone is 14 * 7.5 = 105 units wide, so from 110 the next start is 210. Counting the 10
    // characters instead of their measured width would wrongly give 105.
    layout.text("abcdefghij").zone().text("X").end_line();  // 110 units: past the zone at 105
    layout.tab(16).text("Y").end_line();
    const auto& runs = layout.pages().front().runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_DOUBLE_EQ(runs[1].x, 210);
    EXPECT_EQ(runs[2].line, 1);
    // Column 16 lies 15 average characters from the left edge: 15 * 7.5 = 112.5.
    EXPECT_DOUBLE_EQ(runs[2].x, 112.5);
}

}  // namespace
}  // namespace dalcor
