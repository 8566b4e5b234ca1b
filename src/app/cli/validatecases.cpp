/*
 * Reads the table of reference cases from cases.json in a folder and checks it while reading. The
 * small member readers throw with the name of the offending member, read_case builds one case from
 * them, and read_reference_cases turns any such exception into an error text. The outcome is all
 * or nothing: one bad case leaves no cases, only the error.
 */
#include "cli/validatecases.h"

#include <sstream>

#include "cli/options.h"
#include "data/filereader.h"

namespace dalcor::cli {

namespace {

using nlohmann::json;

// Returns a reference into the given object, so that object must outlive the result. Checking
// first yields a message with the member's name in place of the library's own.
const json& member(const json& object, const char* name) {
    if (!object.is_object() || !object.contains(name)) {
        throw std::runtime_error(std::string("\"") + name + "\" is missing");
    }
    return object.at(name);
}

std::string text_member(const json& object, const char* name) {
    const json& value = member(object, name);
    if (!value.is_string()) {
        throw std::runtime_error(std::string("\"") + name + "\" must be a text");
    }
    return value.get<std::string>();
}

double number_member(const json& object, const char* name) {
    const json& value = member(object, name);
    if (!value.is_number()) {
        throw std::runtime_error(std::string("\"") + name + "\" must be a number");
    }
    return value.get<double>();
}

ReferenceCase read_case(const json& item, const std::filesystem::path& folder) {
    ReferenceCase c;
    c.name = text_member(item, "name");
    // A relative file is taken from the table's folder, while an absolute one replaces the folder,
    // as the path operator does. Normalising works on the text alone, so "a/../b" becomes "b"
    // without a look at the disk.
    c.file = std::filesystem::absolute(folder / text_member(item, "file")).lexically_normal();
    const json& settings = member(item, "settings");
    c.settings.mrl = number_member(settings, "mrl");
    c.settings.factor = number_member(settings, "factor");
    c.settings.tmax = number_member(settings, "tmax");
    // The cast drops any fraction, so 95.9 would become 95.
    c.settings.percentile = static_cast<int>(number_member(settings, "percentile"));
    c.source = text_member(item, "source");
    for (const json& entry : member(item, "figures")) {
        ReferenceFigure figure;
        figure.path = text_member(entry, "path");
        // Kept as JSON with no check of its type, since only its presence is required here.
        figure.expected = member(entry, "expected");
        figure.tolerance = text_member(entry, "tolerance");
        figure.source = text_member(entry, "source");
        // Parsed only to refuse a bad tolerance while the table is read; the case keeps the text
        // itself.
        if (const Tolerance tolerance = parse_tolerance(figure.tolerance);
            !tolerance.error.empty()) {
            throw std::runtime_error(figure.path + ": " + tolerance.error);
        }
        c.figures.push_back(std::move(figure));
    }
    return c;
}

// The table of the reference cases is some tens of KB.
constexpr std::uintmax_t kMaxCasesBytes = 64u << 20;

}  // namespace

ReferenceCases read_reference_cases(const std::filesystem::path& folder) {
    ReferenceCases result;
    const std::filesystem::path table = folder / "cases.json";
    const auto bytes = read_file_bytes(table, kMaxCasesBytes);
    if (!bytes) {
        result.error = "the reference cases " + table.string() + " cannot be read";
        return result;
    }
    // Counts from 1 and is raised before a case is read, so a fault in the second case reports
    // "case 2: ". It is still 0 if parsing fails or "cases" is missing, and then no case is named.
    std::size_t index = 0;
    try {
        const json document = json::parse(*bytes);
        for (const json& item : member(document, "cases")) {
            ++index;
            result.cases.push_back(read_case(item, folder));
        }
    } catch (const std::exception& error) {
        // Drops the cases read before the failure, so a caller never gets part of the table.
        result.cases.clear();
        result.error = "the reference cases " + table.string() + " cannot be read: " +
                       (index > 0 ? "case " + std::to_string(index) + ": " : "") + error.what();
    }
    return result;
}

// Reports a bad text through the error member and does not throw. "relative 0.01" gives the kind
// Relative with bound 0.01, and "exact" gives a default Tolerance.
Tolerance parse_tolerance(const std::string& text) {
    Tolerance tolerance;
    if (text == "exact") {
        return tolerance;
    }
    std::istringstream words(text);
    std::string kind, bound, rest;
    words >> kind >> bound >> rest;
    const auto value = option_number(bound);
    // Writing !(value >= 0) refuses NaN as well as negative numbers, which value < 0 would let
    // through. A third word, as in "absolute 1 x", lands in rest and is refused too.
    if ((kind != "relative" && kind != "absolute") || !value || !(*value >= 0) || !rest.empty()) {
        tolerance.error = "the tolerance \"" + text +
                          "\" is none of \"exact\", \"relative X\" and \"absolute X\"";
        return tolerance;
    }
    tolerance.kind = kind == "relative" ? Tolerance::Kind::Relative : Tolerance::Kind::Absolute;
    tolerance.bound = *value;
    return tolerance;
}

}  // namespace dalcor::cli
