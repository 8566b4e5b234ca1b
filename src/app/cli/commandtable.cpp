/*
 * Holds the table that ties each sub-command's name and usage text to its function, and decides
 * from a row and the arguments whether the command must run in the PDF part. The decision comes
 * from a plain scan of the arguments, before the sub-command has parsed them.
 */
#include "cli/commandtable.h"

#include <array>

#include "cli/commands.h"

namespace dalcor::cli {

namespace {

// The rows marked PdfNeed::Always are the ones whose function is nullptr, so a caller has to ask
// needs_pdf_part before it calls `run`. The array's size is deduced from the rows, which is why
// each one spells out Command. The order of the rows is the order commands() hands out.
constexpr std::array kCommands = {
    Command{"show", "FILE.qv [--json]", show_command, PdfNeed::Never},
    Command{"save", "IN.qv OUT.qv", save_command, PdfNeed::Never},
    Command{"import",
            "IN.csv OUT.qv [--loq X] [--below-loq half|limit|drop] [--experiment T --date T "
            "--species T --tissue T]",
            import_command, PdfNeed::Never},
    Command{"export", "IN.qv OUT.csv", export_command, PdfNeed::Never},
    Command{"analyse",
            "FILE.qv... --mrl X [--factor F] [--tmax T] [--percentile 95|99] [--json | --jsonl] "
            "[--jobs N]",
            analyse_command, PdfNeed::Never},
    Command{"listing", "FILE.qv [--factor F] (--pdf OUT.pdf | --text)", listing_command,
            PdfNeed::WithPdfOption},
    Command{"report",
            "FILE.qv --mrl X [--factor F] [--tmax T] [--percentile 95|99] (--pdf OUT.pdf | --text)",
            report_command, PdfNeed::WithPdfOption},
    Command{"study-import",
            "IN.csv OUT.dalcor --mrl TISSUE=X... [--unit U] [--time-unit days|hours|degree-days] "
            "[--tmax T] [--percentile 95|99] [--loq X|TISSUE=X]... [--lod Y|TISSUE=Y]... "
            "[--below-loq half|limit|drop] [--tissue NAME] [--experiment T] [--species T] "
            "[--product T] [--date T]",
            study_import_command, PdfNeed::Never},
    Command{"study-join", "OUT.dalcor A.qv B.qv... --mrl TISSUE=X...", study_join_command,
            PdfNeed::Never},
    Command{"study-split", "FILE.dalcor FOLDER", study_split_command, PdfNeed::Never},
    Command{"study", "FILE.dalcor [--json | --verify-source FILE]", study_command, PdfNeed::Never},
    Command{"study-report", "FILE.dalcor [--letter] --pdf OUT.pdf", nullptr, PdfNeed::Always},
    Command{
        "exclude",
        "FILE.dalcor --tissue T (--animal ID [--assay N] | --sample ID | --time T) --reason TEXT",
        exclude_command, PdfNeed::Never},
    Command{
        "include",
        "FILE.dalcor --tissue T (--animal ID [--assay N] | --sample ID | --time T) --reason TEXT",
        include_command, PdfNeed::Never},
    Command{"assess",
            "FILE.qv --mrl X [--factor F] [--tmax T] [--percentile 95|99] [--letter] --pdf OUT.pdf",
            nullptr, PdfNeed::Always},
    Command{"plot",
            "FILE.qv --mrl X [--factor F] [--tmax T] [--percentile 95|99] "
            "--kind total|probability|deviation --out PLOT.(png|svg|pdf) "
            "[--width PX --height PX] | STUDY.dalcor --kind decision|influence [--tissue NAME] "
            "--out PLOT.(png|svg|pdf)",
            nullptr, PdfNeed::Always},
    Command{"validate", "[--pdf OUT.pdf] [--json]", validate_command, PdfNeed::WithPdfOption},
};

// Takes one or two dashes, with the value attached or in the next argument: "--pdf=out.pdf" and
// "-pdf" match, "--pdfx" does not.
bool is_pdf_option(const std::string& arg) {
    return arg == "--pdf" || arg == "-pdf" || arg.starts_with("--pdf=") || arg.starts_with("-pdf=");
}

}  // namespace

// The span points into a constant with static storage, so it stays valid for the whole run.
std::span<const Command> commands() {
    return kCommands;
}

bool needs_pdf_part(const Command& command, const std::vector<std::string>& args) {
    switch (command.pdf) {
        case PdfNeed::Never:
            return false;
        case PdfNeed::Always:
            return true;
        case PdfNeed::WithPdfOption:
            for (const std::string& arg : args) {
                // After "--" come plain arguments by convention, so a file called "--pdf" there
                // does not select the PDF part: "listing a.qv --pdf b.pdf" gives true, "listing --
                // --pdf" gives false.
                if (arg == "--") {
                    break;
                }
                if (is_pdf_option(arg)) {
                    return true;
                }
            }
            return false;
    }
    // Reached only if `pdf` holds a value outside the enumeration; the switch covers every named
    // one.
    return false;
}

}  // namespace dalcor::cli
