#include "cli/regulatoryjson.h"

#include <optional>
#include <string_view>

#include "cli/datasetjson.h"
#include "cli/jsonmembers.h"

namespace dalcor::cli {

namespace {

using regulatory::RegulatoryFigures;

void write_days(JsonWriter& out, const std::optional<int>& days) {
    if (days) {
        out.integer(*days);
    } else {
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
    out.append(label.size() < kLabelWidth ? kLabelWidth - label.size() : 1, ' ');
    out += value;
    out += '\n';
}

}  // namespace

void write_regulatory_json(JsonWriter& out, const RegulatoryFigures& f) {
    JsonMembers m;
    m.add("withdrawal_period_days",
          [&f](JsonWriter& w) { write_days(w, f.withdrawal_period_days); });
    m.add("exact", [&f](JsonWriter& w) {
        JsonMembers exact;
        exact.add("withdrawal_time",
                  [&f](JsonWriter& e) { write_number(e, f.exact_withdrawal_time); });
        exact.add("withdrawal_period_days",
                  [&f](JsonWriter& e) { write_days(e, f.exact_withdrawal_period_days); });
        exact.write(w);
    });
    m.add("p_values", [&f](JsonWriter& w) {
        JsonMembers p;
        p.add("lack_of_fit", [&f](JsonWriter& e) { write_number(e, f.lack_of_fit.p); });
        p.add("cochran", [&f](JsonWriter& e) { write_number(e, f.cochran.p); });
        p.add("cochran_approximate", [&f](JsonWriter& e) { e.boolean(f.cochran_approximate); });
        p.add("bartlett", [&f](JsonWriter& e) { write_number(e, f.bartlett.p); });
        p.write(w);
    });
    m.add("shapiro_wilk_any_n", [&f](JsonWriter& w) {
        JsonMembers sw;
        sw.add("w", [&f](JsonWriter& e) { write_number(e, f.shapiro_wilk_w); });
        sw.add("p", [&f](JsonWriter& e) { write_number(e, f.shapiro_wilk_p); });
        sw.write(w);
    });
    m.write(out);
}

void append_regulatory_text(std::string& out, const RegulatoryFigures& f) {
    append_line(out, "withdrawal period", days_text(f.withdrawal_period_days));
    append_line(out, "exact withdrawal time", optional_text(f.exact_withdrawal_time));
    append_line(out, "exact withdrawal period", days_text(f.exact_withdrawal_period_days));
    append_line(out, "p lack of fit", optional_text(f.lack_of_fit.p));
    append_line(out, "p cochran",
                optional_text(f.cochran.p) +
                    (f.cochran.p && f.cochran_approximate ? " (approximate)" : ""));
    append_line(out, "p bartlett", optional_text(f.bartlett.p));
    append_line(out, "shapiro-wilk any n W", optional_text(f.shapiro_wilk_w));
    append_line(out, "shapiro-wilk any n p", optional_text(f.shapiro_wilk_p));
}

}  // namespace dalcor::cli
