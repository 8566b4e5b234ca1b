// `dalcor-cli study FILE.dalcor [--json]`: every tissue of a study and the product's period.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analysis/study/sensitivity.h"
#include "analysis/study/studyanalysis.h"
#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/jsonwriter.h"
#include "cli/options.h"
#include "cli/studyjson.h"
#include "data/filereader.h"
#include "data/messages.h"
#include "data/messagetext.h"
#include "data/sha256.h"
#include "data/study/audittrail.h"
#include "data/study/studyfile.h"
#include "print/study/studytable.h"

namespace dalcor::cli {

namespace {

// It heads every complaint of this command, those of verify_source included.
constexpr std::string_view kError = "dalcor-cli study: ";

constexpr CommandHelp kHelp{
    "study", "FILE.dalcor [--json | --verify-source FILE]",
    "Analyse every tissue of a study file and print the decision table: per tissue the MRL,\n"
    "time points x animals, the withdrawal time and period by the program's formula and by the\n"
    "exact tolerance limit, the exact p-values of the four tests with their verdicts and the\n"
    "reason where a figure is missing; above it the product's withdrawal period, the longest\n"
    "of the tissues', and the tissue that decides it. Periods are whole units of the study's\n"
    "time unit. Exit status 1 when the analysis of a tissue stopped with a message, or when\n"
    "the product has no withdrawal period (the reason on standard error). What is wrong with\n"
    "the study's record (a cut audit trail, content changed outside dalcor) is said above the\n"
    "table.",
    "      --json         print one JSON object, with each tissue's results, regulatory\n"
    "                     figures and sensitivity, the sources and the audit trail\n"
    "      --verify-source FILE\n"
    "                     say only whether FILE is one the study records as its source (by\n"
    "                     SHA-256 and size); exit status 1 when it is not\n"};

// Whether `file` is one of the study's sources: the sentence and the exit status.
int verify_source(const study::Study& s, const std::string& file) {
    // The cap is the one for study files, so a source longer than kMaxStudyFileBytes ends here
    // with the reader's reason. FILE is read before the study's sources are looked at, so an
    // unreadable FILE is reported even for a study that records none.
    const auto bytes = read_file_bytes(std::filesystem::path(file), study::kMaxStudyFileBytes);
    if (!bytes) {
        complain(kError, visible(file) + ": " + bytes.error().reason);
        return kExitFile;
    }
    // With no recorded source the question has no answer, which is kept apart from "differs": this
    // goes to standard error, while a real answer goes to standard output.
    if (s.sources.empty()) {
        complain(kError, messages::kStudyHasNoSources);
        return kExitRunStopped;
    }
    const auto found = study::matching_sources(s, *bytes);
    // A mismatch is a result, so it is printed with the file's digest and size for comparing by
    // hand. It still ends in kExitRunStopped, so a script can branch on the status; kExitFile here
    // means that the answer could not be written.
    if (found.empty()) {
        return write_out(filled(messages::kSourceDiffers, {visible(file), sha256_hex(*bytes),
                                                           std::to_string(bytes->size())}) +
                         "\n")
                   ? kExitRunStopped
                   : kExitFile;
    }
    std::string out;
    // One file may match several records, and each gets its own line. The index counts from 0 and
    // the sentence from 1, so k = 0 is shown as source 1.
    for (const std::size_t k : found) {
        const study::SourceRecord& source = s.sources[k];
        out += filled(messages::kSourceMatches,
                      {visible(file), std::to_string(k + 1), visible(source.file), source.time}) +
               "\n";
    }
    return write_out(out) ? kExitOk : kExitFile;
}

// Why the product has no withdrawal period by the program's formula: each tissue without one
// and its reason; empty when it has one.
std::string no_period_reason(const study::Study& s, const study::StudyAnalysis& analysis) {
    // study_command takes the empty text as the sign that there is nothing to report.
    if (analysis.withdrawal_period) {
        return {};
    }
    std::string text = "the product has no withdrawal period";
    if (analysis.tissues.empty()) {
        return text + ": the study has no tissue";
    }
    // Tissues that have a period are passed over, so the text names just the ones without. A liver
    // without a stated reason gives "the product has no withdrawal period; liver: no period".
    // tissue.index leads back to the study's tissue, where the name is held.
    for (const study::TissueAnalysis& tissue : analysis.tissues) {
        if (!tissue.figures.withdrawal_period_days) {
            text += "; " + s.tissues[tissue.index].name + ": " +
                    (tissue.reason.empty() ? std::string("no period") : tissue.reason);
        }
    }
    return text;
}

}  // namespace

// Reads the study, then either answers --verify-source or analyses the tissues and builds the
// whole report in `out` before any of it is written. The report goes to standard output even when
// the status ends up nonzero; reasons go to standard error.
int study_command(const CommandLine& line) {
    std::vector<std::string> files;
    bool json = false;
    std::optional<std::string> source;
    const Option options[] = {
        {"FILE.dalcor", &files}, {"--json", &json}, {"--verify-source", &source}};
    if (const auto status = parse_arguments(options, line, kHelp, kError)) {
        return *status;
    }
    // The file count is tested first in the message too, so a call with both mistakes hears about
    // the files.
    if (files.size() != 1 || (json && source)) {
        complain(kError,
                 std::string(files.size() != 1 ? "expected 1 file"
                                               : "give --json or --verify-source, not both") +
                     "\n" + usage_line(kHelp));
        return kExitUsage;
    }
    const auto read = study::read_study_file(std::filesystem::path(files[0]));
    if (!read) {
        complain(kError, visible(files[0]) + ": " + visible(read.error()));
        return kExitFile;
    }
    const study::Study& s = *read;
    // Returns before the analysis, so the sources can be checked whatever state the tissues'
    // figures are in.
    if (source) {
        return verify_source(s, *source);
    }
    const study::StudyAnalysis analysis = study::analyse_tissues(s);
    int status = kExitOk;
    // A tissue that was not computed changes the status without ending the loop or the report: the
    // other tissues' results are still shown.
    for (const study::TissueAnalysis& tissue : analysis.tissues) {
        if (!tissue.computed()) {
            status = kExitRunStopped;
        }
    }
    std::string out;
    if (json) {
        // One entry per tissue in the order of s.tissues, computed or not, so position i belongs
        // to tissue i.
        std::vector<study::Sensitivity> sensitivities;
        for (std::size_t i = 0; i < s.tissues.size(); ++i) {
            sensitivities.push_back(study::analyse_sensitivity(s, i));
        }
        JsonWriter writer(out, JsonWriter::Layout::Indented);
        write_study_json(writer, s, analysis, sensitivities);
        writer.finish();
    } else {
        // Every name and reason is shown with its line ends and direction marks as escapes, so
        // that a tissue's name cannot start a row of its own or turn the row around.
        for (const std::string& product : study::product_lines(s, analysis)) {
            out += visible(product) + "\n";
        }
        out += "percentile: " + std::to_string(percent_of(s.percentile)) + "\n";
        for (const std::string& finding : study::audit_trail_findings(s)) {
            out += "record: " + visible(finding) + "\n";
        }
        out += "\n";
        // A copy that can be changed, because the cells are escaped before aligned_text lays them
        // out. An escape is longer than the character it replaces, so escaping afterwards would
        // push the columns out of line.
        study::StudyTable table = study::study_table(s, analysis);
        for (std::vector<std::string>& row : table.rows) {
            for (std::string& cell : row) {
                cell = visible(cell);
            }
        }
        out += study::aligned_text(table);
        out += std::string("\n") + study::kVerdictLegend + "\n";
    }
    // A report that cannot be written outranks the analysis's own status, and the reason below is
    // then not printed.
    if (!write_out(out)) {
        return kExitFile;
    }
    // Applies to JSON and table alike. It can turn the status to kExitRunStopped even when each
    // tissue was computed, since the product may still lack a period.
    if (const std::string reason = no_period_reason(s, analysis); !reason.empty()) {
        complain(kError, reason);
        status = kExitRunStopped;
    }
    return status;
}

}  // namespace dalcor::cli
