#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/expected.h"
#include "data/study/study.h"

// Reading a study of several tissues from a CSV file as a laboratory or a spreadsheet writes it.
// The CSV rules of a single data set hold (separator, decimal comma written one way, encoding,
// censored cells, and the same refusals naming row and column: no number, beyond the range of
// numbers, a negative time, a concentration of 0 or below, a filled cell in a column the header
// does not name). Optional study rows come first ("experiment,RD 7", "date,...",
// "species,...", "product,...", "notes,..."), then a header row and one of two layouts:
//   long: animal, time, tissue and concentration columns, and optionally an assay column;
//   wide: animal and time columns, then one column per tissue, named by its header.
// Rows that give one animal again are further assays of it (the analysis uses their mean); an
// animal keeps one time throughout.
namespace dalcor::study {

struct StudyCsvOptions {
    std::vector<std::pair<std::string, double>> mrls;  // tissue name and its MRL
    std::string unit;                                  // of the concentrations
    std::optional<TimeUnit>
        time_unit;               // else from the time column's header ("Time (h)"), else days
    std::optional<double> tmax;  // else 50 days or 1200 hours
    Percentile percentile = Percentile::P95;
    std::optional<double> loq;  // for "<LOQ", "BLQ", "ND" cells that give no limit
    std::optional<double> lod;  // for "<LOD", "BLD" cells
    BelowLimitRule rule = BelowLimitRule::Half;
    // A cell below a limit that neither it nor the options give: refused with its row and
    // column, or, when true, counted in cells_without_loq / cells_without_lod for the caller to
    // ask the limit (the command line's usage error).
    bool count_missing_limits = false;
};

struct StudyCsvImport {
    Study study;
    // Tissues of the file that `mrls` gives no MRL for (their MRL is 0), in the file's order.
    std::vector<std::string> without_mrl;
    // The data rules as the import applies them, one sentence a tissue ("liver: 6 animals with
    // 2 assays each: means used").
    std::vector<std::string> summary;
    // With count_missing_limits, the cells below a limit that `loq` or `lod` would give but the
    // options do not: the file is sound, the command lacks the limit (a usage error, as for the
    // single-tissue import). The study then holds such a cell at the limit 1 and is not to be
    // written.
    int cells_without_loq = 0;
    int cells_without_lod = 0;
};

Expected<StudyCsvImport> read_study_csv(std::string_view bytes, const StudyCsvOptions& options);

}  // namespace dalcor::study
