/*
 * Lays out a finished validation record as sections of blocks for the PDF writer.
 * build_validation_document puts the sections in order, one helper fills each of the first three,
 * and small makers build the blocks they hold. Nothing is checked or computed again here:
 * verdicts, differences and notes are taken from the record as they stand.
 */
#include "validationdocument.h"

#include "cli/referencedigests.h"
#include "cli/version.h"
#include "data/signatory.h"
#include "print/signatureblock.h"

namespace dalcor::cli {

using assessment::Block;
using assessment::Field;
using assessment::Section;
using assessment::Table;

namespace {

const char* verdict(bool pass) {
    return pass ? "pass" : "FAIL";
}

// Takes the list by value and moves it into the block, so a caller can hand over a braced list
// directly.
Block fields(std::vector<Field> list) {
    Block block;
    block.kind = Block::Kind::Fields;
    block.fields = std::move(list);
    return block;
}

// Makes the header only; callers append the rows. Header, widths and each row must have the same
// number of entries, as with the three columns of the installation table and the six of the
// figures table.
Block table(std::vector<std::string> header, std::vector<double> widths) {
    Block block;
    block.kind = Block::Kind::Table;
    block.table.header = std::move(header);
    block.table.widths = std::move(widths);
    return block;
}

// Leaves the kind at Block's default, unlike the two makers above.
Block paragraph(std::string text) {
    Block block;
    block.text = std::move(text);
    return block;
}

// The percentile is a whole number followed by a fixed "th", so 95 gives "95th percentile".
std::string settings_text(const ReferenceSettings& s) {
    return "MRL " + figure_text(s.mrl) + ", factor " + figure_text(s.factor) + ", tmax " +
           figure_text(s.tmax) + ", " + std::to_string(s.percentile) + "th percentile";
}

// What the checks cannot see, as the installation items say it.
std::string not_detected(const ValidationRecord& record) {
    // Found by the item's name, so renaming that item where the record is made would leave the
    // title page's entry empty. The same item also appears as a row of the installation table.
    for (const InstallationItem& item : record.installation) {
        if (item.name == "not detected") {
            return item.value;
        }
    }
    return {};
}

Section title_page(const ValidationRecord& record, const ValidationContext& context) {
    Section section{"Validation record", {}};
    section.blocks.push_back(paragraph(
        "Installation and operational qualification of dalcor: the installed files against the "
        "manifest of the release, and the reference cases run on this machine through the "
        "program's own reading, analysis and output."));
    section.blocks.push_back(fields({
        {"Program", std::string("dalcor ") + kVersion + " (dalcor-cli validate)"},
        {"Version", kVersion},
        {"Commit", kCommit},
        {"Date and time", context.made_at},
        {"Machine", context.machine},
        {"Operating system", context.operating_system},
        {"User", context.user},
        {"Installation", record.prefix.string()},
        {"Manifest SHA-256",
         record.manifest_sha256.empty() ? "no manifest" : record.manifest_sha256},
        {"Cases built in", std::to_string(kCaseCount) + ", cases.json SHA-256 " + kCasesSha256},
        {"Not detected", not_detected(record)},
        {"Result", validation_summary(record)},
    }));
    // Ends the title page, so that the installation table starts on a new page.
    Block page_break;
    page_break.kind = Block::Kind::PageBreak;
    section.blocks.push_back(page_break);
    return section;
}

Section installation(const ValidationRecord& record) {
    Section section{"Installation", {}};
    Block items = table({"Check", "Found", "Result"}, {4, 7, 1});
    for (const InstallationItem& item : record.installation) {
        items.table.rows.push_back({item.name, item.value, verdict(item.pass)});
    }
    section.blocks.push_back(std::move(items));
    return section;
}

Section cases(const ValidationRecord& record) {
    Section section{"Reference cases", {}};
    int number = 0;
    for (const CaseCheck& check : record.cases) {
        // Each check must point to its reference case: the pointer is null by default and is
        // followed here without a test.
        const ReferenceCase& reference = *check.reference;
        // The number is raised before it is used, so the first case is "Case 1".
        section.blocks.push_back(fields({
            {"Case " + std::to_string(++number), reference.name},
            {"Study", reference.file.string()},
            {"Settings", settings_text(reference.settings)},
            {"Source", reference.source},
            {"Result", verdict(check.pass)},
        }));
        // The error comes before the figures table, which is added even when the check holds no
        // figures and then shows its header alone.
        if (!check.error.empty()) {
            section.blocks.push_back(paragraph(check.error));
        }
        Block figures =
            table({"Figure", "Expected", "Obtained", "Difference", "Tolerance", "Result"},
                  {4, 3, 3, 2, 2, 1});
        for (const FigureCheck& figure : check.figures) {
            // A note takes the place of the obtained value, so a figure missing from the output
            // reads "not in the output" rather than null. The difference is tested for presence
            // and not for its value: a difference of 0 is printed, and the cell stays empty only
            // when there is none, as for texts.
            figures.table.rows.push_back(
                {figure.path, figure_text(figure.expected),
                 figure.note.empty() ? figure_text(figure.obtained) : figure.note,
                 figure.difference ? figure_text(*figure.difference) : "", figure.tolerance,
                 verdict(figure.pass)});
        }
        section.blocks.push_back(std::move(figures));
    }
    return section;
}

}  // namespace

assessment::AssessmentDocument build_validation_document(const ValidationRecord& record,
                                                         const ValidationContext& context) {
    assessment::AssessmentDocument document;
    document.title = "dalcor validation record";
    document.header_left = std::string("dalcor ") + kVersion;
    document.header_centre = "validation record, " + context.made_at;
    // The order here is the order in the document. The summary repeats the title page's result,
    // both from validation_summary, and the signature section comes last.
    document.sections = {title_page(record, context), installation(record), cases(record),
                         Section{"Summary", {paragraph(validation_summary(record))}},
                         assessment::signature_section(this_signatory())};
    return document;
}

}  // namespace dalcor::cli
