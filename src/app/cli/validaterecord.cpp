/*
 * Assembles the validation record and writes it as JSON or as text. make_validation_record
 * collects the installation items, reads the case table, runs the cases and only then settles the
 * overall pass; the writers take the finished record and change nothing in it. Both forms end with
 * the sentence from validation_summary, whose counts come from the same two helpers that decide
 * the pass. Each case check points to its reference case inside the same record, so the record has
 * to stay alive while it is written.
 */
#include "cli/validaterecord.h"

#include <system_error>

#include "cli/jsonwriter.h"
#include "cli/referencedigests.h"
#include "cli/validateinstallation.h"
#include "cli/version.h"

namespace dalcor::cli {

namespace {

using nlohmann::json;

// A bool adds as 0 or 1, so the sum is the number of cases that passed.
std::size_t passed_cases(const ValidationRecord& record) {
    std::size_t passed = 0;
    for (const CaseCheck& c : record.cases) {
        passed += c.pass;
    }
    return passed;
}

std::size_t failed_items(const ValidationRecord& record) {
    std::size_t failed = 0;
    for (const InstallationItem& item : record.installation) {
        failed += !item.pass;
    }
    return failed;
}

// A figure's value as it is: the JSON writer's own number form, so that the record shows the
// digits `analyse --json` wrote.
void write_value(JsonWriter& out, const json& value) {
    // The integer tests come first because is_number is true for integers too: a percentile of 95
    // has to go out as an integer and not through the form for doubles.
    if (value.is_number_integer() || value.is_number_unsigned()) {
        out.integer(value.get<long long>());
    } else if (value.is_number()) {
        out.number(value.get<double>());
    } else if (value.is_string()) {
        out.string(value.get<std::string>());
    } else if (value.is_boolean()) {
        out.boolean(value.get<bool>());
    } else if (value.is_null()) {
        out.null();
    } else {
        out.string(value.dump());  // an array or object stands as its text
    }
}

// One member: its name and its value as write_value writes it.
void member(JsonWriter& out, const char* name, const json& value) {
    out.key(name);
    write_value(out, value);
}

// An empty text becomes null, so a case that ran without an error shows "error": null and not an
// empty string.
json text_or_null(const std::string& text) {
    return text.empty() ? json() : json(text);
}

void write_case(JsonWriter& out, const CaseCheck& check) {
    // The name, file and settings are not copied into the check; they are read through its
    // pointer, which must still lead to a living case.
    const ReferenceCase& reference = *check.reference;
    const ReferenceSettings& settings = reference.settings;
    out.begin_object();
    member(out, "name", reference.name);
    member(out, "file", reference.file.string());
    out.key("settings");
    out.begin_object();
    member(out, "mrl", settings.mrl);
    member(out, "factor", settings.factor);
    member(out, "tmax", settings.tmax);
    member(out, "percentile", settings.percentile);
    out.end_object();
    member(out, "source", reference.source);
    member(out, "pass", check.pass);
    member(out, "error", text_or_null(check.error));
    out.key("figures");
    out.begin_array();
    for (const FigureCheck& figure : check.figures) {
        out.begin_object();
        member(out, "name", figure.path);
        member(out, "expected", figure.expected);
        member(out, "obtained", figure.obtained);
        // Null unless both values were numbers, since check_case sets a difference for no other
        // pair.
        member(out, "difference", figure.difference ? json(*figure.difference) : json());
        member(out, "tolerance", figure.tolerance);
        member(out, "source", figure.source);
        member(out, "pass", figure.pass);
        // The note stands only where the figure was not found in the output. Its absence tells a
        // real null under "obtained" from a missing value.
        if (!figure.note.empty()) {
            member(out, "note", figure.note);
        }
        out.end_object();
    }
    out.end_array();
    out.end_object();
}

}  // namespace

namespace {

// `folder`/`relative` without "." or "..", and without a separator at its end ("/usr", not
// "/usr/").
std::filesystem::path folder_at(const std::filesystem::path& folder, const char* relative) {
    // Normalising "/usr/bin/.." gives "/usr/", which has no file name, so parent_path takes off
    // the slash and leaves "/usr". The other code compares and cuts these paths as text, where the
    // two forms would differ.
    const std::filesystem::path path = (folder / relative).lexically_normal();
    return path.has_filename() ? path : path.parent_path();
}

}  // namespace

// Works on the path text alone and does not look whether the folders exist.
InstallationLayout layout_of(const std::filesystem::path& bin) {
    InstallationLayout layout;
    layout.bin = bin;
    layout.prefix = folder_at(bin, kBinToPrefix);
    layout.data = folder_at(bin, kBinToData);
    return layout;
}

InstallationLayout running_layout() {
    std::error_code error;
    // On Linux this link leads to the program file itself, whatever name or working folder it was
    // started with.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || self.empty()) {
        return {};
    }
    // The PDF part lives in libexec; the layout is the one of the dalcor-cli beside it.
    const std::filesystem::path part_name = std::filesystem::path(kPdfPartPath).filename();
    const std::filesystem::path folder = self.parent_path();
    // The file name decides which program is running: the PDF part first goes from its own folder
    // to that of dalcor-cli, so both programs get the same layout.
    return layout_of(self.filename() == part_name ? folder_at(folder, kPdfPartToBin) : folder);
}

