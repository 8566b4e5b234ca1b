/*
 * Builds the states that the printing tests start from and turns printed pages into strings they
 * can compare. One state comes from an example file and the other is filled in by hand, so layout
 * can be tested without running an analysis. The page helpers run the real print functions on a
 * fixed-width layout, then split the rendered text into pages and lines.
 */
#include "print/printfixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "data/datafile.h"
#include "print/printdocuments.h"
#include "print/textrendering.h"

namespace dalcor::testing {

AppState example_state(const std::string& file_name) {
    AppState state;
    apply_start_values(state);
    state.settings.percentile = Percentile::P95;
    reset_for_open_file(state);
    const std::string path = std::string(DALCOR_EXAMPLES) + "/" + file_name;
    const auto read = read_data_file(path, state.data);
    EXPECT_TRUE(read.has_value()) << read.error().reason;
    state.data.path = path;
    state.data.source = SourceFile{path, read->sha256};
    return state;
}

AppState three_groups_of_ten() {
    AppState state;
    apply_start_values(state);
    state.settings.percentile = Percentile::P95;
    state.settings.mrl = 2;
    DataSet& data = state.data;
    data.exp_no = "R-7";
    data.exp_date = "2004";
    data.species = "cattle";
    data.tissue = "fat";
    data.path = "/data/study.qv";
    data.source = SourceFile{data.path, std::string(64, 'f')};
    data.gtot = 3;
    data.ntot = 30;
    // Groups and animals count from 1, so the first entry is only filler.
    const double times[] = {0, 1, 2, 4};
    for (int g = 1; g <= 3; ++g) {
        data.group_size[g] = 10;
        data.group_time[g] = times[g];
        for (int a = 1; a <= 10; ++a) {
            // Animal 9 of group 3 gets 30 here and 109 below.
            data.conc[a][g] = 10.0 * a / g;
            state.results.corr_conc[a][g] = 100 + a;  // visibly not conc x factor
        }
    }
    AnalysisResults& r = state.results;
    r.group_var[1] = 0.01;
    r.group_var[2] = 0.02;
    r.group_var[3] = 0.04;
    r.sspe = 0.5;
    r.ssreg = 10.25;
    r.sslof = 0.125;
    r.icpt = 1;
    r.slope = -0.5;
    r.corr = -0.95;
    r.sxy = 0.2;
    r.f_lof = 2.345;
    r.f_text = "n.s.";
    r.cochran_c = 0.5;
    r.cochran_n = 10;
    r.cochran_text = "p>0.05";
    r.bartlett = 1.5;
    r.bartlett_text = "n.s.";
    r.sw_w = 0.96;
    r.sw_text = "p>0.10";
    r.withdrawal_time = std::nullopt;
    r.input.tmax = 50;
    r.run_done = true;
    // Comes last, once data, settings and results are in place: report_refusal turns down results
    // whose recorded input differs from the current state.
    record_analysed_input(state);
    return state;
}

std::string at(std::initializer_list<std::pair<std::size_t, std::string>> pieces) {
    std::string line;
    for (const auto& [column, text] : pieces) {
        // Pads only up to the column, so pieces must come in ascending order: a text whose column
        // is already passed is appended directly, without overwriting. Columns start at 1, since
        // column - 1 is unsigned.
        if (line.size() < column - 1) {
            line.resize(column - 1, ' ');
        }
        line += text;
    }
    return line;
}

std::vector<std::vector<std::string>> page_lines(const std::vector<PrintPage>& pages) {
    // Starts with one page, so empty text gives a single page without lines.
    std::vector<std::vector<std::string>> result(1);
    const std::string text = render_text(pages);
    std::string line;
    for (const char c : text) {
        if (c == '\f') {
            result.emplace_back();
        } else if (c == '\n') {
            // Only a newline stores a line: "x\ny\n\fz\n" becomes {x, y} and {z}.
            result.back().push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return result;
}

std::vector<PrintPage> listing_pages(const AppState& state, int lines_per_page) {
    // With this geometry and measure, columns are characters and page breaks depend on the line
    // count alone.
    PrintLayout layout(fixed_width_geometry(lines_per_page), fixed_width_measure);
    print_listing(state, layout);
    return layout.pages();
}

std::vector<PrintPage> report_pages(const AppState& state, int lines_per_page) {
    PrintLayout layout(fixed_width_geometry(lines_per_page), fixed_width_measure);
    print_report(state, layout);
    return layout.pages();
}

}  // namespace dalcor::testing
