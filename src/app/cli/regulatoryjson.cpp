/*
 * Writes the regulatory figures of one analysis, as a JSON object for scripts or as aligned lines
 * of text for reading. withdrawal_note makes the sentence that explains a missing withdrawal time,
 * and its result is meant to be passed as `note` to either writer. A figure that does not exist
 * stays visible in both forms, as null in the JSON and as "undefined" in the text.
 */
#include "cli/regulatoryjson.h"

#include <optional>
#include <string_view>

#include "cli/datasetjson.h"
#include "data/messages.h"
#include "data/messagetext.h"

namespace dalcor::cli {

namespace {

using regulatory::RegulatoryFigures;

void write_days(JsonWriter& out, const std::optional<int>& days) {
    if (days) {
        out.integer(*days);
    } else {
        // The key is already written, so a value has to follow even when there is none to give.
        out.null();
    }
}

std::string optional_text(const std::optional<double>& value) {
    return value ? shortest_text(*value) : std::string("undefined");
}

std::string days_text(const std::optional<int>& days) {
    return days ? std::to_string(*days) + (*days == 1 ? " day" : " days")
                : std::string("undefined");
}

void append_line(std::string& out, std::string_view label, const std::string& value) {
    constexpr size_t kLabelWidth = 28;
    out += label;
    // Values start in column 29: "withdrawal period" has 17 characters and gets 11 blanks. A label
    // of 28 or more still gets one blank.
    out.append(label.size() < kLabelWidth ? kLabelWidth - label.size() : 1, ' ');
    out += value;
    out += '\n';
}

}  // namespace

std::string withdrawal_note(const RegulatoryFigures& f, std::string_view tmax) {
    if (!f.available) {
        return {};
    }
    const bool formula = f.withdrawal_time.has_value();
    const bool exact = f.exact_withdrawal_time.has_value();
    const bool exact_by_tmax = f.exact_note == regulatory::kNoTimeUpToTmax;
    // The formula found no time, and the exact limit has either the same reason or none of its
    // own. When the exact limit did find a time, only the formula is named; otherwise the one
    // sentence covers both.
    if (!formula && (exact_by_tmax || f.exact_note.empty())) {
        return exact ? filled(messages::kNoTimeUpToTmaxByFormula, {tmax})
                     : filled(messages::kNoTimeUpToTmaxRaise, {tmax});
    }
    // Here the exact limit has a reason of its own, which is added after the formula's.
    if (!formula) {
        return filled(messages::kNoTimeUpToTmaxByFormula, {tmax}) +
               "; exact tolerance limit: " + f.exact_note;
    }
    // The formula succeeded and only the exact limit has no time: the general sentence when tmax
    // was the reason, else its own note as it stands.
    if (!exact) {
        return exact_by_tmax ? filled(messages::kNoTimeUpToTmaxByExactLimit, {tmax}) : f.exact_note;
    }
    return {};
}

void write_regulatory_json(JsonWriter& out, const RegulatoryFigures& f, std::string_view period_key,
                           std::string_view note, bool hours) {
    // With `hours` set the period fields hold hours despite their names, and this rounds them up
    // to whole days: 24 gives 1, 25 gives 2 and 0 stays 0.
    const auto days = [](const std::optional<int>& period) -> std::optional<int> {
        return period ? std::optional<int>((*period + 23) / 24) : std::nullopt;
    };
    // The members in byte order of their names, the order scripts have always seen.
    out.begin_object();
    out.key("exact");
    out.begin_object();
    out.key(period_key);
    write_days(out, f.exact_withdrawal_period_days);
    out.key("withdrawal_time");
    write_number(out, f.exact_withdrawal_time);
    out.end_object();
    if (hours) {
        out.key("exact_withdrawal_period_days");
        write_days(out, days(f.exact_withdrawal_period_days));
    }
    out.key("note");
    if (note.empty()) {
        out.null();
    } else {
        out.string(note);
    }
    out.key("p_values");
    out.begin_object();
    out.key("bartlett");
    write_number(out, f.bartlett.p);
    out.key("cochran");
    write_number(out, f.cochran.p);
    out.key("cochran_approximate");
    out.boolean(f.cochran_approximate);
    out.key("lack_of_fit");
    write_number(out, f.lack_of_fit.p);
    out.end_object();
    out.key("shapiro_wilk_any_n");
    out.begin_object();
    out.key("p");
    write_number(out, f.shapiro_wilk_p);
    out.key("w");
    write_number(out, f.shapiro_wilk_w);
    out.end_object();
    out.key(period_key);
    write_days(out, f.withdrawal_period_days);
    if (hours) {
        out.key("withdrawal_period_days");
        write_days(out, days(f.withdrawal_period_days));
    }
    out.end_object();
}

void append_regulatory_text(std::string& out, const RegulatoryFigures& f, std::string_view note) {
    append_line(out, "withdrawal period", days_text(f.withdrawal_period_days));
    append_line(out, "exact withdrawal time", optional_text(f.exact_withdrawal_time));
    append_line(out, "exact withdrawal period", days_text(f.exact_withdrawal_period_days));
    if (!note.empty()) {
        append_line(out, "note", std::string(note));
    }
    append_line(out, "p lack of fit", optional_text(f.lack_of_fit.p));
    // As the summary window shows it: an approximation or an upper bound says so.
    const bool bound = f.cochran_upper_bound && !f.cochran_approximate;
    append_line(out, "p cochran",
                (bound ? "≤ " : "") + optional_text(f.cochran.p) +
                    (f.cochran.p && f.cochran_approximate ? " (approximate)" : ""));
    append_line(out, "p bartlett", optional_text(f.bartlett.p));
    append_line(out, "shapiro-wilk any n W", optional_text(f.shapiro_wilk_w));
    append_line(out, "shapiro-wilk any n p", optional_text(f.shapiro_wilk_p));
}

}  // namespace dalcor::cli
