#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "data/records.h"
#include "print/printlayout.h"

// Shared by the printing tests: data sets to print and a way to write expected lines column by
// column.
namespace dalcor::testing {

// The start values and one of the example data files, read as "open file" reads it.
AppState example_state(const std::string& file_name);

// 3 groups of 10 animals with results set by hand (not computed), recorded as analysed, so that
// the report's layout can be checked on its own.
AppState three_groups_of_ten();

// A line with each text starting at its (1-based) column.
std::string at(std::initializer_list<std::pair<std::size_t, std::string>> pieces);

// The lines of every page, the pages in order.
std::vector<std::vector<std::string>> page_lines(const std::vector<PrintPage>& pages);

std::vector<PrintPage> listing_pages(const AppState& state, int lines_per_page = 66);
std::vector<PrintPage> report_pages(const AppState& state, int lines_per_page = 66);

}  // namespace dalcor::testing
