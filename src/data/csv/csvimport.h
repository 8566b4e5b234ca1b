#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/expected.h"
#include "data/records.h"

// Reading a residue study from a CSV file, as spreadsheets and laboratory systems write it.
//
// The separator (comma, semicolon or tab), a decimal comma (semicolon and tab files only), the
// encoding (UTF-8 with or without byte-order mark, else Windows-1252) and the layout are taken
// from the file. Optional study rows come first ("experiment,EX 12", "date,...", "species,...",
// "tissue,..."), then a header row and the table:
//   long: one row per animal, with a time and a concentration column and optional group and
//         animal columns; without a group column the animals of one time form one group, in
//         order of time; with one, the groups keep the order in which the file names them;
//   wide: one column per group (an optional first column of labels), the first row below the
//         header holding the times, the rows below the concentrations; an empty cell ends a
//         group.
// Every refusal names the row and column of the cell ("row 7, column 2: ...") and nothing is
// read as 0 or replaced without saying so.
namespace dalcor {

// What becomes of a value below the limit of quantification.
enum class BelowLimitRule {
    Half,   // half the limit, the European practice
    Limit,  // the limit itself
    Drop,   // the animal is left out
};

struct CsvImportOptions {
    // The limit for censored cells that do not give one ("<LOQ", "ND"); a cell such as "<0.05"
    // gives its own limit, which wins.
    std::optional<double> limit;
    BelowLimitRule rule = BelowLimitRule::Half;
};

enum class CsvOutcome {
    Imported,
    NeedsLimit,  // censored cells give no limit and the options have none: ask, then call again
};

enum class CsvLayout { Long, Wide };
enum class CsvEncoding { Utf8, Utf8WithByteOrderMark, Windows1252 };

// How the file was read, for a dialog that wants to show it.
struct CsvFormat {
    char separator = ',';
    bool decimal_comma = false;  // a cell used a decimal comma
    CsvEncoding encoding = CsvEncoding::Utf8;
    CsvLayout layout = CsvLayout::Long;
};

// Which study texts the file gave (a row with a text in it); the others are to be asked, as
// "new file" asks them.
struct StudyTextsFound {
    bool exp_no = false;
    bool exp_date = false;
    bool species = false;
    bool tissue = false;
};

// Values below one limit that were replaced by one value, or left out.
struct BelowLimitSubstitution {
    std::optional<double> limit;  // empty only for left-out values whose limit was never known
    std::optional<double> value;  // empty when the animals were left out
    int count = 0;
    // "3 values below the limit of quantification 0.05 were set to 0.025"
    std::string sentence;
};

// What a file that is not refused gives; a refusal is the reason, naming row and column where
// there is one.
struct CsvRead {
    CsvOutcome outcome = CsvOutcome::Imported;
    int cells_without_limit = 0;  // NeedsLimit: how many censored cells give no limit

    // Imported: the data fields of the study (texts, counts, times, concentrations; path empty,
    // cells beyond the counts 0).
    DataSet data;
    StudyTextsFound found;
    CsvFormat format;
    std::vector<BelowLimitSubstitution> substitutions;
    std::string summary;  // the sentences of `substitutions`, one a line; empty when none

    bool imported() const { return outcome == CsvOutcome::Imported; }
};

// Reads CSV bytes. Never throws; the result says what happened.
Expected<CsvRead> read_csv(std::string_view bytes, const CsvImportOptions& options = {});

// Reads the file at `path` (at most kMaxFileBytes) and then its bytes as read_csv does.
Expected<CsvRead> read_csv_file(const std::filesystem::path& path,
                                const CsvImportOptions& options = {});

// The rules of a cell that both CSV readers keep, the study import (data/study) and this one,
// as refusals without the cell's place ("row 7, column 2: " goes in front); nothing when the
// cell passes. `item` names what the cell holds ("the time"). A number is read as
// scan_cell_number reads it; `value` receives it.
std::optional<std::string> cell_number_refusal(std::string_view text, bool comma_allowed,
                                               std::string_view item, double& value, char& mark);
// A time below 0 and a concentration of 0 or below are refused.
std::optional<std::string> time_refusal(double time);
std::optional<std::string> concentration_refusal(double concentration);

}  // namespace dalcor
