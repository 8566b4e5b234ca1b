/*
 * Turns an analysed state into the assessment report's content, with every figure already
 * formatted as text. build_assessment computes the regulatory figures and the sensitivity once and
 * hands them to small builders, which each return one section made of blocks. The settings, data
 * and regression sections read the last run in state.results, while the study section and the
 * flagged animals come from state.data. The two must therefore describe the same data, so
 * assessment_refusal has to let the state through before build_assessment is called.
 */
#include "print/assessment/assessmentdocument.h"

#include <charconv>
#include <cmath>

#include "analysis/regulatory/regulatoryfigures.h"
#include "analysis/study/datasetsensitivity.h"
#include "data/messages.h"
#include "data/study/studyqv.h"
#include "print/assessment/readingnumbers.h"
#include "print/assessment/sensitivitysection.h"
#include "print/printguards.h"
#include "print/signatureblock.h"

namespace dalcor::assessment {

namespace {

using regulatory::RegulatoryFigures;
using regulatory::TestFigures;

// Compared with the p-values in verdict; the table header and the notes name the level and the
// confidence in literal words, so a change here must be made there too.
constexpr double kLevel = 0.05;

// A figure as it was entered: the shortest decimal that gives the value back ("50", "0.5").
std::string entered_text(double value) {
    // The shortest round-trip form of a double takes at most 24 characters, so 32 always suffice
    // and the error code need not be read.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    // to_chars writes no terminating zero, so the string is built from the range up to the
    // returned end.
    return std::string(buffer, end);
}

// Keeps an empty entry visible in the report instead of leaving a blank after its label.
std::string or_none(const std::string& text) {
    return text.empty() ? "(none)" : text;
}

// Sets no kind, because a new Block is already a Paragraph.
Block paragraph(std::string text) {
    Block b;
    b.text = std::move(text);
    return b;
}

Block fields(std::vector<Field> list) {
    Block b;
    b.kind = Block::Kind::Fields;
    b.fields = std::move(list);
    return b;
}

Block table(Table t) {
    Block b;
    b.kind = Block::Kind::Table;
    b.table = std::move(t);
    return b;
}

// Only names which plot is wanted; the drawing is left to the renderer, and the caption travels in
// the block's text.
Block plot(PlotKind kind, std::string caption) {
    Block b;
    b.kind = Block::Kind::Plot;
    b.plot = kind;
    b.text = std::move(caption);
    return b;
}

// Goes through percent_of, so the settings line and the method paragraph word the percentile
// alike.
std::string percentile_text(const AnalysedInput& input) {
    return std::to_string(percent_of(input.percentile)) + "th";
}

Section study_section(const AppState& state, const DocumentContext& context) {
    const DataSet& d = state.data;
    std::vector<Field> list = {{"Experiment number", or_none(d.exp_no)},
                               {"Experiment date", or_none(d.exp_date)},
                               {"Species", or_none(d.species)},
                               {"Tissue", or_none(d.tissue)},
                               {"Groups, animals", std::to_string(d.gtot) + " groups, " +
                                                       std::to_string(d.ntot) + " animals"}};
    // Only the file the data in memory were read from or last written to names them.
    if (d.source) {
        // The folder is left out; the digest in the next field ties the report to the file's exact
        // content.
        list.push_back({"Data file", file_name_of(d.source->path)});
        list.push_back({"SHA-256 of the file", d.source->sha256});
    } else {
        list.push_back({"Data file", kNotSaved});
    }
    list.push_back({"Printed", context.printed_at});
    return {"Study", {fields(std::move(list))}};
}

Section settings_section(const AppState& state) {
    // Reads the input kept with the run rather than the current settings, so the values printed
    // are those the figures were computed from.
    const AnalysedInput& input = state.results.input;
    return {
        "Settings and method",
        {fields({{"MRL", entered_text(input.mrl) + " (in the unit of the concentrations)"},
                 {"Percentile", percentile_text(input)},
                 {"Confidence", "95 %"},
                 {"Correction factor", entered_text(input.factor)},
                 {"tmax", entered_text(input.tmax)}}),
         paragraph("The natural logarithms of the corrected concentrations are fitted to the "
                   "sampling times by least squares; the withdrawal time is the first time of a "
                   "grid of 0.01 up to tmax at which the one-sided upper tolerance limit (the " +
                   percentile_text(input) +
                   " percentile, 95 % confidence) lies below the MRL, rounded up to whole days "
                   "for the withdrawal period."),
         paragraph("The limit is computed by the program's own formula (a normal approximation "
                   "with f = 2N - 5 degrees of freedom) and, as an alternative, exactly from "
                   "the noncentral t distribution on N - 2 degrees of freedom.")}};
}

// Shows both methods side by side. A period or time that was not found reads "undefined" in its
// line, and the paragraphs under the box give the reason.
Section result_section(const RegulatoryFigures& f) {
    Block box;
    box.kind = Block::Kind::ResultBox;
    box.text = "Withdrawal period";
    box.fields = {
        {"By the program's formula", days_text(f.withdrawal_period_days) + "  (withdrawal time " +
                                         time_text(f.withdrawal_time) + ")"},
        {"By the exact tolerance limit", days_text(f.exact_withdrawal_period_days) +
                                             "  (withdrawal time " +
                                             time_text(f.exact_withdrawal_time) + ")"},
    };
    Section s{"Result", {box}};
    // The program's formula has one reason for a missing time, so the missing value itself
    // triggers the sentence; the exact method brings its own note, tested separately below.
    if (!f.withdrawal_time) {
        s.blocks.push_back(
            paragraph(std::string("Program's formula: ") + regulatory::kNoTimeUpToTmax + "."));
    }
    if (!f.exact_note.empty()) {
        s.blocks.push_back(paragraph("Exact tolerance limit: " + f.exact_note + "."));
    }
    return s;
}

Section data_section(const AppState& state) {
    const AnalysedInput& input = state.results.input;
    const AnalysisResults& r = state.results;
    Table t{{"group", "time", "animal", "concentration", "corrected", "std. residual"},
            {},
            {0.8, 1, 0.8, 1.5, 1.5, 1.5}};
    // Groups and animals count from 1, and the arrays take the animal first and the group second:
    // conc[a][g]. Swapping the indices would still compile but print other animals' values.
    for (int g = 1; g <= input.gtot; ++g) {
        for (int a = 1; a <= input.group_size[g]; ++a) {
            // The concentration appears exactly as entered and the corrected value rounded for
            // reading. When the residuals are undefined, std_resid is not read at all.
            t.rows.push_back(
                {std::to_string(g), time_text(input.group_time[g]), std::to_string(a),
                 entered_text(input.conc[a][g]), statistic_text(r.corr_conc[a][g]),
                 r.residuals_defined ? statistic_text(r.std_resid[a][g]) : kUndefined});
        }
    }
    return {"Data", {table(std::move(t))}};
}

Section regression_section(const AppState& state) {
    const AnalysisResults& r = state.results;
    const int n = r.input.ntot;
    const int groups = r.input.gtot;
    Table anova{{"sum of squares", "value", "degrees of freedom"}, {}, {2, 1.5, 1.5}};
    // The degrees of freedom of the three parts add up to the total: 16 animals in 4 groups give 1
    // + 2 + 12 = 15.
    anova.rows = {{"SSTOT (total)", statistic_text(r.sstot), std::to_string(n - 1)},
                  {"SSREG (regression)", statistic_text(r.ssreg), "1"},
                  {"SSLOF (lack of fit)", statistic_text(r.sslof), std::to_string(groups - 2)},
                  {"SSPE (pure error)", statistic_text(r.sspe), std::to_string(n - groups)}};
    return {"Regression and analysis of variance",
            {fields({{"Slope (per time unit)", statistic_text(r.slope)},
                     {"e^intercept", statistic_text(std::exp(r.icpt))},
                     {"Correlation", statistic_text(r.corr)},
                     {"Residual standard deviation", statistic_text(r.sxy)}}),
             table(std::move(anova))}};
}

// A df2 of zero or less marks a test with a single figure: 2 and 12 read "2, 12", while 3 and 0
// read "3".
std::string df_text(const TestFigures& t) {
    return t.df2 > 0 ? std::to_string(t.df1) + ", " + std::to_string(t.df2) : std::to_string(t.df1);
}

// Without an exact p-value no verdict is given and the reader is told to do the test by hand. The
// comparison is strict, so a p of exactly 0.05 keeps the assumption.
std::string verdict(std::optional<double> p, const char* rejected, const char* kept) {
    if (!p) {
        return "perform manually";
    }
    return *p < kLevel ? rejected : kept;
}

Section tests_section(const RegulatoryFigures& f) {
    Table t{{"test", "statistic", "df", "table class", "exact p", "verdict (5 % level)"},
            {},
            {1.5, 1, 0.7, 1.4, 1, 2.8}};
    // Takes p apart from the test because the Shapiro-Wilk p-value is a field of its own beside
    // the table figures. It appends to t by reference, so every row must be added before t is
    // moved into the section.
    auto row = [&t](const char* name, const TestFigures& test, std::optional<double> p,
                    std::string says) {
        t.rows.push_back({name, statistic_text(test.statistic), df_text(test),
                          or_none(test.table_class), statistic_text(p), std::move(says)});
    };
    row("Lack of fit (F)", f.lack_of_fit, f.lack_of_fit.p,
        verdict(f.lack_of_fit.p, "the line does not fit the group means",
                "no evidence against the straight line"));
    row("Cochran (C)", f.cochran, f.cochran.p,
        verdict(f.cochran.p, "one group's variance stands out", "no variance stands out"));
    row("Bartlett (chi-square)", f.bartlett, f.bartlett.p,
        verdict(f.bartlett.p, "the group variances differ",
                "no evidence that the variances differ"));
    row("Shapiro-Wilk (W)", f.shapiro_wilk_table, f.shapiro_wilk_p,
        verdict(f.shapiro_wilk_p, "the residuals are not normal",
                "no evidence against normal residuals"));

    Section s{"Tests of the assumptions", {table(std::move(t))}};
    std::string notes =
        "The table class is the one the Results window shows. The exact "
        "p-value of Shapiro-Wilk is Royston's, on the standardised residuals";
    // The exact p-value belongs to this W, which is kept apart from the table's statistic in the
    // row above, so it is quoted beside the method's name.
    if (f.shapiro_wilk_w) {
        notes += " (W = " + statistic_text(f.shapiro_wilk_w) + ")";
    }
    notes += ".";
    const std::pair<const char*, const TestFigures*> named[] = {
        {"Lack of fit", &f.lack_of_fit}, {"Cochran", &f.cochran}, {"Bartlett", &f.bartlett}};
    // Each note is appended as a sentence with a leading space and its own full stop; tests
    // without one add nothing. Shapiro-Wilk follows separately, since its note is not part of a
    // TestFigures.
    for (const auto& [name, test] : named) {
        if (!test->note.empty()) {
            notes += std::string(" ") + name + ": " + test->note + ".";
        }
    }
    if (!f.shapiro_wilk_note.empty()) {
        notes += " Shapiro-Wilk: " + f.shapiro_wilk_note + ".";
    }
    s.blocks.push_back(paragraph(notes));
    return s;
}

// The flagged animals of the sensitivity, by their place in the data set.
std::vector<PlotMark> flagged_marks(const DataSet& data, const SensitivityContent& sensitivity) {
    std::vector<PlotMark> marks;
    // Bounded by the array limits as well as by the counts, so a count beyond them cannot index
    // past the arrays.
    for (int g = 1; g <= data.gtot && g <= kMaxGroups; ++g) {
        for (int a = 1; a <= data.group_size[g] && a <= kMaxAnimals; ++a) {
            // The sensitivity gives animals as names only, so each place's name is rebuilt with
            // place_name and compared; a flagged name that matches no place adds no mark.
            const std::string name = study::place_name(g, a);
            for (const std::string& flagged : sensitivity.flagged) {
                if (flagged == name) {
                    marks.push_back({g, a, name});
                }
            }
        }
    }
    return marks;
}

Section plots_section(std::vector<PlotMark> outliers) {
    // The caption is chosen while outliers still holds its marks; moving them into the block first
    // would always give the caption without outliers.
    Block deviation =
        plot(PlotKind::Deviation,
             outliers.empty() ? "Standardised residuals against time."
                              : "Standardised residuals against time; the flagged outliers are "
                                "circled in red and named.");
    deviation.marks = std::move(outliers);
    return {"Plots",
            {plot(PlotKind::TotalCurve,
                  "Total curve: corrected concentrations (circles), the fitted line, the "
                  "tolerance-limit curve and the MRL (dotted); the dotted verticals mark the "
                  "withdrawal times."),
             plot(PlotKind::Probability,
                  "Probability plot of the standardised residuals: normal residuals lie near the "
                  "straight line."),
             std::move(deviation)}};
}

// Serves both the title and the page header. A missing experiment number reads "experiment
// (none)", whereas an empty species or tissue is dropped together with its comma.
std::string study_text(const DataSet& d) {
    std::string text = "experiment " + or_none(d.exp_no);
    for (const std::string* part : {&d.species, &d.tissue}) {
        if (!part->empty()) {
            text += ", " + *part;
        }
    }
    return text;
}

}  // namespace

std::optional<UserMessage> assessment_refusal(const AppState& state) {
    // The general refusals come first, so regulatory figures are computed only for a run that a
    // report may be made from.
    if (auto refusal = report_refusal(state)) {
        return refusal;
    }
    if (!regulatory::compute_regulatory_figures(state).available) {
        return UserMessage{messages::kNoReportAvailable};
    }
    return std::nullopt;
}

AssessmentDocument build_assessment(const AppState& state, const DocumentContext& context) {
    const RegulatoryFigures figures = regulatory::compute_regulatory_figures(state);
    // Used for both the sensitivity section and the circled animals of the deviation plot, so the
    // text and the picture flag the same ones.
    const SensitivityContent sensitivity =
        sensitivity_content(study::data_set_sensitivity(state.data, state.settings));
    AssessmentDocument doc;
    doc.title = "Residue depletion assessment: " + study_text(state.data);
    doc.header_left = std::string(kProgramName) + " " + context.program_version;
    doc.header_centre = study_text(state.data);
    doc.sections = {
        study_section(state, context),    settings_section(state),
        result_section(figures),          data_section(state),
        regression_section(state),        tests_section(figures),
        sensitivity_section(sensitivity), plots_section(flagged_marks(state.data, sensitivity))};
    // Appended last so that the signature closes the report after all the content it covers.
    doc.sections.push_back(signature_section(context.performer));
    return doc;
}

std::string file_name_of(const std::string& path) {
    // Accepts either separator, whichever comes last, so "C:\data/a.qv" gives "a.qv". A path
    // without one is returned whole, and one ending in a separator gives an empty name.
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace dalcor::assessment
