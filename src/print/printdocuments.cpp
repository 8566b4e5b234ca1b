/*
 * Writes the data listing and the analysis report as a sequence of layout statements: text,
 * numbers, zone moves and line ends. Both documents share the description block and the group
 * tables, and they differ in where the corrected concentrations come from, which each passes in as
 * a function. Nothing is stored here; the state is read and the layout keeps the position, so the
 * order of the calls is the order on paper.
 */
#include "print/printdocuments.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/messages.h"
#include "data/messagetext.h"
#include "data/numbertext.h"

namespace dalcor {

namespace {

// The stored count is clamped before it bounds a loop. Groups and animals are numbered from 1 and
// the loops include the count itself, so the arrays are read at 1 up to at most kMaxGroups and
// kMaxAnimals.
int group_count(const DataSet& data) {
    return std::clamp(data.gtot, 0, kMaxGroups);
}

int animal_count(const DataSet& data, int g) {
    return std::clamp(data.group_size[g], 0, kMaxAnimals);
}

void rule_line(PrintLayout& out) {
    out.text(kRuleLine).end_line();
}

void page_line(const AppState& state, PrintLayout& out) {
    // The file the data in memory were read from or last written to, not the path that
    // "save file" would write after a change.
    const std::optional<SourceFile>& source = state.data.source;
    // From a short page number the four zone moves lead through columns 15, 29 and 43 to column
    // 57, if the paper is wide enough.
    out.page_number().zone().zone().zone().zone().text("report of : ");
    out.text(source ? source->path : kNotSaved);
    out.end_line();
    if (source) {
        out.text("    SHA-256 of the file: ").text(source->sha256).end_line();
    }
}

// The description block; the listing's date line has two zone moves, the report's one.
void description(const AppState& state, PrintLayout& out, int date_zones) {
    const DataSet& data = state.data;
    rule_line(out);
    out.end_line();
    out.text("    Experiment number:").text(data.exp_no).zone();
    out.text("Number of groups:       ").number(data.gtot).end_line();
    out.text("    Experiment date  :").text(data.exp_date);
    for (int i = 0; i < date_zones; ++i) {
        out.zone();
    }
    out.text("Total Number of animals:").number(data.ntot).end_line();
    out.text("    Species          :").text(data.species).zone();
    out.text("Factor:                 ").number(state.settings.factor).end_line();
    out.text("    Tissue           :").text(data.tissue).end_line();
    rule_line(out);
}

// `corrected` is called as corrected(animal, group), the same index order as conc[a][g].
template <typename Corrected>
void groups(const DataSet& data, PrintLayout& out, Corrected corrected) {
    for (int g = 1; g <= group_count(data); ++g) {
        out.tab(4).text("group: ").number(g).end_line();
        out.tab(16).text("time").text("  concentration").zone();
        out.text("corrected concentration").end_line();
        for (int a = 1; a <= animal_count(data, g); ++a) {
            out.tab(15).number(data.group_time[g]).text("   ").number(data.conc[a][g]);
            // The two zone moves bring the value under its heading. In a fixed-width font the
            // heading line ends after 34 columns, so its zone move goes to column 43; a row with "
            // 5 " and " 12.5 " ends after 26, so it needs two moves, by way of column 29.
            out.zone().zone().number(corrected(a, g)).end_line();
        }
        rule_line(out);
    }
}

// A label at the second zone and its value at the next zone start.
void labelled(PrintLayout& out, std::string_view label, std::optional<double> value) {
    out.zone().text(label).zone().number(value).end_line();
}

void empty_lines(PrintLayout& out, int count) {
    for (int i = 0; i < count; ++i) {
        out.end_line();
    }
}

}  // namespace

void print_listing(const AppState& state, PrintLayout& out) {
    const DataSet& data = state.data;
    description(state, out, 2);
    const double factor = state.settings.factor;
    // The product is formed while printing, from the factor now in memory, so the listing needs no
    // analysis run.
    groups(data, out, [&](int a, int g) { return data.conc[a][g] * factor; });
}

void print_report(const AppState& state, PrintLayout& out) {
    const DataSet& data = state.data;
    const AnalysisResults& r = state.results;
    page_line(state, out);
    description(state, out, 1);
    // These values were stored by the last run and are not recomputed, so the caller must first
    // have asked report_refusal() whether the run still belongs to the data.
    groups(data, out, [&](int a, int g) { return r.corr_conc[a][g]; });

    out.new_page();
    page_line(state, out);
    rule_line(out);
    out.end_line();
    out.zone().zone().text("A N O V A - R E S U L T S").end_line();
    empty_lines(out, 2);
    for (int g = 1; g <= group_count(data); ++g) {
        out.zone().text("group ").number(g).text("   s2= ").number(r.group_var[g]).end_line();
    }
    const double ntot = data.ntot;
    const double gtot = data.gtot;
    out.end_line();
    labelled(out, "SSPE=", r.sspe);
    out.end_line();
    labelled(out, "SSREG=", r.ssreg);
    out.end_line();
    labelled(out, "SSLOF=", r.sslof);
    out.end_line();
    // The intercept is printed after exp(), so an intercept of 0 shows as 1.
    labelled(out, "EXP(CPT)=", std::exp(r.icpt));
    out.end_line();
    labelled(out, "LK=", r.slope);
    out.end_line();
    labelled(out, "CORR=", r.corr);
    out.end_line();
    labelled(out, "SXY=", r.sxy);
    empty_lines(out, 2);
    // The brackets hold the two degrees of freedom, groups minus 2 and animals minus groups: 12
    // animals in 4 groups print "( 2 / 8 )".
    out.zone().text("F-test").zone().number(r.f_lof).text("(").number(gtot - 2).text("/");
    out.number(ntot - gtot).text(")").text(r.f_text).end_line();
    out.end_line();
    out.zone().text("Cochran-test").zone().number(r.cochran_c).text("(");
    out.number(r.cochran_n - 1.0).text("/").number(gtot).text(")").text(r.cochran_text).end_line();
    out.end_line();
    out.zone().text("Bartlett-test").zone().number(r.bartlett).text("(").number(gtot - 1);
    out.text(")").text(r.bartlett_text).end_line();
    out.end_line();
    out.zone().text("Shapiro/Wilk").zone().number(shown_sw_w(r)).text("(").number(ntot).text(")");
    out.text(r.sw_text).end_line();
    out.end_line();
    rule_line(out);
    empty_lines(out, 2);
    out.zone().zone().text("CALCULATED WITHDRAWALTIME").end_line();
    empty_lines(out, 2);
    labelled(out, "MRL=", state.settings.mrl);
    out.end_line();
    labelled(out, "QV=", shown_withdrawal_time(r));
    // Before a run there is nothing to explain, so the extra line needs both a finished run and a
    // missing time.
    if (r.run_done && !r.withdrawal_time) {
        // -1 is no time: the report says why.
        std::string tmax = number_text(r.input.tmax);
        // The number text may start with blanks, which would leave a gap inside the message.
        tmax.erase(0, tmax.find_first_not_of(' '));
        out.zone().text(filled(messages::kNoTimeUpToTmaxRaise, {tmax})).end_line();
    }
}

}  // namespace dalcor
