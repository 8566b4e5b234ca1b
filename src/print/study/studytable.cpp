/*
 * Words the results of a study analysis as text: a decision table with one row a tissue, and the
 * sentences on the product's period. study_table fills the cells through the small text functions,
 * and aligned_text lays such a table out for a terminal. The study report picks the table's
 * columns by number and cuts the product's sentences at their colon, so column order and wording
 * are relied on outside too.
 */
#include "print/study/studytable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "data/numbertext.h"
#include "data/study/datarules.h"
#include "print/assessment/readingnumbers.h"

namespace dalcor::study {

namespace {

// "7 x 15", or "5 x 4-6" where the time points hold different numbers of animals.
std::string shape_text(const PreparedTissue& prepared) {
    // Without this, minmax_element would return the end iterator twice, and reading through it
    // below is undefined.
    if (prepared.groups.empty()) {
        return "0 x 0";
    }
    const auto [low, high] = std::minmax_element(
        prepared.groups.begin(), prepared.groups.end(),
        [](const auto& a, const auto& b) { return a.animals.size() < b.animals.size(); });
    std::string text =
        std::to_string(prepared.groups.size()) + " x " + std::to_string(low->animals.size());
    // The range appears only when the sizes differ: five time points with 4 to 6 animals start as
    // "5 x 4" and get "-6" added.
    if (high->animals.size() != low->animals.size()) {
        text += "-" + std::to_string(high->animals.size());
    }
    return text;
}

std::string time_text(const std::optional<double>& time) {
    return time ? assessment::time_text(time) : std::string("none");
}

// "7"; in hours with the days that cover it, "701 (30 days)".
std::string period_number(const std::optional<int>& period, TimeUnit unit) {
    if (!period) {
        return "none";
    }
    // The covering days are rounded up: 701 hours are 29.2 days, so 30. When covering_days gives
    // nothing, the number stands alone.
    const auto days = covering_days(period, unit);
    return std::to_string(*period) +
           (days ? " (" + time_point_text(*days, TimeUnit::Days) + ")" : std::string());
}

}  // namespace

// to_chars without a precision writes the shortest text that reads back as the same double, so
// 0.05 prints as "0.05" and not with a tail of digits, whatever the locale. The 64 characters are
// more than any double needs in this form.
std::string exact_text(double value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string period_text(const std::optional<int>& period, TimeUnit unit) {
    return period ? period_with_days(*period, unit) : std::string("none");
}

std::string p_verdict_text(const std::optional<double>& p) {
    if (!p) {
        return "undefined";
    }
    std::string text;
    // Four decimals would show a smaller p as 0.0001 or 0.0000, so those switch to an exponent:
    // 0.00003 gives "3.0e-05".
    if (*p >= 0.0001) {
        text = fixed_text(*p, 4);
    } else {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.1e", *p);
        text = buffer;
    }
    // The verdict uses the unrounded p, so 0.04996 reads "0.0500 rejected", while exactly 0.05 is
    // kept.
    return text + (*p < 0.05 ? " rejected" : " kept");
}

StudyTable study_table(const Study& study, const StudyAnalysis& analysis) {
    const std::string unit = std::string(" (") + unit_name(study.time_unit) + ")";
    StudyTable table;
    // decision_section in the study report addresses these columns by index, 0 for the tissue up
    // to 11 for the reason. Keep the order, and the cells of each row below in step with it.
    table.header = {"tissue",
                    "MRL",
                    "time points x animals",
                    "withdrawal time" + unit,
                    "period" + unit,
                    "exact time" + unit,
                    "exact period" + unit,
                    "p lack of fit",
                    "p Cochran",
                    "p Bartlett",
                    "p Shapiro-Wilk",
                    "reason"};
    for (const TissueAnalysis& a : analysis.tissues) {
        const Tissue& tissue = study.tissues[a.index];
        const auto& f = a.figures;
        std::string mrl = exact_text(tissue.mrl);
        if (!tissue.unit.empty()) {
            mrl += " " + tissue.unit;
        }
        std::string cochran = p_verdict_text(f.cochran.p);
        // The approximation is noted first, so a p that is approximate does not also get the
        // bound's sign.
        if (f.cochran.p && f.cochran_approximate) {
            cochran += " (approximate)";
        } else if (f.cochran_upper_bound) {
            cochran = "≤ " + cochran;  // as the summary window shows it
        }
        table.rows.push_back(
            {tissue.name, mrl, shape_text(a.prepared), time_text(f.withdrawal_time),
             period_number(f.withdrawal_period_days, study.time_unit),
             time_text(f.exact_withdrawal_time),
             period_number(f.exact_withdrawal_period_days, study.time_unit),
             p_verdict_text(f.lack_of_fit.p), cochran, p_verdict_text(f.bartlett.p),
             p_verdict_text(f.shapiro_wilk_p), reason_text(a, study.time_unit)});
    }
    return table;
}

std::vector<std::string> product_lines(const Study& study, const StudyAnalysis& analysis) {
    // The deciding tissue is named in both cases: with a period it is the one that set it, without
    // one it is the tissue that has none.
    const auto decided = [&](const std::optional<int>& period) {
        std::string text = period_text(period, study.time_unit);
        if (analysis.deciding_tissue) {
            text += (period ? " (decided by " : " (no period for ") +
                    study.tissues[*analysis.deciding_tissue].name + ")";
        }
        return text;
    };
    // These two lines are present even without a period, in this order, and the report reads them
    // as lines[0] and lines[1]. The extrapolation note can only follow them.
    std::vector<std::string> lines{
        "withdrawal period of the product: " + decided(analysis.withdrawal_period),
        "exact withdrawal period of the product: " +
            period_text(analysis.exact_withdrawal_period, study.time_unit)};
    if (const Extrapolation e = product_extrapolation(analysis); e != Extrapolation::None) {
        lines.push_back(
            "the product's withdrawal time lies " +
            std::string(e == Extrapolation::BeforeFirstSample ? "before the first sampling time"
                                                              : "after the last sampling time") +
            " of " + study.tissues[*analysis.deciding_tissue].name + ": it is extrapolated");
    }
    return lines;
}

std::string aligned_text(const StudyTable& table) {
    // Columns on a terminal: a character takes one whatever the bytes of its UTF-8 ("≤" three).
    const auto columns = [](const std::string& cell) {
        // Counts the bytes that do not have the bit pattern 10xxxxxx, which in UTF-8 marks the
        // continuation of a character. Of the three bytes of "≤" only the first counts.
        return static_cast<std::size_t>(std::count_if(cell.begin(), cell.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
        }));
    };
    // Sized by the header, so no row may have more cells than it.
    std::vector<std::size_t> widths(table.header.size(), 0);
    const auto widen = [&](const std::vector<std::string>& row) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            widths[i] = std::max(widths[i], columns(row[i]));
        }
    };
    widen(table.header);
    for (const auto& row : table.rows) {
        widen(row);
    }
    std::string text;
    const auto line = [&](const std::vector<std::string>& row) {
        std::string out;
        for (std::size_t i = 0; i < row.size(); ++i) {
            out += row[i];
            if (i + 1 < row.size()) {
                // Pads to the widest cell plus two spaces: "liver" in a column six wide gets
                // three. The padding is counted in characters, not bytes, or a row with "≤" would
                // come out short.
                out.append(widths[i] - columns(row[i]) + 2, ' ');
            }
        }
        // An empty last cell, such as a missing reason, would otherwise leave the padding of the
        // cell before it at the end of the line.
        while (!out.empty() && out.back() == ' ') {
            out.pop_back();
        }
        text += out + "\n";
    };
    line(table.header);
    for (const auto& row : table.rows) {
        line(row);
    }
    return text;
}

}  // namespace dalcor::study
