#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The printer text model: items and separators laid out into positioned runs on pages. The
// layout only needs a text-measuring function and the average character width of the font, so a
// fixed-width measure gives exact columns and a printer's font metrics give the paper layout.
namespace dalcor {

// Sizes in device units (printer dots, or characters and lines for a fixed-width rendering).
struct PageGeometry {
    double width = 0;         // printable width; 0 = no right edge (nothing wraps)
    double height = 0;        // printable height
    double line_height = 1;   // distance from one line to the next
    double column_width = 1;  // one column: the average character width of the font
};

// Width of a text in the same units as PageGeometry.
using TextMeasure = std::function<double(std::string_view)>;

// One piece of text at a position: `line` counts from 0 at the top of its page, `x` from the
// left edge of the printable area.
struct PrintRun {
    int line = 0;
    double x = 0;
    std::string text;
};

struct PrintPage {
    int number = 1;      // as the printer counts pages within the document, 1 on the first sheet
    int line_count = 0;  // lines used, empty ones included
    std::vector<PrintRun> runs;
};

// Builds a document statement by statement. Items placed one after the other follow directly
// (the ";" separator); zone() is the "," separator; end_line() ends a statement. A line that
// would not fit on the page starts a new page by itself. A text too long for the rest of its line
// goes on at column 1 of the next, broken after its last blank or path separator that fits, or
// inside a word when none does.
class PrintLayout {
  public:
    static constexpr int kZoneColumns = 14;

    PrintLayout(PageGeometry geometry, TextMeasure measure);

    PrintLayout& text(std::string_view text);
    // A number item: print_number_text of the value (" 5 ", "-1.5 "). A value that cannot be
    // printed (undefined or not finite) prints " undefined " in its place.
    PrintLayout& number(double value);
    PrintLayout& number(std::optional<double> value);
    // The number of the page this line lands on, as a number item.
    PrintLayout& page_number();
    // Moves to the next print zone start (columns 1, 15, 29, ...) right of the position.
    PrintLayout& zone();
    // Moves to column n; when already past it, to column n of the next line.
    PrintLayout& tab(int column);
    // Ends the statement; with nothing on the line it prints an empty line.
    void end_line();
    void new_page();

    int page() const { return pages_.back().number; }
    const std::vector<PrintPage>& pages() const { return pages_; }

  private:
    void open_line();
    void next_line();
    void place(std::string_view text);

    PageGeometry geometry_;
    TextMeasure measure_;
    int lines_per_page_ = 1;
    std::vector<PrintPage> pages_;
    int line_ = 0;  // index of the current line on the current page
    double x_ = 0;
    bool line_open_ = false;
};

}  // namespace dalcor
