/*
 * Turns a study, its analysis and the sensitivity results into the study report: an ordered list
 * of sections, each a list of blocks. Small helpers make single blocks and texts, the section
 * builders combine them, and build_study_report calls these in printing order. For a tissue that
 * qualifies it also takes the assessment report's sections, drops those the study words itself and
 * renames their animals. Plots and pictures are not drawn here: the report carries a state for
 * each section and the section and block index of each picture. Those indices depend on where a
 * builder puts its picture block, so the builders and build_study_report must change together.
 */
#include "print/study/studydocument.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <utility>

#include "analysis/study/picturefigures.h"
#include "data/study/datarules.h"
#include "print/assessment/readingnumbers.h"
#include "print/assessment/sensitivitysection.h"
#include "print/signatureblock.h"
#include "print/study/assaytable.h"
#include "print/study/studyrecordsection.h"
#include "print/study/studytable.h"

namespace dalcor::study {

namespace {

using assessment::Block;
using assessment::Field;
using assessment::Section;
using assessment::Table;

// The assessment report's sections that a study section replaces: the study and its settings
// and result, which there name a ".qv" file and whole days.
bool replaced_by_study(const Section& section) {
    // The match is on the exact title, and three of the titles are literals here. If the
    // assessment report rewords one of them, that section is no longer dropped and prints beside
    // the study's own.
    return section.title == "Study" || section.title == "Settings and method" ||
           section.title == "Result" || section.title == assessment::kSensitivityTitle ||
           section.title == assessment::kSignaturesTitle;
}

// The assessment report numbers an animal by its place in its group; a study names it by its
// identifier, which the sensitivity tables and the exclusions use too. Its concentration reads
// in the laboratory's digits, a mean of several assays with one decimal more.
void name_animals(Section& data, const PreparedTissue& prepared) {
    // Marks are renamed before the table test below, because that test skips the rest of the loop
    // for a block that is not an animal table.
    for (Block& block : data.blocks) {
        // The animals a plot points out, named as the tables name them.
        for (assessment::PlotMark& mark : block.marks) {
            // Group and animal count from 1, so group 2, animal 3 is groups[1].animals[2]. The
            // lower bounds keep a 0 from becoming index -1, and a mark outside the prepared data
            // keeps the name it had.
            if (mark.group >= 1 && static_cast<std::size_t>(mark.group) <= prepared.groups.size() &&
                mark.animal >= 1 &&
                static_cast<std::size_t>(mark.animal) <=
                    prepared.groups[mark.group - 1].animals.size()) {
                mark.name = prepared.groups[mark.group - 1].animals[mark.animal - 1].animal;
            }
        }
        Table& t = block.table;
        // An animal table is known only by its header words, "group" first and "animal" third. The
        // size test has to come before the header cells are read.
        if (block.kind != Block::Kind::Table || t.header.size() < 3 || t.header[0] != "group" ||
            t.header[2] != "animal") {
            continue;
        }
        // With the new heading the table no longer passes the test above, so a second call would
        // leave it as it is.
        t.header[2] = "animal (identifier)";
        for (auto& row : t.rows) {
            std::size_t g = 0, a = 0;
            // Accepts a cell only if the whole of it is a number: "12" passes, while "12a" and an
            // empty cell fail and their row stays unchanged.
            const auto number = [](const std::string& text, std::size_t& value) {
                const auto [end, error] =
                    std::from_chars(text.data(), text.data() + text.size(), value);
                return error == std::errc() && end == text.data() + text.size();
            };
            // Both cells are parsed before row[2] is overwritten, since the animal's number is
            // needed to find its identifier. A row with "2" and "3" takes groups[1].animals[2].
            if (row.size() > 2 && number(row[0], g) && number(row[2], a) && g >= 1 &&
                g <= prepared.groups.size() && a >= 1 &&
                a <= prepared.groups[g - 1].animals.size()) {
                const PreparedAnimal& animal = prepared.groups[g - 1].animals[a - 1];
                row[2] = animal.animal;
                // The fourth cell is taken to be the concentration. An animal without a value text
                // keeps the number the assessment report printed.
                if (row.size() > 3 && !animal.value_text.empty()) {
                    row[3] = animal.value_text;
                }
            }
        }
    }
}

// The initialisers here and in the builders below go by position, so a member added to or moved
// within Block means going through each of them.
Block paragraph(std::string text) {
    return {Block::Kind::Paragraph, std::move(text), {}, {}, {}, {}, {}};
}

Block fields(std::vector<Field> list) {
    return {Block::Kind::Fields, {}, std::move(list), {}, {}, {}, {}};
}

// `widths` needs one entry a column, in the order of `header`; the callers below keep the two
// lists the same length.
Block table(std::vector<std::string> header, std::vector<std::vector<std::string>> rows,
            std::vector<double> widths) {
    return {Block::Kind::Table,
            {},
            {},
            Table{std::move(header), std::move(rows), std::move(widths)},
            {},
            {},
            {}};
}

// Only the kind and the caption are set. The image comes later from whoever follows
// StudyReport::pictures to this block.
Block picture(std::string caption) {
    Block b;
    b.kind = Block::Kind::Picture;
    b.text = std::move(caption);
    return b;
}

Block page_break() {
    return {Block::Kind::PageBreak, {}, {}, {}, {}, {}, {}};
}

// Only an empty text counts as none; one made of spaces prints as it stands.
std::string or_none(const std::string& text) {
    return text.empty() ? "(none)" : text;
}

std::string limit_text(const std::optional<double>& limit, const std::string& unit) {
    return limit ? exact_text(*limit) + (unit.empty() ? "" : " " + unit) : "(none)";
}

// A tissue's limit with where the import found it: "0.05 mg/kg (from the file's LOQ column)";
// the cells' own limits ("<0.05") where the tissue has none of its own.
std::string limit_with_origin(const std::optional<double>& limit, const std::string& unit,
                              LimitOrigin origin, bool lod) {
    // With an unstated origin there is nothing truthful to put in the brackets, so the limit
    // stands alone.
    if (origin == LimitOrigin::Unstated) {
        return limit_text(limit, unit);
    }
    // Here "(none)" alone would mislead: the cells do have limits, only the tissue has no common
    // one.
    if (!limit && origin == LimitOrigin::Cells) {
        return "(none: each cell below a limit gives its own)";
    }
    return limit_text(limit, unit) + " (from " + origin_words(origin, lod) + ")";
}

// The columns of the decision table `columns` picks, for a table on the page.
std::vector<std::vector<std::string>> columns_of(const StudyTable& t,
                                                 const std::vector<std::size_t>& columns) {
    // The indices are not checked, so every row must reach the largest one asked for. study_table
    // fills twelve cells a row, 0 to 11.
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : t.rows) {
        std::vector<std::string> picked;
        for (std::size_t c : columns) {
            picked.push_back(row[c]);
        }
        rows.push_back(std::move(picked));
    }
    return rows;
}

// Call it with the same index list as columns_of, or the headings will stand over the wrong cells.
std::vector<std::string> header_of(const StudyTable& t, const std::vector<std::size_t>& columns) {
    std::vector<std::string> header;
    for (std::size_t c : columns) {
        header.push_back(t.header[c]);
    }
    return header;
}

// Descriptive fields and the checksum may be empty and then read "(none)"; the file name, version
// and printing time go in as the context gives them.
Section study_section(const Study& study, const StudyReportContext& context) {
    return {
        "Study",
        {fields({{"Experiment", or_none(study.experiment)},
                 {"Date", or_none(study.date)},
                 {"Species", or_none(study.species)},
                 {"Product", or_none(study.product)},
                 {"Notes", or_none(study.notes)},
                 {"Time unit", unit_name(study.time_unit)},
                 {"Percentile", std::to_string(percent_of(study.percentile)) + "th"},
                 {"Study file", context.file_name},
                 {"SHA-256 of the study file", or_none(context.file_sha256)},
                 {"Program", std::string(assessment::kProgramName) + " " + context.program_version},
                 {"Printed", context.printed_at}})}};
}

Section decision_section(const Study& study, const StudyAnalysis& analysis) {
    const StudyTable t = study_table(study, analysis);
    Block box;
    box.kind = Block::Kind::ResultBox;
    box.text = "Withdrawal period of the product";
    // The box reuses the sentences of product_lines and keeps what follows the first ": ", so
    // "exact withdrawal period of the product: none" becomes "none". Both lines must contain that
    // separator: without it, find gives npos, and npos + 2 wraps to 1, which would cut off just
    // the first letter. A ": " inside a tissue's name does no harm, as it comes later.
    const auto lines = product_lines(study, analysis);
    box.fields = {{"By the program's formula", lines[0].substr(lines[0].find(": ") + 2)},
                  {"By the exact tolerance limit", lines[1].substr(lines[1].find(": ") + 2)}};
    // The deciding tissue is dereferenced without a test, which relies on product_extrapolation
    // giving None whenever no tissue decides.
    if (const Extrapolation e = product_extrapolation(analysis); e != Extrapolation::None) {
        box.fields.push_back(
            {"Extrapolated",
             "yes: the withdrawal time of " + study.tissues[*analysis.deciding_tissue].name +
                 " lies " +
                 (e == Extrapolation::BeforeFirstSample ? "before its first sampling time"
                                                        : "after its last sampling time")});
    }
    Section s{"Decision", {box}};
    s.blocks.push_back(paragraph(
        "The withdrawal period of the product is the longest of its tissues' periods, each the "
        "first time at which the upper tolerance limit of the residue lies below the tissue's "
        "MRL, rounded up to whole " +
        std::string(unit_name(study.time_unit)) + "."));
    // The decision table's columns are spread over two tables. The tissue, column 0, is repeated
    // in the second so that its rows can be matched with the first, and the reason, column 11,
    // follows as text.
    s.blocks.push_back(table(header_of(t, {0, 1, 2, 3, 4, 5, 6}),
                             columns_of(t, {0, 1, 2, 3, 4, 5, 6}),
                             {1.4, 1.1, 1.2, 1.3, 1, 1.3, 1.1}));
    s.blocks.push_back(table(header_of(t, {0, 7, 8, 9, 10}), columns_of(t, {0, 7, 8, 9, 10}),
                             {1.2, 1.3, 1.9, 1.3, 1.3}));
    s.blocks.push_back(paragraph(kVerdictLegend));
    // Column 11 is the reason by its place in study_table's header; a column inserted before it
    // there shifts this index and the lists above. Tissues with an empty reason get no line.
    for (const auto& row : t.rows) {
        if (!row[11].empty()) {
            s.blocks.push_back(paragraph(row[0] + ": " + row[11] + "."));
        }
    }
    // This has to stay the last block of the section: build_study_report records the decision
    // picture's place as the last index. A paragraph added after it would make the caller draw
    // into the wrong block.
    s.blocks.push_back(picture(
        "Upper tolerance limit / MRL: the program's formula solid, the exact limit dashed; each "
        "withdrawal time marked where its curve falls below 1 (the MRL)."));
    return s;
}

std::string target_text(const std::optional<std::string>& animal, const std::optional<double>& time,
                        TimeUnit unit) {
    // The animal wins when both are given. The time counts only without one, and if that is
    // missing too the text names time point 0.
    return animal ? "animal " + *animal : "time point " + time_point_text(time.value_or(0), unit);
}

Section tissue_section(const Study& study, const Tissue& tissue, const TissueAnalysis& a,
                       const Sensitivity& s) {
    const TimeUnit unit = study.time_unit;
    Section section{"Tissue: " + tissue.name, {}};
    // The last argument of limit_with_origin tells the two limits apart for the origin's wording,
    // false for quantification and true for detection. The animals are the tissue's total, so
    // seven time points of 15 read "7 x 105 in all" here but "7 x 15" in the decision table.
    section.blocks.push_back(fields({
        {"MRL", limit_text(tissue.mrl, tissue.unit)},
        {"Correction factor", exact_text(tissue.factor)},
        {"tmax", time_point_text(tissue.tmax, unit)},
        {"Limit of quantification",
         limit_with_origin(tissue.loq, tissue.unit, tissue.loq_origin, false)},
        {"Limit of detection", limit_with_origin(tissue.lod, tissue.unit, tissue.lod_origin, true)},
        {"Value below a limit",
         assessment::rule_words(rule_name(tissue.below_limit)) +
             (tissue.drop_censored_time_points ? "; time points all below the limit left out"
                                               : "")},
        {"Time points x animals", std::to_string(a.prepared.groups.size()) + " x " +
                                      std::to_string(a.prepared.animals()) + " in all"},
    }));
    section.blocks.push_back(paragraph("Data rules applied:"));
    // An empty list is put into words, so that a reader does not take the heading above for one
    // whose content got lost.
    if (a.prepared.rules.empty()) {
        section.blocks.push_back(paragraph("none: one assay an animal, no value below a limit."));
    }
    for (const std::string& rule : a.prepared.rules) {
        section.blocks.push_back(paragraph("- " + rule));
    }

    Block box;
    box.kind = Block::Kind::ResultBox;
    box.text = "Withdrawal period";
    // The period figures count in the study's time unit, whatever "days" in their names suggests:
    // a study in hours holds hours here, and period_text is given the unit for that reason.
    const auto& f = a.figures;
    box.fields = {{"By the program's formula", period_text(f.withdrawal_period_days, unit) +
                                                   "  (withdrawal time " +
                                                   assessment::time_text(f.withdrawal_time) + ")"},
                  {"By the exact tolerance limit",
                   period_text(f.exact_withdrawal_period_days, unit) + "  (withdrawal time " +
                       assessment::time_text(f.exact_withdrawal_time) + ")"}};
    section.blocks.push_back(box);
    // The box is printed even when there is no period, with "none" in it; this line then says why.
    if (!a.reason.empty()) {
        section.blocks.push_back(paragraph("No figure: " + a.reason + "."));
    }

    // The exclusions come from the sensitivity result, as do the two sets of periods compared
    // below, so that the list and the periods belong to the same calculation.
    if (s.exclusions.empty()) {
        section.blocks.push_back(paragraph("Exclusions: none."));
    } else {
        std::vector<std::vector<std::string>> rows;
        for (const Exclusion& e : s.exclusions) {
            rows.push_back({exclusion_text(e, unit), e.reason, or_none(e.date)});
        }
        section.blocks.push_back(
            table({"left out by the assessor", "reason", "date"}, std::move(rows), {1.5, 3, 1}));
        // s.periods are the figures with the exclusions in force, and s.without_exclusions those
        // with every animal and time point back in.
        section.blocks.push_back(
            fields({{"Period with the exclusions",
                     period_text(s.periods.withdrawal_period, unit) + " (exact " +
                         period_text(s.periods.exact_withdrawal_period, unit) + ")"},
                    {"Period without them",
                     period_text(s.without_exclusions.withdrawal_period, unit) + " (exact " +
                         period_text(s.without_exclusions.exact_withdrawal_period, unit) + ")"}}));
    }
    return section;
}

// A move in whole units, or what happened to a period that has no size of move: "period lost"
// when leaving out takes the tissue's period away (the note says why), "period found" when it
// gives one the tissue has not.
std::string move_text(const PeriodMove& move, const Periods& base, const Periods& other) {
    // `units` is read only when both sides allow a size of move; otherwise the words below replace
    // the number.
    if (!move.appears_or_vanishes) {
        return std::to_string(move.units);
    }
    // One lost period is enough for "period lost", even if the other one is found: going from 7
    // and none to none and 9 still reads as lost, because the loss is tested first.
    const bool lost = (base.withdrawal_period && !other.withdrawal_period) ||
                      (base.exact_withdrawal_period && !other.exact_withdrawal_period);
    return lost ? "period lost" : "period found";
}

Section sensitivity_section(const Study& study, const Tissue& tissue, const Sensitivity& s) {
    const TimeUnit unit = study.time_unit;
    const std::string u = std::string(" (") + unit_name(unit) + ")";
    Section section{tissue.name + ": sensitivity", {}};
    // The picture must stay the first block, since build_study_report records its place as block 0
    // of this section.
    section.blocks.push_back(picture(
        "Left: the animals and time points whose removal moves the period most (up to " +
        std::to_string(kInfluenceBars) +
        "), by how far, the tissue's own period as the zero line. Right: the period under each "
        "rule for values below the limit, the tissue's own marked."));

    std::vector<std::vector<std::string>> rules;
    // One row for each rule, in the order the sensitivity result holds them; the tissue's own rule
    // is marked so that its row can be compared with the period in the tissue's section.
    for (const RulePeriods& r : s.below_limit) {
        rules.push_back({assessment::rule_words(r.rule) + (r.own ? " (the tissue's)" : ""),
                         period_text(r.periods.withdrawal_period, unit),
                         period_text(r.periods.exact_withdrawal_period, unit), r.periods.note});
    }
    section.blocks.push_back(paragraph(
        "Period under each rule for values below the limit: half the limit, the limit, animals "
        "below the limit left out, time points mostly (more than half of their animals) below "
        "the limit left out."));
    section.blocks.push_back(
        table({"rule", "period", "exact period", "note"}, std::move(rules), {2.6, 1, 1, 2.4}));

    // The sentence needs the unit's word without its number, so substr(2) drops the digit and the
    // space: "1 day" leaves "day". It depends on the number standing first with one space after
    // it.
    if (s.deciding.empty()) {
        section.blocks.push_back(
            paragraph("No single animal or time point left out moves the "
                      "period by one " +
                      time_point_text(1, unit).substr(2) + " or more."));
    } else {
        // Rows keep the order of s.deciding; nothing is sorted here, so the "largest move first"
        // of the text below is for the sensitivity analysis to keep. Each move is measured from
        // s.periods, the tissue's own.
        std::vector<std::vector<std::string>> rows;
        for (const LeftOut& row : s.deciding) {
            rows.push_back({target_text(row.animal, row.time, unit),
                            period_text(row.periods.withdrawal_period, unit),
                            period_text(row.periods.exact_withdrawal_period, unit),
                            move_text(row.shift, s.periods, row.periods), row.periods.note});
        }
        section.blocks.push_back(paragraph(
            "Animals and time points whose removal moves the period by one unit or more, the "
            "largest move first (every one of them was left out in turn):"));
        section.blocks.push_back(table({"left out", "period", "exact period", "move" + u, "note"},
                                       std::move(rows), {1.6, 1, 1, 1.1, 2.4}));
    }

    // An empty list is read as residuals that could not be computed, not as a tissue free of
    // outliers: when they exist, unflagged animals have rows too.
    if (s.outliers.empty()) {
        section.blocks.push_back(paragraph("Outliers: the studentised residuals are undefined."));
    } else {
        std::vector<std::vector<std::string>> rows;
        for (const OutlierRow& row : s.outliers) {
            rows.push_back({row.animal, assessment::time_text(row.time),
                            assessment::statistic_text(row.figure.studentised_residual),
                            assessment::statistic_text(row.figure.p),
                            assessment::statistic_text(row.figure.p_bonferroni),
                            row.figure.flagged ? "outlier" : ""});
        }
        section.blocks.push_back(paragraph(
            "Externally studentised residuals with their two-sided p-values and the Bonferroni "
            "adjustment over the animals; an animal with adjusted p below 0.05 is flagged, and "
            "nothing is removed for it."));
        section.blocks.push_back(
            table({"animal", "time" + u, "studentised residual", "p", "p Bonferroni", "flag"},
                  std::move(rows), {1, 1, 1.4, 1, 1.2, 0.8}));
    }

    // The order of the three cases matters. The first makes sure censored_fit is set before the
    // other two dereference it; the second needs a fit that succeeded, and the last prints the
    // reason it did not.
    if (!s.censored_fit) {
        section.blocks.push_back(
            paragraph("Censored fit: no value lies below a limit, so there is nothing to fit."));
    } else if (const auto& fit = s.censored_fit->maximum_likelihood.fit) {
        // The substituted line stands next to the censored one in the same columns, so a large gap
        // between the two slopes or times shows how much the substitution rule matters.
        const auto& sub = s.censored_fit->substituted;
        section.blocks.push_back(paragraph(
            "Maximum-likelihood line with the values below the limit left-censored, beside the "
            "least-squares line under the tissue's rule; a check of the substitution, not a "
            "withdrawal period."));
        section.blocks.push_back(
            table({"line", "intercept", "slope", "sigma", "percentile line at the MRL" + u},
                  {{"censored (ML)", assessment::statistic_text(fit->intercept),
                    assessment::statistic_text(fit->slope), assessment::statistic_text(fit->sigma),
                    assessment::time_text(s.censored_fit->ml_percentile_time)},
                   {"substituted", assessment::statistic_text(sub.intercept),
                    assessment::statistic_text(sub.slope), assessment::statistic_text(sub.sigma),
                    assessment::time_text(sub.percentile_time)}},
                  {1.4, 1, 1, 1, 1.6}));
        // Standard errors and the log-likelihood are shown for the censored fit only, below the
        // table, because they have no counterpart in the substituted row.
        section.blocks.push_back(
            fields({{"Standard errors (ML)", assessment::statistic_text(fit->se_intercept) + ", " +
                                                 assessment::statistic_text(fit->se_slope)},
                    {"Log-likelihood", assessment::statistic_text(fit->log_likelihood)}}));
    } else {
        section.blocks.push_back(
            paragraph("Censored fit: " + s.censored_fit->maximum_likelihood.reason + "."));
    }
    return section;
}

}  // namespace

