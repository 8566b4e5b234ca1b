#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/expected.h"
#include "data/records.h"
#include "data/study/datarules.h"
#include "data/study/study.h"

// A tissue and the ".qv" data set of the Results window: a tissue that fits the window's limits
// (3 to 7 time points, 2 to 15 animals at each) becomes a data set whose tissue text names the
// tissue, and a data set becomes a tissue whose animals are named by group and place ("g2a3").
namespace dalcor::study {

// The data set of a prepared tissue, or why it does not fit a ".qv" file.
Expected<DataSet> tissue_data_set(const Study& study, const Tissue& tissue,
                                  const PreparedTissue& prepared);

// A tissue of one assay per animal, nothing censored, from the data set's groups in order; its
// name is the data set's tissue text. Settings other than the MRL keep their defaults. Two groups
// at one time are refused: a tissue holds one group per time point.
Expected<Tissue> data_set_tissue(const DataSet& data, double mrl);

// What study-split writes beside the ".qv" files of a study, so that study-join restores the
// study as it was: the study with the tissues written (texts, time unit, percentile, and every
// tissue's MRL, unit, factor, tmax, limits, rule, animals, assays and exclusions), and for each
// of those tissues the ".qv" file's name in the folder and the SHA-256 of its bytes. A ".qv" file
// whose bytes are no longer those is taken as it is now, not from the record.
inline constexpr std::string_view kSplitRecordName = "dalcor-split.json";

struct SplitFile {
    std::string file;  // the ".qv" file's name in the folder, "liver.qv"
    std::string sha256;
};

struct SplitRecord {
    Study study;                   // its tissues in the order of `files`
    std::vector<SplitFile> files;  // one a tissue
};

std::string split_record_text(const SplitRecord& record);
Expected<SplitRecord> parse_split_record(std::string_view text);

// "g2a3": the third animal of the second group.
std::string place_name(int group, int animal);

}  // namespace dalcor::study
