#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "print/printlayout.h"

// The documents as plain text: one column one character, one line one text line, a form feed
// between pages. Used by the command line and by tests that check columns.
namespace dalcor {

// A page of `lines_per_page` lines and no right edge, measured in characters.
PageGeometry fixed_width_geometry(int lines_per_page = 66);

// The width of a text in characters (UTF-8 characters, not bytes).
double fixed_width_measure(std::string_view text);

// Every line ends with "\n"; a "\f" starts every page after the first.
std::string render_text(const std::vector<PrintPage>& pages);

}  // namespace dalcor
