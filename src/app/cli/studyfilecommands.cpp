// The commands that move studies between files: a CSV into a study, ".qv" files into a study,
// and a study into ".qv" files.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "cli/cli.h"
#include "cli/commandinput.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/datasetjson.h"
#include "cli/options.h"
#include "cli/version.h"
#include "data/atomicfile.h"
#include "data/datafile.h"
#include "data/filereader.h"
#include "data/sha256.h"
#include "data/signatory.h"
#include "data/study/audittrail.h"
#include "data/study/studycsv.h"
#include "data/study/studyfile.h"
#include "data/study/studyqv.h"

namespace dalcor::cli {

namespace {

namespace fs = std::filesystem;
using study::Study;

constexpr CommandHelp kImportHelp{
    "study-import", "IN.csv OUT.dalcor --mrl TISSUE=X... [OPTION]...",
    "Read a CSV file of several tissues (long: animal, time, tissue, concentration and an\n"
    "optional assay column; wide: animal, time and a column per tissue; or one tissue with a\n"
    "column per time point, headed \"24 h\" or \"Day 3\") and write it as a study file.\n"
    "Rows that give an animal again are further assays of it; the analysis uses their mean.\n"
    "Summary rows (Mean, SD, ...), control animals and samples not taken (NS, n/a, -) are\n"
    "left out and named. The data rules applied are printed, one a line.",
    "      --mrl T=X          maximum residue limit X of tissue T; one for every tissue; X may\n"
    "                         carry its unit (\"liver=300ug/kg\"), converted to the data's\n"
    "                         unit\n"
    "      --unit U           unit of the concentrations and MRLs (\"mg/kg\"); a file's header\n"
    "                         or units row that gives another is refused\n"
    "      --time-unit U      days, hours or degree-days (default: from the time column's\n"
    "                         header or the units row, else days); one the file contradicts is\n"
    "                         refused\n"
    "      --tmax T           end of the withdrawal-time search, at most 100000 (default 50\n"
    "                         days, 1200 hours or 2000 degree-days)\n"
    "      --percentile P     95 (default) or 99\n"
    "      --loq X            limit of quantification for cells such as \"<LOQ\" or \"ND\";\n"
    "                         --loq TISSUE=X for one tissue (repeatable)\n"
    "      --lod Y            limit of detection for cells such as \"<LOD\" or \"BLD\";\n"
    "                         --lod TISSUE=Y for one tissue (repeatable)\n"
    "      --below-loq R      half (default), limit or drop: what a value below a limit becomes\n"
    "      --experiment T     experiment text, in place of the file's (\"Study: RD 7\")\n"
    "      --species T        species text, in place of the file's\n"
    "      --product T        product text, in place of the file's\n"
    "      --date T           date text, in place of the file's\n"
    "      --tissue NAME      the tissue of a table with one column per time point\n"};

constexpr CommandHelp kJoinHelp{
    "study-join", "OUT.dalcor A.qv B.qv... --mrl TISSUE=X...",
    "Join \".qv\" files into one study file, one tissue a file, named by the file's tissue\n"
    "text; the animals are named by group and place (\"g2a3\"). A file that study-split wrote\n"
    "and that is unchanged since (its folder's dalcor-split.json says so) gives back its tissue\n"
    "as the study held it: MRL, unit, factor, tmax, limits, rules, animals, assays and\n"
    "exclusions, with the study's time unit, percentile and texts.",
    "      --mrl T=X          maximum residue limit X of tissue T; one for every tissue that no\n"
    "                         study-split record gives (it replaces the record's)\n"};

constexpr CommandHelp kSplitHelp{
    "study-split", "FILE.dalcor FOLDER",
    "Write every tissue of a study that fits a \".qv\" file (3 to 7 time points, 2 to 15\n"
    "animals at each, after the data rules) as FOLDER/TISSUE.qv, and what the \".qv\" files\n"
    "cannot hold as FOLDER/dalcor-split.json, from which study-join restores the study. Only\n"
    "new files are written: when one of these names (in any case) exists in FOLDER, nothing is.\n"
    "The tissues that do not fit are named on standard error with the reason (exit status 1).",
    ""};

// "liver=0.5" into the tissue and its MRL; the message when it is not that.
std::optional<std::string> read_mrls(const std::vector<std::string>& texts,
                                     std::vector<std::pair<std::string, double>>& mrls) {
    for (const std::string& text : texts) {
        // The last '=' splits the text, so a tissue name may hold one itself: "a=b=0.5" is tissue
        // "a=b" with 0.5. Without any '=' the number stays empty and the test below refuses the
        // text.
        const auto equals = text.rfind('=');
        const auto mrl = equals == std::string::npos
                             ? std::nullopt
                             : option_number(std::string_view(text).substr(equals + 1));
        // Written as !(x > 0) rather than x <= 0 so that NaN is refused along with zero and
        // negative numbers.
        if (equals == 0 || !mrl || !(*mrl > 0)) {
            return "--mrl needs TISSUE=X with X above 0, not \"" + visible(text) + "\"";
        }
        const std::string tissue = text.substr(0, equals);
        // A repeated tissue is an error instead of the last one winning, because two limits for
        // one tissue leave it open which was meant. Names are compared exactly, so "Liver" and
        // "liver" are two tissues here.
        if (std::any_of(mrls.begin(), mrls.end(),
                        [&](const auto& m) { return m.first == tissue; })) {
            return "--mrl gives tissue \"" + visible(tissue) + "\" twice";
        }
        mrls.emplace_back(tissue, *mrl);
    }
    return std::nullopt;
}

// A tissue named by --mrl that the input does not hold is a typing error, never ignored.
std::optional<std::string> unused_mrls(const std::vector<std::pair<std::string, double>>& mrls,
                                       const std::set<std::string>& tissues) {
    // All unknown names are gathered before returning, so one run shows every typing error: liver
    // and fat come out as "liver", "fat", each in quotes with a comma between.
    std::string names;
    for (const auto& [tissue, mrl] : mrls) {
        if (!tissues.contains(tissue)) {
            names += (names.empty() ? "\"" : ", \"") + visible(tissue) + "\"";
        }
    }
    if (names.empty()) {
        return std::nullopt;
    }
    return "--mrl names " + names + ", which the input does not hold";
}

// "--loq 0.05" for every tissue, "--loq liver=0.05" for one; each tissue and the whole at most
// once.
std::optional<std::string> read_limits(const char* name, const std::vector<std::string>& texts,
                                       std::optional<double>& every,
                                       std::vector<std::pair<std::string, double>>& each) {
    for (const std::string& text : texts) {
        const auto equals = text.rfind('=');
        // An empty tissue stands for "every tissue" from here on. That is why a text that starts
        // with '=' must be refused below: "=0.05" would otherwise pass for the general limit.
        const std::string tissue = equals == std::string::npos ? "" : text.substr(0, equals);
        const auto limit =
            option_number(equals == std::string::npos ? std::string_view(text)
                                                      : std::string_view(text).substr(equals + 1));
        if (equals == 0 || !limit || !(*limit > 0)) {
            return std::string("--") + name + " needs X or TISSUE=X with X above 0, not \"" +
                   visible(text) + "\"";
        }
        // The general limit and the tissues' own are counted apart, so "--loq 0.05 --loq
        // liver=0.02" is accepted, while a second plain "--loq 0.1" or a second "liver=" is not.
        const bool twice = tissue.empty()
                               ? every.has_value()
                               : std::any_of(each.begin(), each.end(),
                                             [&](const auto& l) { return l.first == tissue; });
        if (twice) {
            return std::string("--") + name + " gives " +
                   (tissue.empty() ? std::string("the limit of every tissue")
                                   : "tissue \"" + visible(tissue) + "\"") +
                   " twice";
        }
        if (tissue.empty()) {
            every = limit;
        } else {
            each.emplace_back(tissue, *limit);
        }
    }
    return std::nullopt;
}

// The import's arguments as typed. import_options interprets them and import_options_text writes
// them into the source record, so they are kept unconverted. An optional that is set but empty
// means that the option was given with an empty text, which differs from not given.
struct ImportTexts {
    std::vector<std::string> files, mrls, loqs, lods;
    std::optional<std::string> unit, time_unit, tmax, percentile, rule;
    std::optional<std::string> experiment, species, product, date, tissue;
};

// "liver=300µg/kg": an MRL that may carry its unit, converted once the data's unit is known.
std::optional<std::string> read_mrl_texts(const std::vector<std::string>& texts,
                                          std::vector<std::pair<std::string, double>>& mrls,
                                          std::vector<std::pair<std::string, std::string>>& given) {
    for (const std::string& text : texts) {
        // Here the first '=' splits, unlike in read_mrls: all that follows it is the value with
        // its unit, so a tissue name given to study-import cannot hold an '='.
        const auto equals = text.find('=');
        const std::string value = equals == std::string::npos ? "" : text.substr(equals + 1);
        // Read against either kind of unit: the data's unit is known only after the file.
        const auto mass = study::mrl_in_unit(value, "mg/kg");
        const auto volume = study::mrl_in_unit(value, "mg/L");
        if (equals == 0 || equals == std::string::npos || (!mass && !volume)) {
            return "--mrl needs TISSUE=X with X above 0 and an optional unit (\"liver=0.3\", "
                   "\"liver=300ug/kg\"), not \"" +
                   visible(text) + "\"";
        }
        const std::string tissue = text.substr(0, equals);
        if (std::any_of(mrls.begin(), mrls.end(),
                        [&](const auto& m) { return m.first == tissue; })) {
            return "--mrl gives tissue \"" + visible(tissue) + "\" twice";
        }
        // This number is provisional: the value read as mg/kg, or as mg/L when only that reading
        // works. study_import_command later sets each tissue's MRL anew from the text kept in
        // `given`, in the tissue's own unit. Both lists must therefore get an entry for the same
        // tissue.
        mrls.emplace_back(tissue, mass ? mass->value : volume->value);
        given.emplace_back(tissue, value);
    }
    return std::nullopt;
}

// Fills `o` from the texts and stops at the first one that is wrong, returning its message; `o`
// may then be half filled and must not be used. `mrls` receives the MRL texts with their units,
// which can be converted only once the file is read.
std::optional<std::string> import_options(const ImportTexts& t, study::StudyCsvOptions& o,
                                          std::vector<std::pair<std::string, std::string>>& mrls) {
    if (auto error = read_mrl_texts(t.mrls, o.mrls, mrls)) {
        return error;
    }
    o.unit = t.unit.value_or("");
    if (t.tissue && t.tissue->empty()) {
        return std::string("--tissue needs a name");
    }
    o.tissue = t.tissue;
    // The names accepted are those unit_name gives, so this option follows any change to them. No
    // match leaves o.time_unit empty, which the test after the loop takes as the error.
    if (t.time_unit) {
        for (study::TimeUnit u :
             {study::TimeUnit::Days, study::TimeUnit::Hours, study::TimeUnit::DegreeDays}) {
            if (*t.time_unit == study::unit_name(u)) {
                o.time_unit = u;
            }
        }
        if (!o.time_unit) {
            return "--time-unit is days, hours or degree-days, not \"" + visible(*t.time_unit) +
                   "\"";
        }
    }
    if (t.tmax) {
        o.tmax = option_number(*t.tmax);
        // Zero is outside the range and 100000 inside it. The negated form also refuses NaN, which
        // fails every comparison.
        if (!o.tmax || !(*o.tmax > 0 && *o.tmax <= 100000)) {
            return "--tmax needs a number above 0 and at most 100000, not \"" + visible(*t.tmax) +
                   "\"";
        }
    }
    if (t.percentile && *t.percentile != "95" && *t.percentile != "99") {
        return "--percentile is 95 or 99, not \"" + visible(*t.percentile) + "\"";
    }
    // By now the text is "95", "99" or absent. An absent optional compares unequal to "99", so the
    // default of 95 needs no case of its own.
    o.percentile = t.percentile == "99" ? Percentile::P99 : Percentile::P95;
    if (auto error = read_limits("loq", t.loqs, o.loq, o.tissue_loqs)) {
        return error;
    }
    if (auto error = read_limits("lod", t.lods, o.lod, o.tissue_lods)) {
        return error;
    }
    // Without --below-loq the rule stays as StudyCsvOptions sets it.
    if (t.rule) {
        if (*t.rule == "half") {
            o.rule = study::BelowLimitRule::Half;
        } else if (*t.rule == "limit") {
            o.rule = study::BelowLimitRule::Limit;
        } else if (*t.rule == "drop") {
            o.rule = study::BelowLimitRule::Drop;
        } else {
            return "--below-loq is half, limit or drop, not \"" + visible(*t.rule) + "\"";
        }
    }
    return std::nullopt;
}

// The options of an import as its source record keeps them: the ones given, as given.
std::string import_options_text(const ImportTexts& t) {
    // The order is that of the two lists below, not of the command line: the repeatable options
    // come first. "--unit mg/kg --mrl liver=0.3" is thus kept as "--mrl liver=0.3 --unit mg/kg",
    // and the same options give the same text however they were ordered, apart from repeats of one
    // option.
    std::string text;
    const auto add = [&](const char* name, const std::string& value) {
        text += (text.empty() ? "" : " ") + std::string(name) + " " + value;
    };
    for (const auto& [name, values] :
         {std::pair{"--mrl", &t.mrls}, std::pair{"--loq", &t.loqs}, std::pair{"--lod", &t.lods}}) {
        for (const std::string& value : *values) {
            add(name, value);
        }
    }
    for (const auto& [name, value] :
         {std::pair{"--unit", &t.unit}, std::pair{"--time-unit", &t.time_unit},
          std::pair{"--tmax", &t.tmax}, std::pair{"--percentile", &t.percentile},
          std::pair{"--below-loq", &t.rule}, std::pair{"--tissue", &t.tissue},
          std::pair{"--experiment", &t.experiment}, std::pair{"--species", &t.species},
          std::pair{"--product", &t.product}, std::pair{"--date", &t.date}}) {
        if (*value) {
            add(name, **value);
        }
    }
    return text;
}

// Goes into each source record that an import or a join adds, to say which program made it.
std::string program_text() {
    return std::string("dalcor-cli ") + kVersion;
}

// Turns the study into text and parses that text again before the file is touched. It complains
// about whatever fails itself, so a caller that gets false has only to return its status.
bool write_or_complain(const std::string& file, const Study& study, std::string_view prefix) {
    // Never leave a file behind that the program would refuse to open.
    if (const auto back = study::parse_study_text(study::study_file_text(study)); !back) {
        complain(prefix,
                 visible(file) + " is not written: the study would not read back: " + back.error());
        return false;
    }
    const auto written = study::write_study_file(fs::path(file), study);
    if (!written) {
        complain(prefix, visible(file) + ": " + written.error());
        return false;
    }
    return true;
}

// The study keeps the texts of the first file; one that a later file gives otherwise is said, so
// that nothing is dropped unnoticed.
void warn_other_texts(const std::string& file, const DataSet& data, const Study& joined,
                      std::string_view prefix) {
    // Covers the three texts that a DataSet and a study both hold. An empty text counts as
    // different from a filled one.
    std::vector<std::string> names;
    for (const auto& [name, own, kept] :
         {std::tuple{"experiment", &data.exp_no, &joined.experiment},
          std::tuple{"date", &data.exp_date, &joined.date},
          std::tuple{"species", &data.species, &joined.species}}) {
        if (*own != *kept) {
            names.emplace_back(name);
        }
    }
    if (!names.empty()) {
        std::string list = names.front();
        // The last name is joined with "and", the ones before it with commas: three names give
        // "experiment, date and species", two give "experiment and date".
        for (std::size_t i = 1; i < names.size(); ++i) {
            list += (i + 1 == names.size() ? " and " : ", ") + names[i];
        }
        complain(prefix, visible(file) + ": its " + list +
                             " differ from the first file's; the study keeps the first file's");
    }
}

// A tissue name as a file name: letters, digits, '-' and '_' kept, anything else '_'.
std::string file_name_of(const std::string& tissue) {
    std::string name;
    // Works byte by byte, so a letter stored as several bytes may turn into several underscores.
    // The byte is unsigned because isalnum is undefined for negative values other than EOF.
    // Different tissues can come out the same, which unique_file_name settles.
    for (unsigned char c : tissue) {
        name += std::isalnum(c) || c == '-' || c == '_' ? static_cast<char>(c) : '_';
    }
    return name.empty() ? "tissue" : name;
}

// A key for comparing file names where case may not count; the names written keep their own case.
std::string folded(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// "liver.qv", or "liver-2.qv" when another tissue's name came out the same ("liver 1" and
// "liver_1", or "Liver" and "liver", which are one file where case does not count), so that no
// tissue's file replaces another's.
std::string unique_file_name(const std::string& tissue, std::set<std::string>& used) {
    const std::string base = file_name_of(tissue);
    std::string name = base + ".qv";
    // The insert both tests the name and reserves it, so the loop ends with a name that is already
    // taken for later calls. "liver 1" gets "liver_1.qv"; "liver_1" then fails to insert that, and
    // n = 2 makes it "liver_1-2.qv". All calls of one split must share the same `used`.
    for (int n = 2; !used.insert(folded(name)).second; ++n) {
        name = base + "-" + std::to_string(n) + ".qv";
    }
    return name;
}

// One tissue ready to be written. The data set is made before the folder is touched, so the
// tissues that do not fit are known by then. `tissue` points into the study that was read, which
// must outlive the target.
struct SplitTarget {
    const study::Tissue* tissue;
    std::string file;  // in the folder
    DataSet data;
};

// study-split writes only files that do not exist yet: a file, a folder or a link (even one that
// leads nowhere) of a name it would write, or of one that differs from it only in case, is
// named, and nothing is written.
std::optional<std::string> names_taken(const fs::path& folder,
                                       const std::vector<SplitTarget>& targets) {
    std::error_code code;
    // symlink_status does not follow a link, so a folder name that is a link to nowhere counts as
    // present and is refused when it cannot be listed. A name that does not exist at all holds
    // nothing that could be replaced.
    if (!fs::exists(fs::symlink_status(folder, code))) {
        return std::nullopt;
    }
    // The record's own name is wanted too, so a folder that already holds the record of an earlier
    // split is refused even when none of the tissue files clash.
    std::set<std::string> wanted{folded(std::string(study::kSplitRecordName))};
    for (const SplitTarget& target : targets) {
        wanted.insert(folded(target.file));
    }
    std::vector<std::string> taken;
    // The folder is listed instead of asking for each wanted name, because where case counts a
    // lookup of "liver.qv" would miss an existing "Liver.qv". The listing also shows links
    // themselves, whether or not they lead anywhere.
    fs::directory_iterator entries(folder, code);
    if (code) {
        return visible(folder.string()) + ": the folder cannot be read: " + code.message();
    }
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (wanted.contains(folded(name))) {
            taken.push_back(visible((folder / name).string()));
        }
    }
    if (taken.empty()) {
        return std::nullopt;
    }
    // A directory is listed in no particular order; sorting makes the message the same from run to
    // run.
    std::sort(taken.begin(), taken.end());
    std::string list;
    for (const std::string& name : taken) {
        list += (list.empty() ? "" : ", ") + name;
    }
    return "nothing is written: " + list + (taken.size() == 1 ? " exists" : " exist") +
           " already (study-split writes only new files)";
}

// The record's tissue, by the data rules, is the data set of the file with that digest: the record
// speaks for the file's data, not only for its name.
bool gives_the_file(const study::SplitRecord& record, std::size_t entry,
                    const std::string& sha256) {
    // Builds the file's text from the recorded tissue by the same steps study_split_command takes
    // and compares digests. A record whose tissue was changed while its listed digest was left
    // alone fails here. So does a tissue that no longer fits a data set.
    const study::Tissue& tissue = record.study.tissues[entry];
    const auto data = study::tissue_data_set(record.study, tissue,
                                             study::prepare_tissue(tissue, record.study.time_unit));
    return data && sha256_hex(data_file_text(*data)) == sha256;
}

// The records study-split leaves beside its ".qv" files, read once a folder.
class SplitRecords {
  public:
    // What the record says about one file. `record` points into the SplitRecords that gave it and
    // is valid as long as that lives. `entry` is set only when `record` is; a record that does not
    // list the file leaves it empty.
    struct Found {
        const study::SplitRecord* record = nullptr;  // none in the file's folder
        std::optional<std::size_t> entry;            // the file's tissue in it
        fs::path record_path;
    };

