#include "print/printlayout.h"

#include <algorithm>
#include <cmath>

#include "data/numbertext.h"

namespace dalcor {

namespace {

// Positions come from sums of measured widths; a position this close to a column counts as on it.
constexpr double kSlack = 1e-9;

constexpr std::string_view kUndefined = " undefined ";

bool is_continuation_byte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Length of the next whole UTF-8 character at `from`.
std::size_t character_length(std::string_view text, std::size_t from) {
    std::size_t end = from + 1;
    while (end < text.size() && is_continuation_byte(text[end])) {
        ++end;
    }
    return end - from;
}

// Where a text that does not fit whole is best broken: after the last blank or path separator
// among its first `fit` bytes, so that words and file names stay whole; at `fit` when there is
// none.
std::size_t break_point(std::string_view text, std::size_t fit) {
    const std::size_t last = text.substr(0, fit).find_last_of(" /\\");
    return last == std::string_view::npos ? fit : last + 1;
}

}  // namespace

PrintLayout::PrintLayout(PageGeometry geometry, TextMeasure measure)
    : geometry_(geometry), measure_(std::move(measure)) {
    if (!(geometry_.column_width > 0)) {
        geometry_.column_width = 1;
    }
    if (!(geometry_.line_height > 0)) {
        geometry_.line_height = 1;
    }
    const double lines = std::floor(geometry_.height / geometry_.line_height + kSlack);
    lines_per_page_ = lines >= 1 && lines < 1e6 ? static_cast<int>(lines) : 1;
    pages_.push_back(PrintPage{});
}

void PrintLayout::open_line() {
    if (line_open_) {
        return;
    }
    if (line_ >= lines_per_page_) {
        pages_.push_back(PrintPage{page() + 1, 0, {}});
        line_ = 0;
    }
    line_open_ = true;
    x_ = 0;
    pages_.back().line_count = std::max(pages_.back().line_count, line_ + 1);
}

void PrintLayout::next_line() {
    open_line();
    line_open_ = false;
    ++line_;
    open_line();
}

void PrintLayout::place(std::string_view text) {
    open_line();
    // A text that runs past the right edge goes on at column 1 of the next line rather than off
    // the paper.
    while (!text.empty()) {
        std::size_t fit = text.size();
        if (geometry_.width > 0 && x_ + measure_(text) > geometry_.width + kSlack) {
            fit = 0;
            while (fit < text.size()) {
                const std::size_t next = fit + character_length(text, fit);
                if (x_ + measure_(text.substr(0, next)) > geometry_.width + kSlack) {
                    break;
                }
                fit = next;
            }
            if (fit == 0 && x_ <= kSlack) {
                fit = character_length(text, 0);  // a character wider than the page still prints
            }
            fit = break_point(text, fit);
        }
        if (fit > 0) {
            const std::string_view part = text.substr(0, fit);
            pages_.back().runs.push_back(PrintRun{line_, x_, std::string(part)});
            x_ += measure_(part);
            text.remove_prefix(fit);
        }
        if (!text.empty()) {
            next_line();
        }
    }
}

PrintLayout& PrintLayout::text(std::string_view text) {
    open_line();
    place(text);
    return *this;
}

PrintLayout& PrintLayout::number(double value) {
    if (!std::isfinite(value)) {
        return text(kUndefined);
    }
    return text(print_number_text(value));
}

PrintLayout& PrintLayout::number(std::optional<double> value) {
    return value ? number(*value) : text(kUndefined);
}

PrintLayout& PrintLayout::page_number() {
    open_line();  // the page is known only once the line has found its page
    return number(static_cast<double>(page()));
}

PrintLayout& PrintLayout::zone() {
    open_line();
    const double zone_width = kZoneColumns * geometry_.column_width;
    const double next = (std::floor(x_ / zone_width + kSlack) + 1) * zone_width;
    if (geometry_.width > 0 && next >= geometry_.width - kSlack) {
        next_line();
    } else {
        x_ = next;
    }
    return *this;
}

PrintLayout& PrintLayout::tab(int column) {
    open_line();
    const double target = (std::max(column, 1) - 1) * geometry_.column_width;
    if (x_ > target + kSlack * geometry_.column_width) {
        next_line();
    }
    x_ = target;
    return *this;
}

void PrintLayout::end_line() {
    open_line();
    line_open_ = false;
    ++line_;
}

void PrintLayout::new_page() {
    if (line_open_) {
        end_line();
    }
    pages_.push_back(PrintPage{page() + 1, 0, {}});
    line_ = 0;
}

}  // namespace dalcor
