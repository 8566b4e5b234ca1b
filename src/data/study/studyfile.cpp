/*
 * Turns a study into JSON text and back, and moves that text to and from disk. Writing builds one
 * ordered JSON tree; reading walks the parsed tree from the study down to tissues, samples, assays
 * and exclusions. One error string, owned by parse_study_text, is passed by reference through all
 * the readers, and the first reason put into it wins. After that the member calls of ObjectReader
 * return empty values, so a caller may read several members in a row, but must test ok() before it
 * follows a returned pointer.
 */
#include "data/study/studyfile.h"

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "data/atomicfile.h"
#include "data/csv/csvcell.h"
#include "data/limits.h"

namespace dalcor::study {

namespace {

using Json = nlohmann::ordered_json;

// ---- writing ----------------------------------------------------------------------------------

const char* below_name(Below below) {
    return below == Below::Lod ? "lod" : "loq";
}

// An absent limit is written as null, not left out, so each tissue entry has the same members;
// optional_limit reads the null back as nothing.
Json optional_number(const std::optional<double>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// ordered_json keeps members in the order they are first assigned, so the order of the assignments
// below is the order in the file. Moving one changes the bytes written for an unchanged study.
Json tissue_json(const Tissue& tissue) {
    Json samples = Json::array();
    for (const Sample& sample : tissue.samples) {
        Json assays = Json::array();
        for (const Assay& assay : sample.assays) {
            // For a censored assay the value field holds the limit. A plain 0.5 is written as 0.5,
            // while 0.5 with Below::Loq becomes {"below": "loq", "limit": 0.5}; read_assay tells
            // the two apart by their JSON type.
            if (assay.censored()) {
                assays.push_back({{"below", below_name(assay.below)}, {"limit", assay.value}});
            } else {
                assays.push_back(assay.value);
            }
        }
        samples.push_back({{"animal", sample.animal}, {"time", sample.time}, {"assays", assays}});
    }
    Json exclusions = Json::array();
    for (const Exclusion& exclusion : tissue.exclusions) {
        Json entry;
        // Just one of the two keys is written, because read_exclusions refuses an entry that holds
        // both.
        if (exclusion.animal) {
            entry["animal"] = *exclusion.animal;
        } else {
            entry["time"] = exclusion.time.value_or(0);
        }
        entry["reason"] = exclusion.reason;
        entry["date"] = exclusion.date;
        exclusions.push_back(entry);
    }
    Json entry;
    entry["tissue"] = tissue.name;
    entry["mrl"] = tissue.mrl;
    entry["unit"] = tissue.unit;
    entry["factor"] = tissue.factor;
    entry["tmax"] = tissue.tmax;
    entry["loq"] = optional_number(tissue.loq);
    entry["lod"] = optional_number(tissue.lod);
    entry["below_limit"] = rule_name(tissue.below_limit);
    entry["drop_censored_time_points"] = tissue.drop_censored_time_points;
    entry["samples"] = samples;
    entry["exclusions"] = exclusions;
    return entry;
}

// ---- reading ----------------------------------------------------------------------------------

// Reads the members of one object, keeping the first reason a member cannot be taken; every
// reason names the member's place in the file.
class ObjectReader {
  public:
    // The object and the error string are held by reference and must outlive the reader; the place
    // is the reader's own copy.
    ObjectReader(const Json& object, std::string place, std::string& error)
        : object_(object), place_(std::move(place)), error_(error) {}

    bool ok() const { return error_.empty(); }

    // Returns a pointer into the object, or null once any failure is recorded. A required member
    // that is null counts as missing. An optional one that is null is still returned, so the
    // caller has to test is_null() itself.
    const Json* member(const char* key, bool required = true) {
        if (!ok()) {
            return nullptr;
        }
        const auto found = object_.find(key);
        if (found == object_.end() || (found->is_null() && required)) {
            if (required) {
                fail(key, "is missing");
            }
            return nullptr;
        }
        return &*found;
    }

    std::string text(const char* key, bool may_be_empty = true) {
        const Json* value = member(key);
        if (!value) {
            return {};
        }
        if (!value->is_string()) {
            fail(key, "needs a text");
            return {};
        }
        std::string text = value->get<std::string>();
        if (text.empty() && !may_be_empty) {
            fail(key, "must not be empty");
        }
        return text;
    }

    // Gives 0 after a failure too, so only ok() tells a real 0 from a member that could not be
    // read.
    double number(const char* key) {
        const Json* value = member(key);
        return value ? checked_number(*value, key) : 0;
    }

    // A number above 0, or nothing for null or an absent member.
    std::optional<double> optional_limit(const char* key) {
        const Json* value = member(key, false);
        if (!value || value->is_null()) {
            return std::nullopt;
        }
        const double limit = checked_number(*value, key);
        // The negated comparison would also refuse a NaN, which "limit <= 0" would let through.
        // The ok() test matters because checked_number returns 0 when it fails.
        if (ok() && !(limit > 0)) {
            fail(key, "must be above 0");
        }
        return limit;
    }

    bool flag(const char* key) {
        const Json* value = member(key);
        if (value && !value->is_boolean()) {
            fail(key, "needs true or false");
            return false;
        }
        return value && value->get<bool>();
    }

    // The size cap is tested here, before the caller reads or copies a single entry. A null return
    // means that a reason has been recorded.
    const Json* array(const char* key, std::size_t max_size) {
        const Json* value = member(key);
        if (value && !value->is_array()) {
            fail(key, "needs a list");
            return nullptr;
        }
        if (value && value->size() > max_size) {
            fail(key, "holds more than " + std::to_string(max_size) + " entries");
            return nullptr;
        }
        return value;
    }

    double checked_number(const Json& value, const std::string& key) {
        if (!value.is_number()) {
            fail(key, "needs a number");
            return 0;
        }
        const double number = value.get<double>();
        if (!std::isfinite(number)) {
            fail(key, "is too large");
            return 0;
        }
        return number;
    }

    // Keeps the first reason, since later ones may only follow from it. The study object has an
    // empty place and gets no leading dot: "version: is missing", but "tissues[2].mrl: must be
    // above 0".
    void fail(const std::string& key, const std::string& reason) {
        if (ok()) {
            error_ = place_ + (place_.empty() ? "" : ".") + key + ": " + reason;
        }
    }

  private:
    const Json& object_;
    std::string place_;
    std::string& error_;
};

// Messages count from 1 while the code counts from 0: place "tissues[2]", key "samples" and i = 4
// give "tissues[2].samples[5]".
std::string indexed(const std::string& place, const char* key, std::size_t i) {
    return place + "." + key + "[" + std::to_string(i + 1) + "]";
}

std::string time_text(double time) {
    return csv::message_number(time);
}

// Takes a bare number as a measured concentration, where 0 is allowed, and an object as a censored
// one, whose limit must be above 0. A false return means that error names the place.
bool read_assay(const Json& value, const std::string& place, Assay& assay, std::string& error) {
    if (value.is_number()) {
        const double number = value.get<double>();
        if (!std::isfinite(number) || number < 0) {
            error = place + ": needs a concentration of 0 or more";
            return false;
        }
        assay = Assay{number, Below::None};
        return true;
    }
    if (!value.is_object()) {
        error = place + ": needs a concentration or {\"below\": \"loq\" or \"lod\", \"limit\": X}";
        return false;
    }
    ObjectReader reader(value, place, error);
    const std::string below = reader.text("below");
    const double limit = reader.number("limit");
    if (reader.ok() && below != "loq" && below != "lod") {
        reader.fail("below", "needs \"loq\" or \"lod\", not \"" + below + "\"");
    }
    if (reader.ok() && !(limit > 0)) {
        reader.fail("limit", "must be above 0");
    }
    // Any text but "lod" ends up as Loq here, even after a failure; the false return keeps the
    // caller from storing such an assay.
    assay = Assay{limit, below == "lod" ? Below::Lod : Below::Loq};
    return reader.ok();
}

// Appends to the tissue as it goes, so after a failure the tissue holds the samples before the bad
// one and must be dropped, as parse_study_text does.
bool read_samples(const Json& list, const std::string& place, Tissue& tissue, std::string& error) {
    std::map<double, int> animals_at;
    std::map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < list.size() && error.empty(); ++i) {
        const std::string here = indexed(place, "samples", i);
        if (!list[i].is_object()) {
            error = here + ": needs an animal, a time and its assays";
            break;
        }
        ObjectReader reader(list[i], here, error);
        Sample sample;
        sample.animal = reader.text("animal", false);
        sample.time = reader.number("time");
        const Json* assays = reader.array("assays", kMaxAssaysPerAnimal);
        // The assays pointer may be null until this test has passed.
        if (!reader.ok()) {
            break;
        }
        if (assays->empty()) {
            reader.fail("assays", "holds no assay");
            break;
        }
        for (std::size_t k = 0; k < assays->size(); ++k) {
            Assay assay;
            if (!read_assay((*assays)[k], indexed(here, "assays", k), assay, error)) {
                return false;
            }
            sample.assays.push_back(assay);
        }
        // emplace leaves an existing entry alone, so at->second is still the index of the first
        // sample with that name. If samples 2 and 5 name the same animal, the message for
        // samples[5] points to samples[2].
        if (const auto [at, fresh] = seen.emplace(sample.animal, i); !fresh) {
            error = here + ": animal \"" + sample.animal + "\" is also samples[" +
                    std::to_string(at->second + 1) + "]; give each assay in its \"assays\"";
            break;
        }
        // Indexing the map also creates the entry for a new time, which the time point check below
        // relies on: the size of the map is the number of distinct times so far, this sample's
        // included.
        if (++animals_at[sample.time] > kMaxAnimalsPerTime) {
            error = here + ": more than " + std::to_string(kMaxAnimalsPerTime) +
                    " animals at time " + time_text(sample.time);
            break;
        }
        if (animals_at.size() > static_cast<std::size_t>(kMaxTimePoints)) {
            error = here + ": more than " + std::to_string(kMaxTimePoints) + " time points";
            break;
        }
        tissue.samples.push_back(std::move(sample));
    }
    return error.empty();
}

bool read_exclusions(const Json& list, const std::string& place, Tissue& tissue,
                     std::string& error) {
    for (std::size_t i = 0; i < list.size() && error.empty(); ++i) {
        const std::string here = indexed(place, "exclusions", i);
        if (!list[i].is_object()) {
            error = here + ": needs an animal or a time, a reason and a date";
            break;
        }
        ObjectReader reader(list[i], here, error);
        Exclusion exclusion;
        const bool by_animal = list[i].contains("animal");
        // Equal answers mean that both keys are present or neither is, and both cases are refused.
        // A key with a null value counts as present here and is then refused as missing when it is
        // read.
        if (by_animal == list[i].contains("time")) {
            reader.fail("animal", "give either an animal or a time");
            break;
        }
        if (by_animal) {
            exclusion.animal = reader.text("animal", false);
        } else {
            exclusion.time = reader.number("time");
        }
        exclusion.reason = reader.text("reason", false);
        // The date may be empty, unlike the reason, but the member has to be there.
        exclusion.date = reader.text("date");
        if (reader.ok()) {
            tissue.exclusions.push_back(std::move(exclusion));
        }
    }
    return error.empty();
}

// Matches against rule_name, which tissue_json also writes with, so both directions share one
// spelling. Without a match the rule keeps its former value and the reader holds the reason, which
// is why read_tissue can ignore the result.
bool read_rule(ObjectReader& reader, BelowLimitRule& rule) {
    const std::string name = reader.text("below_limit");
    for (BelowLimitRule r : {BelowLimitRule::Half, BelowLimitRule::Limit, BelowLimitRule::Drop}) {
        if (name == rule_name(r)) {
            rule = r;
            return true;
        }
    }
    if (reader.ok()) {
        reader.fail("below_limit", "needs \"half\", \"limit\" or \"drop\", not \"" + name + "\"");
    }
    return false;
}

bool read_tissue(const Json& value, const std::string& place, Tissue& tissue, std::string& error) {
    if (!value.is_object()) {
        error = place + ": needs a tissue";
        return false;
    }
    ObjectReader reader(value, place, error);
    tissue.name = reader.text("tissue", false);
    tissue.mrl = reader.number("mrl");
    if (reader.ok() && !(tissue.mrl > 0)) {
        reader.fail("mrl", "must be above 0");
    }
    tissue.unit = reader.text("unit");
    tissue.factor = reader.number("factor");
    if (reader.ok() && !(tissue.factor > 0)) {
        reader.fail("factor", "must be above 0");
    }
    tissue.tmax = reader.number("tmax");
    // The message spells the bound out as a number, so it has to be changed together with
    // kMaxTmax.
    if (reader.ok() && !(tissue.tmax > 0 && tissue.tmax <= kMaxTmax)) {
        reader.fail("tmax", "must be above 0 and at most 100000");
    }
    tissue.loq = reader.optional_limit("loq");
    tissue.lod = reader.optional_limit("lod");
    read_rule(reader, tissue.below_limit);
    tissue.drop_censored_time_points = reader.flag("drop_censored_time_points");
    // This cap on the total is only a first barrier; read_samples then checks the animals per time
    // and the number of times separately.
    const Json* samples = reader.array("samples", kMaxTimePoints * kMaxAnimalsPerTime);
    if (!reader.ok() || !read_samples(*samples, place, tissue, error)) {
        return false;
    }
    // Read after the samples because the cap depends on them: it leaves room for one exclusion per
    // animal and one per time point.
    const Json* exclusions = reader.array("exclusions", tissue.samples.size() + kMaxTimePoints);
    return reader.ok() && read_exclusions(*exclusions, place, tissue, error);
}

}  // namespace

// Numbers must be finite, since the JSON library writes NaN and infinity as null, which the reader
// refuses for a required member.
std::string study_file_text(const Study& study) {
    Json root;
    root["format"] = kFormatName;
    root["version"] = kFormatVersion;
    root["experiment"] = study.experiment;
    root["date"] = study.date;
    root["species"] = study.species;
    root["product"] = study.product;
    root["notes"] = study.notes;
    root["time_unit"] = unit_name(study.time_unit);
    root["percentile"] = study.percentile;
    root["tissues"] = Json::array();
    for (const Tissue& tissue : study.tissues) {
        root["tissues"].push_back(tissue_json(tissue));
    }
    // Invalid UTF-8 in a text is replaced rather than refused: the study was read or typed as
    // UTF-8, so this only guards against a caller's mistake.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Expected<Study> parse_study_text(std::string_view text) {
    // The false turns exceptions off, so malformed text yields a discarded value instead of a
    // throw.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        return unexpected("the file is no study file: it holds no valid JSON");
    }
    if (!root.is_object()) {
        return unexpected("the file is no study file: it holds no JSON object");
    }
    std::string error;
    ObjectReader reader(root, "", error);
    const std::string format = reader.text("format");
    // Any trouble with the format member gives this one message, so a foreign JSON file is not
    // reported by a detail of its members.
    if (!reader.ok() || format != kFormatName) {
        return unexpected("the file is no study file: its \"format\" is not \"dalcor-study\"");
    }
    const double version = reader.number("version");
    // Tested before the other members are read, so that a file of another version is refused for
    // its version and not for a member that differs. A missing version stays in error and is
    // returned with the checks below.
    if (reader.ok() && version != kFormatVersion) {
        return unexpected("the study file has version " + csv::message_number(version) +
                          ", which this dalcor cannot read (it reads version 1)");
    }
    Study study;
    study.experiment = reader.text("experiment");
    study.date = reader.text("date");
    study.species = reader.text("species");
    study.product = reader.text("product");
    study.notes = reader.text("notes");
    const std::string unit = reader.text("time_unit");
    if (reader.ok() && unit != "days" && unit != "hours") {
        reader.fail("time_unit", "needs \"days\" or \"hours\", not \"" + unit + "\"");
    }
    // An unknown unit falls back to days here, and likewise the percentile to 95, but neither gets
    // out: the ok() test below returns the error first.
    study.time_unit = unit == "hours" ? TimeUnit::Hours : TimeUnit::Days;
    const double percentile = reader.number("percentile");
    if (reader.ok() && percentile != 95 && percentile != 99) {
        reader.fail("percentile", "needs 95 or 99");
    }
    study.percentile = percentile == 99 ? 99 : 95;
    const Json* tissues = reader.array("tissues", kMaxTissues);
    if (!reader.ok()) {
        return unexpected(error);
    }
    if (tissues->empty()) {
        return unexpected("tissues: the study holds no tissue");
    }
    std::set<std::string> names;
    for (std::size_t i = 0; i < tissues->size(); ++i) {
        const std::string place = "tissues[" + std::to_string(i + 1) + "]";
        Tissue tissue;
        if (!read_tissue((*tissues)[i], place, tissue, error)) {
            return unexpected(error);
        }
        // Names are compared exactly, so "Liver" and "liver" count as two tissues.
        if (!names.insert(tissue.name).second) {
            return unexpected(place + ".tissue: \"" + tissue.name + "\" is named twice");
        }
        study.tissues.push_back(std::move(tissue));
    }
    return study;
}

Expected<Study> read_study_file(const std::filesystem::path& path) {
    std::error_code code;
    // The error_code overloads report trouble without throwing. status follows symbolic links, so
    // a link to a regular file is accepted.
    const auto status = std::filesystem::status(path, code);
    if (code || !std::filesystem::exists(status)) {
        return unexpected("the file does not exist");
    }
    // A FIFO or device would block the reading or never end.
    if (!std::filesystem::is_regular_file(status)) {
        return unexpected("this is no file that can be read");
    }
    const auto size = std::filesystem::file_size(path, code);
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (code || size > kMaxStudyFileBytes) {
        return unexpected("the file is too large for a study file");
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // read fails when fewer bytes arrive than were asked for, so a file that shrank since its size
    // was taken is refused. An empty file passes and is then refused by the parser as invalid
    // JSON.
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        return unexpected("the file cannot be read");
    }
    return parse_study_text(bytes);
}

Expected<void> write_study_file(const std::filesystem::path& path, const Study& study) {
    return write_file_atomically(path, study_file_text(study));
}

}  // namespace dalcor::study
