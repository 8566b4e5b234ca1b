/*
 * Moves data between a study's tissues and the one-based arrays of a data set, and turns the
 * record of a split into JSON text and back. place_name ties the two shapes together by naming a
 * sample after its place in the arrays. The record nests the text from study_file_text as an
 * object, and reading hands that object to parse_study_text, so the study's own form is decided
 * elsewhere. Refusals come back as texts in Expected.
 */
#include "data/study/studyqv.h"

#include <nlohmann/json.hpp>

#include "data/limits.h"
#include "data/study/studyfile.h"

namespace dalcor::study {

std::string place_name(int group, int animal) {
    return "g" + std::to_string(group) + "a" + std::to_string(animal);
}

// The sizes of the whole tissue are checked first, because the loops that fill the arrays use them
// as indices.
Expected<DataSet> tissue_data_set(const Study& study, const Tissue& tissue,
                                  const PreparedTissue& prepared) {
    const int groups = static_cast<int>(prepared.groups.size());
    if (groups < kMinTimePoints || groups > kMaxGroups) {
        return unexpected(std::to_string(groups) + " time points (a \".qv\" file holds 3 to " +
                          std::to_string(kMaxGroups) + ")");
    }
    for (const PreparedGroup& group : prepared.groups) {
        const int size = static_cast<int>(group.animals.size());
        if (size < kMinAnimalsPerTime || size > kMaxAnimals) {
            return unexpected(std::to_string(size) + " animals at time " +
                              time_point_text(group.time, study.time_unit) +
                              " (a \".qv\" file holds 2 to " + std::to_string(kMaxAnimals) + ")");
        }
    }
    DataSet data;
    data.exp_no = study.experiment;
    data.exp_date = study.date;
    data.species = study.species;
    data.tissue = tissue.name;
    data.gtot = groups;
    for (int g = 1; g <= groups; ++g) {
        const PreparedGroup& group = prepared.groups[g - 1];
        data.group_time[g] = group.time;
        data.group_size[g] = static_cast<int>(group.animals.size());
        data.ntot += data.group_size[g];
        for (int a = 1; a <= data.group_size[g]; ++a) {
            // The vectors count from 0 and the arrays from 1, with the animal as first index:
            // groups[1].animals[2] goes to conc[3][2].
            data.conc[a][g] = group.animals[a - 1].value;
        }
    }
    return data;
}

Expected<Tissue> data_set_tissue(const DataSet& data, double mrl) {
    // Times are compared exactly, each group with those before it, so times 1, 2, 1 are refused as
    // "groups 1 and 3".
    for (int g = 2; g <= data.gtot; ++g) {
        for (int h = 1; h < g; ++h) {
            if (data.group_time[g] == data.group_time[h]) {
                return unexpected("groups " + std::to_string(h) + " and " + std::to_string(g) +
                                  " share one time; a study tissue holds one group per time");
            }
        }
    }
    Tissue tissue;
    tissue.name = data.tissue;
    tissue.mrl = mrl;
    for (int g = 1; g <= data.gtot; ++g) {
        for (int a = 1; a <= data.group_size[g]; ++a) {
            tissue.samples.push_back(Sample{
                place_name(g, a), data.group_time[g], {Assay{data.conc[a][g], Below::None}}});
        }
    }
    return tissue;
}

namespace {
using Json = nlohmann::ordered_json;
constexpr std::string_view kSplitFormat = "dalcor-split";
}  // namespace

std::string split_record_text(const SplitRecord& record) {
    Json files = Json::array();
    for (const SplitFile& file : record.files) {
        files.push_back({{"file", file.file}, {"sha256", file.sha256}});
    }
    Json root;
    root["format"] = kSplitFormat;
    root["version"] = 1;
    root["files"] = files;
    // Parsed again so that the study is nested as an object; the bare text would become one quoted
    // string.
    root["study"] = Json::parse(study_file_text(record.study));
    // The replace handler writes U+FFFD for invalid UTF-8, where the default handler would throw.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Expected<SplitRecord> parse_split_record(std::string_view text) {
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // catches.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        return unexpected(std::string("it is no JSON object"));
    }
    // Each lookup follows a contains test, since indexing a const object requires the key to
    // exist. A value of another type compares unequal, so a "format" of 5 is refused without a
    // type test.
    if (!root.contains("format") || root["format"] != kSplitFormat || !root.contains("version") ||
        root["version"] != 1) {
        return unexpected("it is no record of study-split (format \"" + std::string(kSplitFormat) +
                          "\", version 1)");
    }
    if (!root.contains("files") || !root["files"].is_array() || !root.contains("study")) {
        return unexpected(std::string("it lacks \"files\" or \"study\""));
    }
    SplitRecord record;
    for (const Json& file : root["files"]) {
        if (!file.is_object() || !file.contains("file") || !file["file"].is_string() ||
            !file.contains("sha256") || !file["sha256"].is_string()) {
            return unexpected(
                std::string("files: every entry needs \"file\" and \"sha256\" texts"));
        }
        record.files.push_back(
            SplitFile{file["file"].get<std::string>(), file["sha256"].get<std::string>()});
    }
    auto study = parse_study_text(root["study"].dump());
    if (!study) {
        return unexpected("study: " + study.error());
    }
    // Files and tissues are matched by position, so the counts must agree: two files for three
    // tissues are refused.
    if (study->tissues.size() != record.files.size()) {
        return unexpected(std::string("it names ") + std::to_string(record.files.size()) +
                          " files for " + std::to_string(study->tissues.size()) + " tissues");
    }
    record.study = std::move(*study);
    return record;
}

}  // namespace dalcor::study