    // Looks up the record in the file's own folder, reading it on the first call for that folder
    // and taking it from records_ afterwards. Since later calls return the same pointer,
    // study_join_command can compare pointers to tell whether two files share one record.
    Expected<Found> find(const fs::path& qv) {
        const fs::path path = qv.parent_path() / std::string(study::kSplitRecordName);
        auto known = records_.find(path);
        if (known == records_.end()) {
            std::optional<study::SplitRecord> record;
            const auto bytes = read_file_bytes(path, study::kMaxStudyFileBytes);
            if (bytes) {
                auto parsed = study::parse_split_record(*bytes);
                if (!parsed) {
                    return unexpected(visible(path.string()) + ": " + parsed.error());
                }
                // Only a missing record counts as "none", and that is remembered as well, so the
                // folder is not read again. A record that is present but unreadable or malformed
                // stops the join: going on without it would quietly drop the units, rules and
                // exclusions it holds.
                record = std::move(*parsed);
            } else if (!bytes.error().missing) {
                return unexpected(visible(path.string()) + ": " + bytes.error().reason);
            }
            known = records_.emplace(path, std::move(record)).first;
        }
        Found found;
        found.record_path = path;
        if (known->second) {
            found.record = &*known->second;
            const std::string name = qv.filename().string();
            // Position k in `files` is also the position of the tissue in record->study.tissues,
            // because study_split_command appends to both together. The name has to match exactly,
            // case included, so a renamed file has no entry.
            for (std::size_t k = 0; k < found.record->files.size(); ++k) {
                if (found.record->files[k].file == name) {
                    found.entry = k;
                }
            }
        }
        return found;
    }

