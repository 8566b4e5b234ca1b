/*
 * Turns laid-out pages into plain text, taking a run's x as a character column and its line as an
 * index into the page's lines. Widths are counted in characters, not bytes, so accented text keeps
 * its columns.
 */
#include "print/textrendering.h"

#include <cmath>

namespace dalcor {

PageGeometry fixed_width_geometry(int lines_per_page) {
    return PageGeometry{0, static_cast<double>(lines_per_page), 1, 1};
}

double fixed_width_measure(std::string_view text) {
    double count = 0;
    for (const char c : text) {
        // UTF-8 continuation bytes have the bits 10xxxxxx and are skipped: "é" is two bytes but
        // counts as 1.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

std::string render_text(const std::vector<PrintPage>& pages) {
    std::string out;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p > 0) {
            out += '\f';
        }
        std::vector<std::string> lines(pages[p].line_count);
        std::vector<long> widths(pages[p].line_count, 0);
        for (const PrintRun& run : pages[p].runs) {
            if (run.line < 0 || run.line >= pages[p].line_count) {
                continue;
            }
            const long column = std::lround(run.x);
            if (widths[run.line] < column) {
                lines[run.line].append(column - widths[run.line], ' ');
                widths[run.line] = column;
            }
            lines[run.line] += run.text;
            widths[run.line] += std::lround(fixed_width_measure(run.text));
        }
        for (const std::string& line : lines) {
            out += line;
            out += '\n';
        }
    }
    return out;
}

}  // namespace dalcor
