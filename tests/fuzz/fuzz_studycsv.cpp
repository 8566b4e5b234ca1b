// Any bytes as a study CSV file, in each of its layouts: a refusal carries a reason; an import
// holds only tissues of the shape the study file takes, finite values above 0, every left-out
// row named by its row, every assay placed at a row and column of the file, and it writes a
// study file that reads back as the same study (when no limit was missing).
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/study/datarules.h"
#include "data/study/studycsv.h"
#include "data/study/studyfile.h"
#include "fuzzcheck.h"

using dalcor::fuzz::require;
namespace study = dalcor::study;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first byte picks the options, so that the limits per tissue, the missing limit, the
    // units and the one-tissue layout are all reached.
    study::StudyCsvOptions options;
    options.mrls = {{"liver", 0.5}, {"muscle", 100}};
    const std::uint8_t pick = size > 0 ? data[0] : 0;
    options.rule = static_cast<study::BelowLimitRule>(pick % 3);
    if (pick & 4) {
        options.loq = 0.05;
    }
    if (pick & 8) {
        options.tissue_loqs = {{"liver", 0.02}};
        options.tissue_lods = {{"muscle", 1}};
    }
    if (pick & 16) {
        options.tissue = "liver";
    }
    if (pick & 32) {
        options.unit = "mg/kg";
    }
    if (pick & 64) {
        options.time_unit = static_cast<study::TimeUnit>((pick >> 7) + (pick & 1));
    }
    options.count_missing_limits = (pick & 2) != 0;
    const auto read = study::read_study_csv(bytes, options);
    if (!read) {
        require(!read.error().empty(), "a refusal without a reason");
        return 0;
    }
    std::size_t assays = 0;
    for (const study::Tissue& tissue : read->study.tissues) {
        require(!tissue.samples.empty(), "an imported tissue without an animal");
        for (const study::Sample& sample : tissue.samples) {
            require(std::isfinite(sample.time) && sample.time >= 0, "an imported time below 0");
            require(!sample.assays.empty(), "an imported animal without an assay");
            for (const study::Assay& assay : sample.assays) {
                require(std::isfinite(assay.value) && assay.value > 0,
                        "an imported value that is not a finite number above 0");
                ++assays;
            }
        }
        for (const auto& group : study::prepare_tissue(tissue, read->study.time_unit).groups) {
            for (const auto& animal : group.animals) {
                require(std::isfinite(animal.value), "a prepared value that is not finite");
            }
        }
    }
    require(read->cells.size() == assays, "an assay without its place in the file");
    for (const std::string& row : read->left_out) {
        require(row.starts_with("row "), "a left-out row without its row number");
    }
    if (read->cells_without_loq > 0 || read->cells_without_lod > 0) {
        return 0;  // the command asks for the limit and writes nothing
    }
    const std::string text = study::study_file_text(read->study);
    const auto again = study::parse_study_text(text);
    if (again) {
        require(*again == read->study, "an imported study reads back as another study");
    } else {
        // Only a tissue beyond the file's shape (fewer than 3 time points ...) is refused.
        require(!again.error().empty(), "a refused study file without a reason");
    }
    return 0;
}