  private:
    // A map, because its elements stay where they are when others are added; the pointers handed
    // out in Found rely on that. An empty optional marks a folder that was looked at and has no
    // record.
    std::map<fs::path, std::optional<study::SplitRecord>> records_;
};

}  // namespace

int study_import_command(const CommandLine& line) {
    constexpr std::string_view kError = "dalcor-cli study-import: ";
    ImportTexts t;
    const Option options[] = {{"FILES", &t.files},
                              {"--mrl", RepeatedText{&t.mrls}},
                              {"--unit", &t.unit},
                              {"--time-unit", &t.time_unit},
                              {"--tmax", &t.tmax},
                              {"--percentile", &t.percentile},
                              {"--loq", RepeatedText{&t.loqs}},
                              {"--lod", RepeatedText{&t.lods}},
                              {"--below-loq", &t.rule},
                              {"--experiment", &t.experiment},
                              {"--species", &t.species},
                              {"--product", &t.product},
                              {"--date", &t.date},
                              {"--tissue", &t.tissue}};
    if (const auto status = parse_arguments(options, line, kImportHelp, kError)) {
        return *status;
    }
    // files[0] is the CSV and files[1] the study to write; the span of length 1 holds the input
    // alone, so the output is not compared with itself.
    if (!file_count_or_complain(t.files, 2, kImportHelp, kError) ||
        output_is_an_input(t.files[1], {t.files.data(), 1}, kError)) {
        return kExitUsage;
    }
    study::StudyCsvOptions o;
    // Cells below a limit that was not given come back as counts with their tissues, so that the
    // loop below can name the option that is lacking.
    o.count_missing_limits = true;
    std::vector<std::pair<std::string, std::string>> mrl_texts;
    if (auto error = import_options(t, o, mrl_texts)) {
        complain(kError, *error + "\n" + usage_line(kImportHelp));
        return kExitUsage;
    }
    // A CSV of a whole study may be as long as its study file.
    const auto file = read_file_bytes(fs::path(t.files[0]), study::kMaxStudyFileBytes);
    if (!file) {
        complain(kError, visible(t.files[0]) + ": " + file.error().reason);
        return kExitFile;
    }
    auto read = study::read_study_csv(*file, o);
    if (!read) {
        complain(kError, visible(t.files[0]) + ": " + visible(read.error()));
        return kExitFile;
    }
    // Rows that hold no treated animal are named on standard error too: they are not imported.
    for (const std::string& row : read->left_out) {
        complain(kError, visible(t.files[0]) + ": " + visible(row));
    }
    // The file is sound; the command line lacks a limit it needs, as for `import`.
    for (const auto& [count, tissues, limit, option] :
         {std::tuple{read->cells_without_loq, &read->tissues_without_loq, "quantification",
                     "--loq"},
          std::tuple{read->cells_without_lod, &read->tissues_without_lod, "detection", "--lod"}}) {
        // The quantification limit is looked at first and the command returns, so a file that
        // lacks both limits reports --lod only once --loq is given.
        if (count > 0) {
            std::string names;
            for (const std::string& name : *tissues) {
                names += (names.empty() ? "" : ", ") + visible(name);
            }
            // Uses the letters of the help text, where --loq takes X and --lod takes Y.
            const std::string x = std::string(option) == "--loq" ? "X" : "Y";
            complain(kError, visible(t.files[0]) + ": " + std::to_string(count) +
                                 (count == 1 ? " value" : " values") + " below the limit of " +
                                 limit + " without a limit (" + names + "); give it with " +
                                 option + " " + x + " or " + option + " TISSUE=" + x + "\n" +
                                 usage_line(kImportHelp));
            return kExitUsage;
        }
    }
    if (!read->without_mrl.empty()) {
        std::string names;
        for (const std::string& name : read->without_mrl) {
            names += (names.empty() ? "" : ", ") + visible(name);
        }
        complain(kError, "--mrl is missing for " + names + "\n" + usage_line(kImportHelp));
        return kExitUsage;
    }
    // The names as the file gives them, against which --mrl, --loq and --lod are checked. This has
    // to wait for the file, since a mistyped tissue cannot be known before.
    std::set<std::string> tissues;
    for (const study::Tissue& tissue : read->study.tissues) {
        tissues.insert(tissue.name);
    }
    if (const auto unused = unused_mrls(o.mrls, tissues)) {
        complain(kError, *unused + "\n" + usage_line(kImportHelp));
        return kExitUsage;
    }
    for (const auto& [option, limits] :
         {std::pair{"--loq", &o.tissue_loqs}, std::pair{"--lod", &o.tissue_lods}}) {
        // Limits given without a tissue are not in these lists and need no check, as they name
        // nothing that could be mistyped.
        for (const auto& [tissue, limit] : *limits) {
            if (!tissues.contains(tissue)) {
                complain(kError, std::string(option) + " names \"" + visible(tissue) +
                                     "\", which the input does not hold\n" +
                                     usage_line(kImportHelp));
                return kExitUsage;
            }
        }
    }
    // The study's texts: the options' in place of the file's study rows and title lines.
    for (const auto& [given, text] :
         {std::pair{&t.experiment, &read->study.experiment},
          std::pair{&t.species, &read->study.species}, std::pair{&t.product, &read->study.product},
          std::pair{&t.date, &read->study.date}}) {
        // Tests whether the option was given, not whether it has text, so an empty --species
        // replaces the file's species too.
        if (*given) {
            *text = **given;
        }
    }
    // Each MRL in its tissue's unit: one without a unit is in it, one with a unit converted.
    std::vector<std::string> conversions;
    for (study::Tissue& tissue : read->study.tissues) {
        for (const auto& [name, text] : mrl_texts) {
            if (name != tissue.name) {
                continue;
            }
            // Converts from the text, not from the number read earlier, because that one was read
            // against mg/kg or mg/L and this tissue may have another unit. A unit that does not go
            // with the tissue's is noticed only here and is an error of the command line.
            const auto mrl = study::mrl_in_unit(text, tissue.unit);
            if (!mrl) {
                complain(kError, "--mrl " + visible(name) + ": " + visible(mrl.error()) + "\n" +
                                     usage_line(kImportHelp));
                return kExitUsage;
            }
            tissue.mrl = mrl->value;
            // A sentence comes back when there is something to say about the conversion; it joins
            // the rules that are printed and recorded.
            if (!mrl->sentence.empty()) {
                conversions.push_back(tissue.name + ": " + mrl->sentence);
            }
        }
    }
    // Puts the conversions right after the rows left out, which relies on the summary beginning
    // with those rows: with 2 of them the conversions start at index 2. It has to happen before
    // the audit entry is made, as the entry's text is built from this summary.
    read->summary.insert(read->summary.begin() + static_cast<std::ptrdiff_t>(read->left_out.size()),
                         conversions.begin(), conversions.end());
    Study& imported = read->study;
    // Made from the bytes that were parsed, not from a second read, so the record describes
    // exactly the data imported even if the file changes meanwhile.
    imported.sources.push_back(study::source_record(
        t.files[0], *file, "study-import " + import_options_text(t), program_text()));
    // What the import left out or changed goes on its entry, so that the report names it.
    study::append_audit_entry(imported, "import", "the study", "",
                              study::tissue_count(imported.tissues.size()) + " from " + t.files[0] +
                                  study::import_rules_text(read->summary),
                              "");
    if (!write_or_complain(t.files[1], imported, kError)) {
        return kExitFile;
    }
    // Printed only once the study is on disk. If standard output fails, the status is kExitFile
    // although OUT.dalcor has been written.
    std::string summary;
    for (const std::string& sentence : read->summary) {
        summary += sentence + "\n";
    }
    return write_out(summary) ? kExitOk : kExitFile;
}

// Each file in turn is either restored from its study-split record or made anew from its data, and
// then appended to `joined`. After the loop the result is compared with the study of the record to
// tell a plain restore from a new join. The study is written at the very end, so a fault in any
// file leaves OUT.dalcor as it was.
int study_join_command(const CommandLine& line) {
    constexpr std::string_view kError = "dalcor-cli study-join: ";
    std::vector<std::string> files, mrl_texts;
    const Option options[] = {{"FILES", &files}, {"--mrl", RepeatedText{&mrl_texts}}};
    if (const auto status = parse_arguments(options, line, kJoinHelp, kError)) {
        return *status;
    }
    std::vector<std::pair<std::string, double>> mrls;
    std::optional<std::string> error = read_mrls(mrl_texts, mrls);
    // files[0] is the output, so two names are the least that gives one input. The next test
    // subtracts 1 from the count only when this one has passed, so the subtraction cannot wrap.
    if (!error && files.size() < 2) {
        error = "expected OUT.dalcor and at least 1 \".qv\" file";
    }
    if (!error && files.size() - 1 > static_cast<std::size_t>(study::kMaxTissues)) {
        error = "a study holds at most " + std::to_string(study::kMaxTissues) + " tissues, not " +
                std::to_string(files.size() - 1);
    }
    if (error) {
        complain(kError, *error + "\n" + usage_line(kJoinHelp));
        return kExitUsage;
    }
    if (output_is_an_input(files[0], std::span(files).subspan(1), kError)) {
        return kExitUsage;
    }
    Study joined;
    // Serves twice: it refuses a tissue that comes a second time, and after the loop it shows
    // which --mrl names matched no file.
    std::set<std::string> names;
    // Has to outlive the loop, because split_record points into it.
    SplitRecords records;
    std::string restored_lines;
    // Whether every file is one study-split wrote, unchanged, from one record.
    const study::SplitRecord* split_record = nullptr;
    bool all_restored = true;
    for (std::size_t i = 1; i < files.size(); ++i) {
        DataSet data;
        const auto read = read_data_file(fs::path(files[i]), data);
        if (!read) {
            complain(kError, files[i] + ": " + read.error().reason);
            return kExitFile;
        }
        auto kept = records.find(fs::path(files[i]));
        if (!kept) {
            complain(kError, kept.error());
            return kExitFile;
        }
        const study::SplitRecord* record = kept->record;
        const std::optional<std::size_t> entry = kept->entry;
        // Two separate checks: the file still has the digest the record lists, and the record's
        // tissue still yields that digest. The first finds a changed file, the second a changed
        // record. `record` is followed only when `entry` is set, which implies that there is one.
        const bool unchanged = entry && record->files[*entry].sha256 == read->sha256 &&
                               gives_the_file(*record, *entry, read->sha256);
        // An unchanged file takes the study's own name for the tissue, and --mrl and the duplicate
        // check go by that name; any other file goes by the tissue text it holds now.
        const std::string name = unchanged ? record->study.tissues[*entry].name : data.tissue;
        if (i == 1) {
            split_record = record;
        }
        // One file that is changed, unlisted or from another record settles this for the whole
        // join. The pointer comparison works because find gives the same address for the same
        // record.
        all_restored = all_restored && unchanged && record == split_record;
        const auto mrl =
            std::find_if(mrls.begin(), mrls.end(), [&](const auto& m) { return m.first == name; });
        // An entry is enough to do without --mrl, even when the file has changed since, because
        // the record still holds an MRL for the tissue.
        if (mrl == mrls.end() && !entry) {
            complain(kError, "--mrl is missing for " + visible(name) + " (" + visible(files[i]) +
                                 ")\n" + usage_line(kJoinHelp));
            return kExitUsage;
        }
        // Tissues are known by name in a study, so a second file with the same name is refused
        // rather than merged or renamed.
        if (!names.insert(name).second) {
            complain(kError, visible(files[i]) + ": the tissue " + visible(name) +
                                 " is in an earlier file too");
            return kExitFile;
        }
        // The first file sets what belongs to the study as a whole; later files are compared with
        // it. Its folder's record is used even when this file itself has changed, so the order of
        // the arguments matters.
        if (i == 1) {
            joined.experiment = data.exp_no;
            joined.date = data.exp_date;
            joined.species = data.species;
            if (record) {
                // The study's record goes on where the split left it.
                joined.sources = record->study.sources;
                joined.audit_trail = record->study.audit_trail;
                joined.product = record->study.product;
                joined.notes = record->study.notes;
                joined.time_unit = record->study.time_unit;
                joined.percentile = record->study.percentile;
            }
        } else {
            // A tissue of another time unit or percentile would be analysed wrongly in this one.
            if (record && (record->study.time_unit != joined.time_unit ||
                           record->study.percentile != joined.percentile)) {
                // Files without a record are not stopped here: they state no time unit or
                // percentile to compare, and are taken in the first file's.
                complain(kError, visible(files[i]) +
                                     ": its study-split record gives another time "
                                     "unit or percentile than the first file");
                return kExitFile;
            }
            warn_other_texts(files[i], data, joined, kError);
        }
        const study::Tissue* recorded = entry ? &record->study.tissues[*entry] : nullptr;
        // --mrl goes before the record. `recorded` is not null when it is used, because a file
        // with neither an --mrl nor an entry was refused above.
        const double tissue_mrl = mrl != mrls.end() ? mrl->second : recorded->mrl;
        study::Tissue tissue;
        // The recorded tissue is taken whole, with the animals, assays and exclusions that the
        // data set does not carry. Only the MRL may differ, and when it does, the comparison after
        // the loop no longer sees a plain restore.
        if (unchanged) {
            tissue = *recorded;
            tissue.mrl = tissue_mrl;
            restored_lines += visible(files[i]) + ": tissue " + visible(name) +
                              " as study-split wrote it, from " +
                              visible(kept->record_path.string()) + "\n";
        } else {
            auto made = study::data_set_tissue(data, tissue_mrl);
            if (!made) {
                complain(kError, visible(files[i]) + ": " + made.error());
                return kExitFile;
            }
            tissue = std::move(*made);
            if (recorded) {
                // The file changed since study-split wrote it: its data are taken as they are now.
                tissue.unit = recorded->unit;
                tissue.factor = recorded->factor;
                tissue.tmax = recorded->tmax;
                complain(
                    kError,
                    visible(files[i]) + ": the file and study-split's record of it (" +
                        visible(kept->record_path.string()) +
                        ") no longer agree: the tissue is made from the file as it is now, one "
                        "assay an animal named by group and place; only its unit, "
                        "factor and tmax come from the record");
            }
        }
        joined.tissues.push_back(std::move(tissue));
        std::error_code code;
        // A failure here does not end the join: the size is recorded as 0, and the digest, which
        // came from reading the data, still identifies the file.
        const auto size = fs::file_size(fs::path(files[i]), code);
        study::SourceRecord source{
            files[i],
            code ? 0 : static_cast<std::uint64_t>(size),
            read->sha256,
            "study-join" +
                std::string(unchanged ? ", restored from " + kept->record_path.string() : ""),
            program_text(),
            study::utc_now_text(),
            current_login_name()};
        // Goes after the sources taken over from the first file's record, so the older ones stay
        // in front.
        joined.sources.push_back(std::move(source));
    }
    // Joining again every file of a split, unchanged and in its order, gives back the study the
    // split was made from: a restore is no change of the study, so it is written as it was, its
    // record included, and nothing is appended to that record.
    bool restores = false;
    if (all_restored && split_record) {
        // Tried on a copy, so that `joined` keeps its new sources if the comparison fails. With
        // the record's sources and audit trail put in, the whole text must equal that of the
        // recorded study. Joining 2 files of a 3-tissue split, another order of the files or a
        // different --mrl makes the texts differ, and the join is then recorded as a change.
        study::Study restored = joined;
        restored.sources = split_record->study.sources;
        restored.audit_trail = split_record->study.audit_trail;
        restores = study::study_file_text(restored) == study::study_file_text(split_record->study);
        if (restores) {
            joined = std::move(restored);
        }
    }
    if (!restores) {
        study::append_audit_entry(joined, "join", "the study", "",
                                  study::tissue_count(joined.tissues.size()) + " from " +
                                      std::to_string(joined.sources.size()) + " \".qv\" files",
                                  "");
    }
    // Waits for the end of the loop, when `names` holds every tissue, and comes before the write,
    // so a mistyped --mrl leaves no study behind.
    if (const auto unused = unused_mrls(mrls, names)) {
        complain(kError, *unused + "\n" + usage_line(kJoinHelp));
        return kExitUsage;
    }
    if (!write_or_complain(files[0], joined, kError)) {
        return kExitFile;
    }
    // The lines name the restored tissues only; a join that restored none prints nothing.
    return write_out(restored_lines) ? kExitOk : kExitFile;
}

// Works in two passes: first every tissue is turned into a data set and given a file name, then
// the files are written. Names already taken in the folder are thus found before anything is
// created. The record comes last, so that it lists just the files that were written.
int study_split_command(const CommandLine& line) {
    constexpr std::string_view kError = "dalcor-cli study-split: ";
    std::vector<std::string> files;
    const Option options[] = {{"FILES", &files}};
    if (const auto status = parse_arguments(options, line, kSplitHelp, kError)) {
        return *status;
    }
    if (!file_count_or_complain(files, 2, kSplitHelp, kError)) {
        return kExitUsage;
    }
    const auto read = study::read_study_file(fs::path(files[0]));
    if (!read) {
        complain(kError, visible(files[0]) + ": " + read.error());
        return kExitFile;
    }
    int status = kExitOk;
    std::set<std::string> used;
    std::vector<SplitTarget> targets;
    study::SplitRecord record;
    // The record starts as the whole study without its tissues: texts, sources and audit trail
    // stay, and a tissue is added back only when its file has been written.
    record.study = *read;
    record.study.tissues.clear();
    for (const study::Tissue& tissue : read->tissues) {
        auto data =
            study::tissue_data_set(*read, tissue, study::prepare_tissue(tissue, read->time_unit));
        if (!data) {
            complain(kError, "tissue " + visible(tissue.name) + " is not written: it holds " +
                                 data.error());
            // A tissue that does not fit is left out and the others go on; the status keeps track
            // of it to the end, unless a failed write replaces it with kExitFile.
            status = kExitRunStopped;
            continue;
        }
        // Points into `read`, which lives to the end of the command. Tissues that do not fit never
        // reach this line and so use up no file name.
        targets.push_back(SplitTarget{&tissue, unique_file_name(tissue.name, used), *data});
    }
    // Leaves before the folder is created. The status is kExitOk for a study without tissues and
    // kExitRunStopped when none of its tissues fit.
    if (targets.empty()) {
        return status;
    }
    const fs::path folder(files[1]);
    if (const auto taken = names_taken(folder, targets)) {
        complain(kError, *taken);
        return kExitFile;
    }
    std::error_code code;
    // An existing folder is no error, so a split may go into a folder that holds unrelated files.
    fs::create_directories(folder, code);
    if (code) {
        complain(kError, visible(files[1]) + ": the folder cannot be made: " + code.message());
        return kExitFile;
    }
    std::string written_lines;
    for (const SplitTarget& target : targets) {
        const study::Tissue& tissue = *target.tissue;
        const fs::path out = folder / target.file;
        const Expected<void> written = write_data_file(out, target.data);
        if (!written) {
            complain(kError, visible(out.string()) + ": " + written.error());
            // A failed write does not stop the remaining files. The `continue` keeps the tissue
            // out of the record, so study-join will not look for a file that was never finished.
            status = kExitFile;
            continue;
        }
        // Tissue and file entry are appended together and must stay in step, because
        // SplitRecords::find uses a file's index as its tissue's index. The digest is of the text
        // that gives_the_file builds again from this tissue.
        record.study.tissues.push_back(tissue);
        record.files.push_back(
            study::SplitFile{target.file, sha256_hex(data_file_text(target.data))});
        // What a ".qv" file cannot hold, for analysing or joining it again.
        written_lines += visible(out.string()) + ": " + visible(tissue.name) + ", MRL " +
                         shortest_text(tissue.mrl) + (tissue.unit.empty() ? "" : " ") +
                         visible(tissue.unit);
        // A factor of 1 changes nothing in a product and is not mentioned; liver with factor 2
        // gives a line such as "liver.qv: liver, MRL 0.3 mg/kg, factor 2" followed by its tmax.
        if (tissue.factor != 1) {
            written_lines += ", factor " + shortest_text(tissue.factor);
        }
        written_lines += ", tmax " + study::time_point_text(tissue.tmax, read->time_unit) + "\n";
    }
    // When every write failed there is nothing to describe, and a record without files would only
    // block the next split into this folder.
    if (!record.files.empty()) {
        const fs::path out = folder / std::string(study::kSplitRecordName);
        // If the record cannot be written, the \".qv\" files stay and can still be joined, but
        // then each tissue needs an --mrl. The status says that the split is incomplete.
        const Expected<void> written = write_file_atomically(out, study::split_record_text(record));
        if (!written) {
            complain(kError, visible(out.string()) + ": " + written.error());
            status = kExitFile;
        } else {
            written_lines += visible(out.string()) +
                             ": the rest of the study, which study-join of these files restores\n";
        }
    }
    if (!write_out(written_lines)) {
        return kExitFile;
    }
    return status;
}

}  // namespace dalcor::cli