// Tissues are looked up through a.index, their place in the study, and not by their position in
// analysis.tissues; `sensitivities` must therefore reach every such index.
StudyReport build_study_report(const Study& study, const StudyAnalysis& analysis,
                               const std::vector<Sensitivity>& sensitivities,
                               const StudyReportContext& context) {
    StudyReport report;
    auto& doc = report.document;
    const std::string name = or_none(study.experiment) + ", " + or_none(study.species);
    doc.title = "Residue depletion study: " + name;
    doc.header_left = std::string(assessment::kProgramName) + " " + context.program_version;
    doc.header_centre = name;
    // Every section goes through here so that section_states stays in step with doc.sections.
    // Pushing to doc.sections directly would shift the states of all later sections.
    const auto add = [&](Section section, const AppState* state) {
        doc.sections.push_back(std::move(section));
        report.section_states.push_back(state);
    };
    add(study_section(study, context), nullptr);
    add(decision_section(study, analysis), nullptr);
    // The place is read off the section just added, so this must come before the next call of
    // `add`. No tissue marks it as the decision picture.
    report.pictures.push_back(
        {doc.sections.size() - 1, doc.sections.back().blocks.size() - 1, std::nullopt});
    add(study_record_section(study), nullptr);
    const assessment::DocumentContext assessment_context{context.program_version,
                                                         context.printed_at, context.performer};
    for (const TissueAnalysis& a : analysis.tissues) {
        const Tissue& tissue = study.tissues[a.index];
        // The break goes at the end of the section before, which makes the tissue start on a new
        // page. Being appended, it leaves the block indices already recorded in `pictures` valid.
        doc.sections.back().blocks.push_back(page_break());
        add(tissue_section(study, tissue, a, sensitivities[a.index]), nullptr);
        add(assay_section(study, tissue), nullptr);
        // The assessment's sections appear only if the tissue fits that report's data set, has
        // computed figures and is not refused by the assessment. Otherwise the tissue still gets
        // its settings, assays and sensitivity.
        if (a.fits_window && a.computed() && !assessment::assessment_refusal(a.state)) {
            for (Section& part :
                 assessment::build_assessment(a.state, assessment_context).sections) {
                // The title is tested before the tissue's name is put in front of it, because
                // replaced_by_study compares whole titles and would not know "Liver: Result".
                if (!replaced_by_study(part)) {
                    name_animals(part, a.prepared);
                    part.title = tissue.name + ": " + part.title;
                    // The address is that of the analysis's own element, since `a` is a reference.
                    // A loop over copies would leave the report pointing at a destroyed state.
                    add(std::move(part), &a.state);
                }
            }
        }
        add(sensitivity_section(study, tissue, sensitivities[a.index]), nullptr);
        // Block 0 is the picture sensitivity_section puts first, and the tissue's index in the
        // study tells the caller what to draw there.
        report.pictures.push_back({doc.sections.size() - 1, 0, a.index});
    }
    // The signatures come once, at the end of the whole report; the blocks each tissue's
    // assessment brings were dropped above.
    add(assessment::signature_section(context.performer), nullptr);
    return report;
}

}  // namespace dalcor::study
