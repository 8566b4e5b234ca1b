#pragma once

#include <cstddef>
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
//   wide: animal and time columns, then one column per tissue, named by its header;
//   time points: one tissue, a column per time point headed by its time ("24 h", "Day 3"),
//         after an optional first column of labels, the animals of a time down its column.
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
    // The limits of one tissue each (--loq liver=0.05), before `loq` and `lod`; a LOQ or LOD
    // column of the file gives its row's limit, and one that disagrees with these is refused.
    std::vector<std::pair<std::string, double>> tissue_loqs, tissue_lods;
    BelowLimitRule rule = BelowLimitRule::Half;
    // The tissue of a table with one column per time point, else its "tissue,..." study row.
    std::optional<std::string> tissue;
    // A cell below a limit that neither it nor the options give: refused with its row and
    // column, or, when true, counted in cells_without_loq / cells_without_lod for the caller to
    // ask the limit (the command line's usage error).
    bool count_missing_limits = false;
};

// One assay as the file wrote it: tissue, animal, its index among the animal's assays, its row
// and column (from 1), the cell's text and the sample column's text ("" without one).
struct ImportedCell {
    std::string tissue, animal;
    std::size_t assay = 0;
    int row = 0, column = 0;
    std::string text, sample;
};

// A concentration unit: its name as the study keeps it ("µg/kg"), whether it is a mass per
// volume (mg/L) rather than a mass per mass, and its power of ten against mg/kg or mg/L.
struct ConcentrationUnit {
    std::string name;
    bool per_volume = false;
    int exponent = 0;
};

// "mg/kg", "µg/kg", "ug/kg", "ng/g", "µg/g", "ppm", "ppb", "mg/L", "µg/L", "ng/mL" ... in any case.
std::optional<ConcentrationUnit> concentration_unit(std::string_view text);

// An MRL written with its unit ("300µg/kg", "0.3 mg/kg") in the data's unit, converted
// exactly by moving the decimal point of its digits; `sentence` then says so. Without a unit
// the MRL is in the data's unit. A unit of another kind (mg/L for mg/kg), or one given where
// the data's unit is unknown, is refused.
struct ConvertedMrl {
    double value = 0;
    std::string sentence;  // "MRL 300 µg/kg converted to 0.3 mg/kg"; empty when none
};
Expected<ConvertedMrl> mrl_in_unit(std::string_view text, const std::string& data_unit);

// The end of the withdrawal-time search when none is given: 50 days, 1200 hours, 1000
// degree-days.
double default_tmax(TimeUnit unit);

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
    // ... and the tissues they are in, in order of name.
    std::vector<std::string> tissues_without_loq, tissues_without_lod;
    // Rows that hold no treated animal (a "Mean" or "SD" row, a control animal), each as "row
    // 12: ...: left out"; they open `summary` too.
    std::vector<std::string> left_out;
    // The file's lines above the header that hold one text (a title, "Study: RD 7").
    std::vector<std::string> title_lines;
    // Where every assay of the study stands in the file.
    std::vector<ImportedCell> cells;
};

Expected<StudyCsvImport> read_study_csv(std::string_view bytes, const StudyCsvOptions& options);

}  // namespace dalcor::study
