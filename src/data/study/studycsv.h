#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/expected.h"
#include "data/study/study.h"

// Reading a study of several tissues from a CSV file as a laboratory or a spreadsheet writes it.
// The CSV rules of a single data set hold (separator, decimal comma, encoding, censored cells,
// refusals naming row and column). Optional study rows come first ("experiment,RD 7", "date,...",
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
    int percentile = 95;
    std::optional<double> loq;  // for "<LOQ", "BLQ" cells that give no limit
    std::optional<double> lod;  // for "<LOD", "ND" cells
    BelowLimitRule rule = BelowLimitRule::Half;
};

struct StudyCsvImport {
    Study study;
    // Tissues of the file that `mrls` gives no MRL for (their MRL is 0), in the file's order.
    std::vector<std::string> without_mrl;
    // The data rules as the import applies them, one sentence a tissue ("liver: 6 animals with
    // 2 assays each: means used").
    std::vector<std::string> summary;
};

Expected<StudyCsvImport> read_study_csv(std::string_view bytes, const StudyCsvOptions& options);

}  // namespace dalcor::study