ValidationRecord make_validation_record(const InstallationLayout& layout,
                                        const std::vector<InstallationItem>& libraries) {
    ValidationRecord record;
    record.prefix = layout.prefix;
    record.cases_folder = layout.data / "validation";
    // This call also fills manifest_sha256, and it replaces the whole item list, so items of this
    // function can be added only after it.
    record.installation = installation_items(layout, libraries, record.manifest_sha256);
    record.reference = read_reference_cases(record.cases_folder);
    // A table that cannot be read becomes a failed item, which is enough to fail the record; the
    // function still goes on and returns a full record.
    if (!record.reference.error.empty()) {
        record.installation.push_back({"reference cases", record.reference.error, false});
    } else {
        record.installation.push_back(
            {"reference cases", record.cases_folder.string() + ", " +
                                    std::to_string(record.reference.cases.size()) +
                                    " cases; figure paths count array places from 1"});
    }
    // What dalcor-cli was built with: a table cut or changed with its manifest line shows here.
    const bool as_built = record.reference.error.empty() &&
                          record.reference.cases.size() == static_cast<std::size_t>(kCaseCount);
    // With 29 cases built in and 28 read, the item fails and its text ends in "; the installed
    // table has 28".
    record.installation.push_back(
        {"reference cases built in",
         std::to_string(kCaseCount) + " cases, cases.json SHA-256 " + kCasesSha256 +
             (as_built
                  ? std::string()
                  : "; the installed table has " + std::to_string(record.reference.cases.size())),
         as_built});
    // check_case keeps the address of the case it is given, so record.reference.cases must not
    // grow or be replaced from here on. Moving the record keeps the vector's elements in place; a
    // copy would still point into the original.
    for (const ReferenceCase& reference : record.reference.cases) {
        record.cases.push_back(check_case(reference));
    }
    // Comes after the last item is added, as it counts them. The test for an empty list is needed
    // because zero passed of zero cases would otherwise count as a success.
    record.pass = failed_items(record) == 0 && !record.cases.empty() &&
                  passed_cases(record) == record.cases.size();
    return record;
}

std::string validation_json(const ValidationRecord& record) {
    std::string text;
    JsonWriter out(text, JsonWriter::Layout::Indented);
    out.begin_object();
    out.key("installation");
    out.begin_array();
    for (const InstallationItem& item : record.installation) {
        out.begin_object();
        member(out, "name", item.name);
        member(out, "value", item.value);
        member(out, "pass", item.pass);
        out.end_object();
    }
    out.end_array();
    out.key("cases");
    out.begin_array();
    for (const CaseCheck& check : record.cases) {
        write_case(out, check);
    }
    out.end_array();
    member(out, "summary", validation_summary(record));
    member(out, "pass", record.pass);
    out.end_object();
    out.finish();
    return text;
}

// Floating-point numbers take the JSON writer's form, so text and JSON records show the same
// digits. Other values use dump, which keeps the quotes of a text, so the text "5" and the number
// 5 look different.
std::string figure_text(const json& value) {
    if (value.is_number_float()) {
        std::string text;
        append_json_number(text, value.get<double>());
        return text;
    }
    return value.dump();
}

std::string validation_text(const ValidationRecord& record) {
    std::string text = "Installation\n";
    for (const InstallationItem& item : record.installation) {
        text.append(item.pass ? "  pass  " : "  FAIL  ")
            .append(item.name)
            .append(": ")
            .append(item.value)
            .append("\n");
    }
    for (const CaseCheck& check : record.cases) {
        text.append("\n")
            .append(check.pass ? "pass  " : "FAIL  ")
            .append(check.reference->name)
            .append(" (")
            .append(check.reference->file.string())
            .append(")\n");
        // A case with an error has no figures, since check_case returns before comparing, so this
        // line is then all that follows the heading.
        if (!check.error.empty()) {
            text.append("  ").append(check.error).append("\n");
        }
        for (const FigureCheck& figure : check.figures) {
            // For a figure that was not found the note takes the place of the obtained value;
            // printing the value would show "null", as if the study had given one.
            text.append(figure.pass ? "  pass  " : "  FAIL  ")
                .append(figure.path)
                .append(": expected ")
                .append(figure_text(figure.expected))
                .append(", obtained ")
                .append(figure.note.empty() ? figure_text(figure.obtained) : figure.note);
            if (figure.difference) {
                text.append(", difference ").append(figure_text(json(*figure.difference)));
            }
            text.append(" (").append(figure.tolerance).append(")\n");
        }
    }
    text.append("\n").append(validation_summary(record)).append("\n");
    return text;
}

// With 2 of 3 cases passing and 2 of 20 items failing this gives "validation FAILED: 2 of 3
// reference cases pass, 18 of 20 installation checks pass".
std::string validation_summary(const ValidationRecord& record) {
    const std::size_t failed = failed_items(record);
    std::string text = record.pass ? "validation passed: " : "validation FAILED: ";
    text.append(std::to_string(passed_cases(record)))
        .append(" of ")
        .append(std::to_string(record.cases.size()))
        .append(" reference cases pass, ")
        .append(std::to_string(record.installation.size() - failed))
        .append(" of ")
        .append(std::to_string(record.installation.size()))
        .append(" installation checks pass");
    return text;
}

}  // namespace dalcor::cli
