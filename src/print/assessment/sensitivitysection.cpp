/*
 * Turns the outcome of a sensitivity study into sentences and tables, and those into the blocks of
 * a report section. The work runs in two steps: sensitivity_content() words the figures, and
 * sensitivity_section() puts the finished texts and tables in order without computing anything. A
 * study that failed travels through both steps as a refusal, which then stands alone in the
 * section. One table builder serves both the rules and the removals, since it takes the function
 * that names a row as an argument.
 */
#include "print/assessment/sensitivitysection.h"

#include "data/study/datarules.h"
#include "print/assessment/readingnumbers.h"

namespace dalcor::assessment {

namespace {

using study::LeftOut;
using study::Periods;

std::string rule_text(const study::RulePeriods& row) {
    const std::string text = rule_words(row.rule);
    return row.own ? text + " (own rule)" : text;
}

// A missing period becomes the word "none", so that its cell is not left blank.
std::string period_text(const std::optional<int>& days) {
    return days ? days_text(days) : "none";
}

// A row a case: its name (in a column of relative width `first_width`), both periods and the
// note, the notes left out when no case has one.
template <typename Case>
Table periods_table(const std::string& first, const std::vector<Case>& cases,
                    std::string (*name_of)(const Case&), double first_width) {
    Table table{{first, "by the program's formula", "by the exact tolerance limit", "note"},
                {},
                {first_width, 1.3, 1.3, 2.6}};
    // Set by the first case with a note; one such case keeps the column for all rows.
    bool notes = false;
    for (const Case& c : cases) {
        const Periods& periods = c.periods;
        table.rows.push_back({name_of(c), period_text(periods.withdrawal_period),
                              period_text(periods.exact_withdrawal_period), periods.note});
        notes |= !periods.note.empty();
    }
    // Header, widths and rows lose their last entry together. Code that lays the table out uses
    // one column index for all three, so they must stay equally long.
    if (!notes) {
        table.header.pop_back();
        table.widths.pop_back();
        for (auto& row : table.rows) {
            row.pop_back();
        }
    }
    return table;
}

// The time is read without a test when there is no animal, so a row must carry at least one of the
// two. With both set, the animal wins.
std::string left_out_text(const LeftOut& row) {
    return row.animal ? "animal " + *row.animal
                      : "time point " + study::time_point_text(*row.time, study::TimeUnit::Days);
}

std::string line_text(const char* name, double intercept, double slope, double sigma,
                      const std::optional<double>& time) {
    return std::string(name) + ": intercept " + statistic_text(intercept) + ", slope " +
           statistic_text(slope) + ", sigma " + statistic_text(sigma) +
           "; its percentile line reaches the MRL " +
           (time ? "at " + time_text(time) : std::string("at no time"));
}

// "title: note." or "title."
std::string sentence(const std::string& title, const std::string& note) {
    return title + (note.empty() ? "" : ": " + note) + ".";
}

// The text comes back without its final full stop because sentence() adds it. There are three
// outcomes: no comparison at all, a maximum-likelihood fit that failed (its reason is given), and
// both lines side by side. The least-squares line appears in the last two, so it is made before
// the fit is tested.
std::string censored_text(const std::optional<study::CensoredComparison>& c) {
    if (!c) {
        return kNoCensoredValues;
    }
    const auto& ml = c->maximum_likelihood.fit;
    const std::string substituted =
        line_text("Least squares with the values substituted", c->substituted.intercept,
                  c->substituted.slope, c->substituted.sigma, c->substituted.percentile_time);
    if (!ml) {
        return "the maximum-likelihood fit with values below the limit censored: " +
               c->maximum_likelihood.reason + ". " + substituted;
    }
    return line_text("maximum likelihood with values below the limit censored", ml->intercept,
                     ml->slope, ml->sigma, c->ml_percentile_time) +
           " (log-likelihood " + statistic_text(ml->log_likelihood) + "). " + substituted +
           ". A check of the substitution, not a withdrawal period";
}

}  // namespace

// A key that is not known here is returned as it stands, so a new rule still shows up in the
// texts, under its key.
std::string rule_words(std::string_view rule) {
    if (rule == "half") {
        return "half the limit";
    }
    if (rule == "limit") {
        return "the limit";
    }
    if (rule == "drop") {
        return "animals below the limit left out";
    }
    if (rule == "drop_time_points") {
        return "time points mostly below the limit left out";
    }
    return std::string(rule);
}

SensitivityContent sensitivity_content(const Expected<study::Sensitivity>& sensitivity) {
    SensitivityContent c;
    // On failure the function returns with the refusal alone; sensitivity_section() takes a
    // non-empty refusal as the sign to leave out everything else.
    if (!sensitivity) {
        c.refusal = "No sensitivity for this data set: " + sensitivity.error() + ".";
        return c;
    }
    const study::Sensitivity& s = *sensitivity;
    // The absence of a censored fit is what tells that no value lies below a limit. The table of
    // rules is still filled in that case.
    c.below_limit_text = sentence("The withdrawal period under each rule for values below a limit",
                                  s.censored_fit ? "" : kNoValuesBelowALimit);
    c.below_limit = periods_table("rule", s.below_limit, &rule_text, 2.6);

    c.influence_text = sentence(
        "Animals and time points whose removal moves the period by a day or more, the largest "
        "move first",
        s.deciding.empty() ? kNothingMovesThePeriod : "");
    c.influence = periods_table("left out", s.deciding, &left_out_text, 1.8);

    c.outliers_text = sentence(
        "Outliers: the externally studentised residual of every animal with its two-sided "
        "p-value; an animal is flagged when that p-value, adjusted by Bonferroni over all "
        "animals, lies below 0.05 (a flag removes nothing)",
        s.outliers.empty() ? "undefined for these data: fewer than four animals, all at one "
                             "time, or a line through every point"
                           : "");
    c.outliers = {{"animal", "time", "studentised residual", "p", "Bonferroni p", "outlier"},
                  {},
                  {1, 1, 1.6, 1.2, 1.2, 1}};
    for (const auto& row : s.outliers) {
        const auto& f = row.figure;
        c.outliers.rows.push_back({row.animal, time_text(row.time),
                                   statistic_text(f.studentised_residual), statistic_text(f.p),
                                   statistic_text(f.p_bonferroni), f.flagged ? kFlagged : ""});
        // Names are collected in the same pass as the rows, which keeps both in the same order.
        if (f.flagged) {
            c.flagged.push_back(row.animal);
        }
    }
    c.censored_fit_text = sentence("Censored fit", censored_text(s.censored_fit));
    return c;
}

Section sensitivity_section(const SensitivityContent& c) {
    Section s{kSensitivityTitle, {}};
    const auto paragraph = [&s](const std::string& text) {
        if (!text.empty()) {
            Block b;
            b.text = text;
            s.blocks.push_back(std::move(b));
        }
    };
    // A table without rows is skipped, header included; the paragraph before it has then already
    // said why there are no figures.
    const auto table = [&s](const Table& t) {
        if (!t.rows.empty()) {
            Block b;
            b.kind = Block::Kind::Table;
            b.table = t;
            s.blocks.push_back(std::move(b));
        }
    };
    if (!c.refusal.empty()) {
        paragraph(c.refusal);
        return s;
    }
    paragraph(c.below_limit_text);
    table(c.below_limit);
    paragraph(c.influence_text);
    table(c.influence);
    paragraph(c.outliers_text);
    table(c.outliers);
    paragraph(c.censored_fit_text);
    return s;
}

}  // namespace dalcor::assessment
